// Loading failures, and the program's start-up binding.
#include "framework/PluginHost.h"
#include "framework/Plugins.h"
#include "framework/StringTokenizer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <filesystem>

using namespace framework;

namespace {

const std::filesystem::path kBrindlet = BRINDLET_FILE;
const std::filesystem::path kNoEntry = NO_ENTRY_FILE;

// Creates missing parent folders first, so a path nested in the temporary folder can be written. A
// failed open ends only this helper, not the calling test.
void writeFile(const std::filesystem::path& file, const QByteArray& bytes) {
    std::filesystem::create_directories(file.parent_path());
    QFile f(QString::fromStdString(file.string()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(PluginHost, BadFilesFailCleanly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path root = dir.path().toStdString();
    // The file has the plug-in's name but text contents, so only its contents make the open fail.
    const auto notALibrary = root / "Brindlet.so";
    writeFile(notALibrary, "not a library\n");

    struct Case {
        const char* name;
        std::filesystem::path file;
        PluginLoadStatus status;
    };
    const Case cases[] = {
        {"missing file", root / "missing" / "Brindlet.so", PluginLoadStatus::OpenFailed},
        {"not a library", notALibrary, PluginLoadStatus::OpenFailed},
        {"relative path", "Brindlet.so", PluginLoadStatus::NotAbsolute},
        {"no entry function", kNoEntry, PluginLoadStatus::NoEntryFunction},
    };
    // Every failure must leave the host empty: a detail message, no classes, no resolver requests,
    // all nine entry points missing, and no object for the tokenizer class.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PluginHost host;
        const PluginLoadResult r = host.load(c.file);
        EXPECT_EQ(r.status, c.status);
        EXPECT_FALSE(r.detail.isEmpty());
        EXPECT_TRUE(r.registeredClasses.empty());
        EXPECT_TRUE(r.resolverRequests.empty());
        EXPECT_EQ(StringTokenizerEntryPoints::lookUp(host).missing().size(), 9u);
        EXPECT_FALSE(host.createObject(StringTokenizer::className));
    }
}

// A second load of the same file still counts as ok but registers nothing. The first registration
// keeps serving tokenizers.
TEST(PluginHost, SecondLoadOfTheSameClassIsRefused) {
    PluginHost host;
    ASSERT_EQ(host.load(kBrindlet).registeredClasses.size(), 1u);
    const PluginLoadResult again = host.load(kBrindlet);
    EXPECT_TRUE(again.ok());
    EXPECT_TRUE(again.registeredClasses.empty());
    auto t = StringTokenizer::create(host, StringTokenizerEntryPoints::lookUp(host),
                                     QStringLiteral("a\rb"), QStringLiteral("\r"));
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->NextToken(), QStringLiteral("a"));
}

TEST(PluginHost, NewObjectsHaveZeroedData) {
    PluginHost host;
    ASSERT_TRUE(host.load(kBrindlet).ok());
    const PluginObject object = host.createObject(StringTokenizer::className);
    ASSERT_TRUE(object);
    // Reads every byte of the new object's instance data up to the class's declared size, and
    // expects all of them to be zero.
    const auto* bytes = static_cast<const unsigned char*>(object.get()->instanceData);
    const auto size = host.classInfo(StringTokenizer::className)->instanceDataSize;
    EXPECT_TRUE(std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; }));
    EXPECT_FALSE(host.createObject("NoSuchClass"));
}

TEST(PluginHost, HostStringsCountCodePoints) {
    // The emoji takes two UTF-16 units but one code point, so the host string has 3 elements for 4
    // QString units.
    const QString text = QString::fromUtf8("a\U0001F600b");
    const HostString s = HostString::fromQString(text);
    EXPECT_EQ(s.view().size(), 3u);
    EXPECT_EQ(s.toQString(), text);
    EXPECT_EQ(HostString::liveCount(), 1);
    EXPECT_EQ(HostString::fromQString(QString()).get(), nullptr) << "the empty text is null";
}

TEST(PluginFolder, OneFixedPlaceBesideTheProgramsFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path root = dir.path().toStdString();
    const auto bin = root / "bin";
    const auto place = root / "lib" / "kestrane" / "plugins" / "Brindlet.so";
    // For root/bin the plug-in is looked for only at root/lib/kestrane/plugins/Brindlet.so.
    EXPECT_EQ(pluginFileIn(bin), place);
    // A file anywhere else is never taken, not even one beside the program.
    writeFile(bin / "plugins" / "Brindlet.so", "x");
    writeFile(bin / "Brindlet.so", "x");
    EXPECT_EQ(pluginFileIn(bin), place);
    // The built plug-in lies there, relative to the built program.
    EXPECT_EQ(pluginFileIn(std::filesystem::path(KESTRANE_PROGRAM_DIR)),
              std::filesystem::path(BRINDLET_FILE).lexically_normal());
}

// bindPlugins sets the program-wide binding. A failure records a problem naming the path and
// leaves the global tokenizer creation empty. A success clears the problem.
TEST(ProgramPlugins, MissingPluginLeavesTheTokenizerUnavailable) {
    EXPECT_FALSE(bindPlugins(std::filesystem::path("/nonexistent/plugins/Brindlet.so")));
    EXPECT_TRUE(pluginProblem().contains(QStringLiteral("/nonexistent/plugins/Brindlet.so")));
    EXPECT_FALSE(StringTokenizer::create(QStringLiteral("a"), QStringLiteral("\r")).has_value());

    EXPECT_FALSE(bindPlugins(kNoEntry));
    EXPECT_FALSE(StringTokenizer::create(QStringLiteral("a"), QStringLiteral("\r")).has_value());

    ASSERT_TRUE(bindPlugins(kBrindlet));
    EXPECT_TRUE(pluginProblem().isEmpty());
    auto t = StringTokenizer::create(QStringLiteral("one\rtwo"), QStringLiteral("\r"));
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->NextToken(), QStringLiteral("one"));

    // A tokenizer keeps its plug-in loaded when the binding is replaced.
    EXPECT_FALSE(bindPlugins(std::filesystem::path("/nonexistent/Brindlet.so")));
    EXPECT_EQ(t->NextToken(), QStringLiteral("two"));
    EXPECT_FALSE(t->HasMoreTokens());
}

} // namespace
