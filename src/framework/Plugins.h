#pragma once

#include "framework/PluginHost.h"
#include "framework/TokenizerEntryPoints.h"

#include <QString>

#include <filesystem>
#include <memory>

// The program's plug-ins, loaded once at start.
namespace framework {

inline constexpr const char* kTokenizerPluginFile = "Brindlet.so";

// The plug-in file the program loads, in one fixed place relative to the program, in the
// build tree as installed (the program in <prefix>/bin):
// <program dir>/../lib/kestrane/plugins/Brindlet.so. Never the current folder or a search
// path.
std::filesystem::path pluginFileIn(const std::filesystem::path& programDir);

// Start-up: loads the tokenizer plug-in and binds its entry points. Call once from main on
// the main thread, before any window or worker thread exists. A missing plug-in or entry
// point does not stop start-up: the answer is false, the reason goes to pluginProblem(),
// and StringTokenizer::create answers nothing, so the word-list import can say so.
bool bindPlugins();
// The same for a given file (tests).
bool bindPlugins(const std::filesystem::path& pluginFile);

struct ProgramPlugins {
    PluginHost host;
    StringTokenizerEntryPoints tokenizer;
    QString problem; // empty when the tokenizer is bound
};

// What bindPlugins bound; null before it ran.
std::shared_ptr<const ProgramPlugins> programPlugins();

// Why the tokenizer is unavailable; empty when it is bound.
QString pluginProblem();

} // namespace framework
