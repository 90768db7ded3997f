/*
 * Loads the program's tokenizer plug-in from its installed place beside the program and keeps the
 * outcome as one process-wide snapshot. bindPlugins builds a fresh ProgramPlugins, loads the file,
 * looks up the tokenizer entry points and turns any failure into a problem text, then swaps the
 * snapshot in under gMutex. Readers receive a shared_ptr, so a snapshot stays alive while in use
 * even if it is replaced.
 */
#include "Plugins.h"

#include <QStringList>
#include <QtGlobal>

#include <mutex>
#include <system_error>

namespace framework {

namespace {

std::mutex gMutex;
std::shared_ptr<const ProgramPlugins> gPlugins;

// Linux only: /proc/self/exe is the running executable. An empty path means it could not be read.
std::filesystem::path programDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

// An empty result means success; otherwise it names the load failure or lists the missing entry
// points.
QString describe(const std::filesystem::path& file, const PluginLoadResult& load,
                 const StringTokenizerEntryPoints& tokenizer) {
    const QString name = QString::fromStdString(file.string());
    if (!load.ok()) {
        return QStringLiteral("The plug-in %1 could not be loaded: %2").arg(name, load.detail);
    }
    const auto missing = tokenizer.missing();
    if (missing.empty()) {
        return {};
    }
    QStringList names;
    for (std::string_view m : missing) {
        names << QString::fromUtf8(m.data(), static_cast<qsizetype>(m.size()));
    }
    return QStringLiteral("The plug-in %1 lacks %2").arg(name, names.join(QStringLiteral(", ")));
}

} // namespace

// For /opt/k/bin this gives /opt/k/lib/kestrane/plugins/ followed by kTokenizerPluginFile, with
// the ".." folded away.
std::filesystem::path pluginFileIn(const std::filesystem::path& programDir) {
    return (programDir / ".." / "lib" / "kestrane" / "plugins" / kTokenizerPluginFile)
        .lexically_normal();
}

bool bindPlugins() {
    const auto dir = programDir();
    if (dir.empty()) {
        // Without the program's own location there is no file we may load.
        auto plugins = std::make_shared<ProgramPlugins>();
        plugins->problem = QStringLiteral("The program's folder is unknown; no plug-in loaded");
        qWarning("%s", qPrintable(plugins->problem));
        const std::scoped_lock lock(gMutex);
        gPlugins = std::move(plugins);
        return false;
    }
    return bindPlugins(pluginFileIn(dir));
}

bool bindPlugins(const std::filesystem::path& pluginFile) {
    auto plugins = std::make_shared<ProgramPlugins>();
    const PluginLoadResult load = plugins->host.load(pluginFile);
    plugins->tokenizer = StringTokenizerEntryPoints::lookUp(plugins->host);
    plugins->problem = describe(pluginFile, load, plugins->tokenizer);
    const bool bound = plugins->problem.isEmpty();
    if (!bound) {
        qWarning("%s", qPrintable(plugins->problem));
    }
    const std::scoped_lock lock(gMutex);
    // Any earlier snapshot is freed once its last reader lets go.
    gPlugins = std::move(plugins);
    return bound;
}

std::shared_ptr<const ProgramPlugins> programPlugins() {
    const std::scoped_lock lock(gMutex);
    return gPlugins;
}

QString pluginProblem() {
    const auto plugins = programPlugins();
    // Null only before the first bindPlugins call.
    if (!plugins) {
        return QStringLiteral("The plug-ins were not loaded");
    }
    return plugins->problem;
}

} // namespace framework
