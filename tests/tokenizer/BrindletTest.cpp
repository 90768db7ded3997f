// The real Brindlet.so, loaded through the host on both of its binding paths.
#include "framework/PluginHost.h"
#include "framework/StringTokenizer.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace framework;

// GoogleTest finds this overload by argument lookup, since QString lives in the global namespace.
// Failure messages then show QString values as quoted UTF-8 instead of raw bytes.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The build passes in the path of the plug-in it built as BRINDLET_FILE, so the tests load that
// file and no installed copy.
const std::filesystem::path kBrindlet = BRINDLET_FILE;

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The newer path is recognised by an exact, ordered match of the plug-in's global method requests
// against these four declarations.
const std::vector<std::string> kGlobalDeclarations = {KP_DECL_LEN, KP_DECL_INSTR, KP_DECL_MID3,
                                                      KP_DECL_MID2};
// The older path needs only each of these names somewhere among the resolver requests; order and
// other requests do not matter.
const std::vector<std::string> kOlderNames = {KP_OLD_LEN, KP_OLD_INSTR, KP_OLD_MID3, KP_OLD_MID2};

// Which host functions the plug-in bound its text functions through.
enum class Path { Newer, Older };

// Decides the path from the load result. Exactly one of the two signs must hold, otherwise a
// failure is recorded. Newer is returned only when the newer sign matched, so a load that showed
// neither sign reports Older.
Path pathTaken(const PluginLoadResult& r) {
    const bool newer = r.globalMethodRequests == kGlobalDeclarations;
    const bool older =
        std::all_of(kOlderNames.begin(), kOlderNames.end(),
                    [&](const std::string& n) { return contains(r.resolverRequests, n); });
    EXPECT_NE(newer, older) << "exactly one binding path";
    return newer ? Path::Newer : Path::Older;
}

// One test parameter: a label that also names the test instance, the version the host reports to
// the plug-in, and the path the plug-in should then take.
struct BindingPath {
    const char* name;
    double hostVersion;
    Path expected;
};

void PrintTo(const BindingPath& p, std::ostream* os) {
    *os << p.name;
}

// Every TEST_P below runs once per BindingPath, each time with a fresh host built for that path's
// version and the plug-in loaded into it.
class Brindlet : public ::testing::TestWithParam<BindingPath> {
protected:
    // Asserting zero live host strings first means any count checked later in the test comes only
    // from this test.
    void SetUp() override {
        ASSERT_EQ(HostString::liveCount(), 0);
        load = host.load(kBrindlet);
        ASSERT_TRUE(load.ok()) << load.detail.toStdString();
        entries = StringTokenizerEntryPoints::lookUp(host);
    }
    // Fails the test when any host string or plug-in object it created is still alive, so leaks
    // show up on both binding paths.
    void TearDown() override {
        EXPECT_EQ(HostString::liveCount(), 0);
        EXPECT_EQ(PluginObject::liveCount(), 0);
    }
    // Builds a tokenizer through this fixture's host and entry points, and records a failure when
    // creation gives nothing.
    StringTokenizer make(const QString& text, const QString& delim) {
        auto t = StringTokenizer::create(host, entries, text, delim);
        EXPECT_TRUE(t.has_value());
        return std::move(*t);
    }

    // The second option lists host functions to withhold, as the version tests below use it. It is
    // empty here, so the host offers everything.
    PluginHost host{PluginHost::Options{GetParam().hostVersion, {}}};
    PluginLoadResult load;
    StringTokenizerEntryPoints entries;
};

TEST_P(Brindlet, RegistersTheClassAndPublishesAllNineEntryPoints) {
    EXPECT_EQ(pathTaken(load), GetParam().expected);
    EXPECT_EQ(load.pluginVersion, 9);
    EXPECT_EQ(load.registeredClasses, std::vector<std::string>{"StringTokenizerList"});

    const auto cls = host.classInfo("StringTokenizerList");
    ASSERT_TRUE(cls);
    // The expected instance size is two pointers plus eight bytes, for example 24 bytes on a
    // 64-bit build.
    EXPECT_EQ(cls->instanceDataSize, 2 * sizeof(void*) + 8);
    EXPECT_EQ(cls->flags, KP_FLAG_PUBLIC);
    EXPECT_EQ(cls->interfaces, std::vector<std::string>{"IStringIterator"});
    EXPECT_EQ(cls->pluginVersion, 9);

    EXPECT_TRUE(entries.missing().empty());
    // The exit entry point must be the very function the class registered as its destructor.
    EXPECT_EQ(reinterpret_cast<KPFunction>(entries.exit),
              reinterpret_cast<KPFunction>(cls->destructor));
    // Equal addresses show that GetNext and NextToken are one function in the plug-in, bound under
    // two names.
    EXPECT_EQ(reinterpret_cast<KPFunction>(entries.GetNext),
              reinterpret_cast<KPFunction>(entries.NextToken));
}

// One script per case. Operations: N NextToken, G GetNext, P PeekNext, H HasNext,
// M HasMoreTokens, F MoveFirst, S<n> SkipTokens(n). Each N, G, P, H and M adds one output;
// H and M add "true" or "false".
struct TokenCase {
    const char* name;
    const char* text; // UTF-8
    const char* delim;
    const char* script;
    QStringList expected;
};

// Splits the script at spaces and dispatches on the first letter of each operation. For S the rest
// is the count, so "S10" skips 10 and "S-1" passes -1. F and S add no output. An unknown letter
// records a failure and the script goes on.
QStringList run(StringTokenizer& t, const char* script) {
    QStringList out;
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    for (const QString& op : QString::fromLatin1(script).split(u' ', Qt::SkipEmptyParts)) {
        switch (op.front().toLatin1()) {
        case 'N':
            out << t.NextToken();
            break;
        case 'G':
            out << t.GetNext();
            break;
        case 'P':
            out << t.PeekNext();
            break;
        case 'H':
            out << flag(t.HasNext());
            break;
        case 'M':
            out << flag(t.HasMoreTokens());
            break;
        case 'F':
            t.MoveFirst();
            break;
        case 'S':
            t.SkipTokens(op.mid(1).toInt());
            break;
        default:
            ADD_FAILURE() << "bad op " << op.toStdString();
        }
    }
    return out;
}

// Some cases pin down edge rules. Empty text is one empty token. Reading past the end gives empty
// strings. An empty delimiter gives no tokens at all. In "aaa" split at "aa", the match at 0
// yields "" and the search resumes after it, leaving "a".
TEST_P(Brindlet, SplitsTextAtTheDelimiter) {
    // clang-format off
    const TokenCase cases[] = {
        {"empty text is one empty token", "", "\r", "M N M N", {"true", "", "false", ""}},
        {"text without delimiter", "abc", "\r", "N M", {"abc", "false"}},
        {"adjacent delimiters", "a\r\rb", "\r", "N N N M", {"a", "", "b", "false"}},
        {"trailing delimiter", "a\r", "\r", "N M N M", {"a", "true", "", "false"}},
        {"leading delimiter", "\ra", "\r", "N N M", {"", "a", "false"}},
        {"past the end", "a", "\r", "N N G P M H", {"a", "", "", "", "false", "false"}},
        {"empty delimiter", "a,b", "", "H M N P F H M", {"false", "false", "", "", "false", "false"}},
        {"two-character delimiter", "x, y", ", ", "N N M", {"x", "y", "false"}},
        {"overlapping delimiter", "aaa", "aa", "N N M", {"", "a", "false"}},
        {"peek twice then next", "a,b", ",", "P P N P G", {"a", "a", "a", "b", "b"}},
        {"skip two", "a,b,c", ",", "S2 N M", {"c", "false"}},
        {"skip past the end", "a,b,c", ",", "S10 H M N", {"false", "false", ""}},
        {"skip nothing", "a,b,c", ",", "S0 S-1 N", {"a"}},
        {"skip the last", "a,b", ",", "N S1 M", {"a", "false"}},
        {"move first after exhaustion", "a,b,c", ",", "G G G H F H N", {"a", "b", "c", "false", "true", "a"}},
        {"move first mid-way", "a,b,c", ",", "N N F N", {"a", "b", "a"}},
        {"case-sensitive delimiter", "aXbxc", "x", "N N", {"aXb", "c"}},
        {"characters beyond 16 bits", "\U0001F600\u00E9,b", ",", "N N", {"\U0001F600\u00E9", "b"}},
        {"delimiter beyond 16 bits", "a\U0001F600bc\U0001F600", "\U0001F600", "N N N M", {"a", "bc", "", "false"}},
    };
    // clang-format on
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The tokenizer lives in its own block so that it is destroyed before the count check
            // below, which proves each case released every string it made.
            StringTokenizer t = make(QString::fromUtf8(c.text), QString::fromUtf8(c.delim));
            EXPECT_EQ(run(t, c.script), c.expected);
        }
        EXPECT_EQ(HostString::liveCount(), 0);
    }
}

TEST_P(Brindlet, ObjectKeepsItsTextsUntilTheLastReferenceGoes) {
    PluginObject object = host.createObject("StringTokenizerList");
    ASSERT_TRUE(object);
    {
        const HostString text = HostString::fromQString(QStringLiteral("a\rb"));
        const HostString delim = HostString::fromQString(QStringLiteral("\r"));
        // The entry point is called directly on a bare object with borrowed text and delimiter.
        // Once these two temporaries end, whatever strings remain alive belong to the object.
        entries.Constructor(object.get(), text.get(), delim.get());
    }
    EXPECT_EQ(HostString::liveCount(), 2) << "the object retains text and delimiter";

    // Copying then clearing the original leaves one live object, so the object's texts must
    // survive for as long as any reference remains.
    PluginObject copy = object;
    object = PluginObject();
    EXPECT_EQ(PluginObject::liveCount(), 1);
    EXPECT_EQ(HostString::liveCount(), 2) << "a copy still refers to the object";

    // adopt takes the returned string without adding a reference. That makes it the third live
    // string until the end of the test, after TearDown's object check has seen the copy go.
    const HostString token = HostString::adopt(entries.NextToken(copy.get()));
    EXPECT_EQ(token.toQString(), QStringLiteral("a"));
    EXPECT_TRUE(entries.HasMoreTokensGet(copy.get(), 0));
    EXPECT_EQ(HostString::liveCount(), 3);

    // Dropping the last reference runs the class destructor, which releases text and delimiter.
    // Only the token stays alive, giving a count of 1.
    copy = PluginObject();
    EXPECT_EQ(PluginObject::liveCount(), 0);
    EXPECT_EQ(HostString::liveCount(), 1) << "the destructor released both texts";
}

// Two instances: the current host version expects the newer path, and 2009.0 expects the older
// one. The lambda names each instance by its label, for example
// BindingPaths/Brindlet.SplitsTextAtTheDelimiter/Newer.
INSTANTIATE_TEST_SUITE_P(BindingPaths, Brindlet,
                         ::testing::Values(BindingPath{"Newer", kHostVersion, Path::Newer},
                                           BindingPath{"Older", 2009.0, Path::Older}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(BrindletVersions, HostVersionChoosesTheBindingPath) {
    // These expectations fix the choice of path. 0.0 and 2010.03 go older, 2010.04 and above go
    // newer. 100.0 goes newer although 99.99 goes older.
    const BindingPath cases[] = {
        {"no answer", 0.0, Path::Older},      {"just below", 2010.03, Path::Older},
        {"threshold", 2010.04, Path::Newer},  {"special", 100.0, Path::Newer},
        {"near special", 99.99, Path::Older}, {"current", kHostVersion, Path::Newer},
    };
    for (const BindingPath& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh host, so earlier loads cannot affect which path this one takes.
        // Either path must still bind all nine entry points.
        PluginHost host(PluginHost::Options{c.hostVersion, {}});
        const PluginLoadResult r = host.load(kBrindlet);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(pathTaken(r), c.expected);
        EXPECT_TRUE(StringTokenizerEntryPoints::lookUp(host).complete());
    }

    // This host withholds its version query, and the plug-in is expected to act as if the version
    // were 0.
    PluginHost silent(PluginHost::Options{kHostVersion, {KP_HOST_VERSION}});
    const PluginLoadResult r = silent.load(kBrindlet);
    EXPECT_EQ(pathTaken(r), Path::Older) << "a host without a version query counts as 0";
}

// A host that lacks a function the plug-in needs gets no class, and the plug-in's functions
// bound through an earlier, complete host keep working.
TEST(BrindletVersions, MissingHostFunctionRegistersNothing) {
    PluginHost complete;
    ASSERT_TRUE(complete.load(kBrindlet).ok());
    // This tokenizer comes from a complete host before the failing loads, and is read at the end
    // to show those loads did not disturb it.
    auto survivor = StringTokenizer::create(complete, StringTokenizerEntryPoints::lookUp(complete),
                                            QStringLiteral("p,q"), QStringLiteral(","));
    ASSERT_TRUE(survivor.has_value());

    struct Withheld {
        const char* name;
        double hostVersion;
    };
    // Functions of the newer path are withheld at the current version, and the old names at
    // 2009.0, so each case removes a function from the path the plug-in actually takes.
    const Withheld cases[] = {
        {KP_REGISTER_PLUGIN_VERSION, kHostVersion},
        {KP_REGISTER_CLASS, kHostVersion},
        {KP_STRING_RETAIN, kHostVersion},
        {KP_STRING_RELEASE, kHostVersion},
        {KP_LOAD_GLOBAL_METHOD, kHostVersion},
        {KP_OLD_LEN, 2009.0},
        {KP_OLD_INSTR, 2009.0},
        {KP_OLD_MID3, 2009.0},
        {KP_OLD_MID2, 2009.0},
    };
    for (const Withheld& c : cases) {
        SCOPED_TRACE(c.name);
        PluginHost host(PluginHost::Options{c.hostVersion, {c.name}});
        const PluginLoadResult r = host.load(kBrindlet);
        // The file opens and its entry function runs, yet no class is registered. So all nine
        // entry points are missing and no tokenizer can be made.
        EXPECT_TRUE(r.ok()) << "the file itself loaded";
        EXPECT_TRUE(r.registeredClasses.empty());
        const auto entries = StringTokenizerEntryPoints::lookUp(host);
        EXPECT_EQ(entries.missing().size(), 9u);
        EXPECT_FALSE(
            StringTokenizer::create(host, entries, QStringLiteral("a"), QStringLiteral(","))
                .has_value());
    }

    EXPECT_EQ(survivor->NextToken(), QStringLiteral("p"));
    EXPECT_EQ(survivor->NextToken(), QStringLiteral("q"));
    EXPECT_FALSE(survivor->HasMoreTokens());
    // Resetting the survivor releases its text and delimiter, bringing the live string count back
    // to zero.
    survivor.reset();
    EXPECT_EQ(HostString::liveCount(), 0);
}

} // namespace
