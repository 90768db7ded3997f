#pragma once

// Whether the program has been asked to end (a quit signal): work that holds the main thread,
// which cannot hear the event loop, looks at it from another thread and stops.
namespace framework {

// Safe in a signal handler.
void requestQuit() noexcept;
bool quitRequested() noexcept;

} // namespace framework
