#pragma once

namespace framework {

// Hands the memory the allocator holds free back to the system. Large lists are freed in
// many small pieces that the allocator would otherwise keep for good; call it after letting
// go of one (a window closed, an import's leftovers).
void giveBackFreeMemory();

} // namespace framework
