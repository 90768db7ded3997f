/*
 * Tests PrefContainer. The in-memory tests cover percent escaping, the case-insensitive store that
 * keeps the first spelling and insertion order, typed reads and writes, line parsing and
 * scrambling. The file tests use the PrefsFolderTest fixture, whose path, readFile and writeFile
 * address files in the folder where Write puts kFile. They check that Read merges into the store's
 * order and that concurrent writers each add only their own changes. They also check that every
 * failed write leaves the old file byte for byte, and that only a regular file within kMaxFileSize
 * is read or replaced. Failures are injected with SmallTmpfs, deviceWithRoom and
 * ScopedFileSystemCalls, which swap the file-system calls for the scope they live in.
 */
#include "prefs/PrefContainer.h"
#include "framework/FileIO.h"

#include "PrefsTestSupport.h"
#include "support/FifoUnblocker.h"
#include "support/Growth.h"
#include "support/SmallDisk.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace {

// The file name every store here uses; its space shows names on disk need no escaping.
const QString kFile = QStringLiteral("Test Prefs");

// Init only names the file; nothing is read until Read, so callers can Put before reading.
PrefContainer makeStore() {
    PrefContainer p;
    p.Init(kFile);
    return p;
}

} // namespace

// Each row must hold in both directions. Space, %, =, the control characters (NUL included) and
// DEL become %XX in uppercase hex. ;#, and non-ASCII text, the no-break space included, stay as
// they are. "%20" encodes to "%2520" so decoding gives the literal text back, and a null QString
// stays null.
TEST(PrefEscaping, EncodeTable) {
    struct Case {
        QString in, out;
    } cases[] = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("a b"), QStringLiteral("a%20b")},
        {QStringLiteral("%="), QStringLiteral("%25%3D")},
        {QStringLiteral("%20"), QStringLiteral("%2520")},
        {QString(QChar(127)), QStringLiteral("%7F")},
        {QStringLiteral("\t\n\r"), QStringLiteral("%09%0A%0D")},
        {QString(QChar(0)), QStringLiteral("%00")},
        {QStringLiteral(";#,"), QStringLiteral(";#,")},
        {QString::fromUtf8("é\u00A0"), QString::fromUtf8("é\u00A0")},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrefContainer::EncodeString(c.in), c.out) << c.in.toStdString();
        EXPECT_EQ(PrefContainer::DecodeString(c.out), c.in) << c.out.toStdString();
    }
}

// Decoding is one pass, so the %25 in "%2541" yields a % that is not read again. Hex digits match
// in either case. A % without two hex digits after it is kept literally, so "%%41" keeps the first
// % and decodes the %41.
TEST(PrefEscaping, DecodeNeverRereadsAndKeepsMalformed) {
    struct Case {
        QString in, out;
    } cases[] = {
        {QStringLiteral("%2541"), QStringLiteral("%41")},
        {QStringLiteral("%41"), QStringLiteral("A")},
        {QStringLiteral("%3d"), QStringLiteral("=")},
        {QStringLiteral("%3D"), QStringLiteral("=")},
        {QStringLiteral("%"), QStringLiteral("%")},
        {QStringLiteral("a%4"), QStringLiteral("a%4")},
        {QStringLiteral("%zz1"), QStringLiteral("%zz1")},
        {QStringLiteral("%%41"), QStringLiteral("%A")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrefContainer::DecodeString(c.in), c.out) << c.in.toStdString();
    }
}

// Writing under another case updates the one existing entry, which keeps the spelling it was first
// stored with.
TEST(PrefStore, NamesMatchWithoutCaseAndKeepFirstSpelling) {
    PrefContainer p = makeStore();
    p.PutInteger(QStringLiteral("Height"), 10);
    EXPECT_EQ(p.GetInteger(QStringLiteral("HEIGHT")), 10);
    EXPECT_EQ(p.GetInteger(QStringLiteral("height")), 10);
    p.PutInteger(QStringLiteral("HEIGHT"), 20);
    EXPECT_EQ(p.NumPrefs(), 1);
    EXPECT_EQ(p.GetNthName(0), QStringLiteral("Height"));
    // EncodePreference writes "name = value" with one space on each side of the equals sign.
    EXPECT_EQ(p.EncodePreference(0), QStringLiteral("Height = 20"));
}

// Negative and past-the-end indices return a null QString instead of failing.
TEST(PrefStore, IndexAccessOutsideRangeIsHarmless) {
    PrefContainer p = makeStore();
    p.PutString(QStringLiteral("a"), QStringLiteral("1"));
    EXPECT_EQ(p.GetNthName(-1), QString());
    EXPECT_EQ(p.GetNthName(1), QString());
    EXPECT_EQ(p.GetNthValue(1), QString());
}

// GetInteger reads a leading number, so "12px" gives 12 and "true" or "abc" give 0. GetBoolean is
// true for any nonzero integer, so "-5" is true and "true" is false.
TEST(PrefStore, TypedReadsOfBadText) {
    PrefContainer p = makeStore();
    struct Case {
        const char* value;
        int asInt;
        bool asBool;
    } cases[] = {
        {"", 0, false},   {"0", 0, false},    {"1", 1, true},
        {"2", 2, true},   {"true", 0, false}, {"abc", 0, false},
        {"-5", -5, true}, {"12px", 12, true}, {"2147483647", 2147483647, true},
    };
    for (const auto& c : cases) {
        // The same name is rewritten each row, so every row reads its own value.
        p.PutString(QStringLiteral("k"), QString::fromUtf8(c.value));
        EXPECT_EQ(p.GetInteger(QStringLiteral("k")), c.asInt) << c.value;
        EXPECT_EQ(p.GetBoolean(QStringLiteral("k")), c.asBool) << c.value;
    }
    // A missing name reads as 0, false and a null string.
    EXPECT_EQ(p.GetInteger(QStringLiteral("missing")), 0);
    EXPECT_FALSE(p.GetBoolean(QStringLiteral("missing")));
    EXPECT_EQ(p.GetString(QStringLiteral("missing")), QString());
}

// PutInteger stores plain decimal text, and PutBoolean stores true as "1".
TEST(PrefStore, TypedWriteForms) {
    PrefContainer p = makeStore();
    p.PutInteger(QStringLiteral("i"), 0);
    EXPECT_EQ(p.GetString(QStringLiteral("i")), QStringLiteral("0"));
    p.PutInteger(QStringLiteral("i"), -1234567);
    EXPECT_EQ(p.GetString(QStringLiteral("i")), QStringLiteral("-1234567"));
    p.PutInteger(QStringLiteral("i"), 2147483647);
    EXPECT_EQ(p.GetString(QStringLiteral("i")), QStringLiteral("2147483647"));
    p.PutBoolean(QStringLiteral("b"), true);
    EXPECT_EQ(p.GetString(QStringLiteral("b")), QStringLiteral("1"));
}

// A line splits at its first '=', with ASCII space trimmed from name and value. Lines with no '=',
// lines whose first non-space is ; or #, and blank lines add nothing, but an empty name is kept.
// Nine lines therefore give five entries: a, b, c, the unnamed one and f.
TEST(PrefStore, LineParsing) {
    PrefContainer p = makeStore();
    p.DecodePreference(QStringLiteral("a=1"));
    p.DecodePreference(QStringLiteral("   b   =    2   "));
    p.DecodePreference(QStringLiteral("c = x = y"));
    p.DecodePreference(QStringLiteral("no equals sign"));
    p.DecodePreference(QStringLiteral("  ; d = 3"));
    p.DecodePreference(QStringLiteral("#e = 4"));
    p.DecodePreference(QStringLiteral("   "));
    p.DecodePreference(QStringLiteral("= empty name"));
    p.DecodePreference(QString::fromUtf8("f = \u00A0v\u00A0"));
    ASSERT_EQ(p.NumPrefs(), 5);
    EXPECT_EQ(p.GetString(QStringLiteral("a")), QStringLiteral("1"));
    EXPECT_EQ(p.GetString(QStringLiteral("b")), QStringLiteral("2"));
    EXPECT_EQ(p.GetString(QStringLiteral("c")), QStringLiteral("x = y"));
    EXPECT_EQ(p.GetNthName(3), QString());
    // The unnamed entry sits at index 3 and is reached only by position.
    EXPECT_EQ(p.GetNthValue(3), QStringLiteral("empty name"));
    // The empty name writes nothing before " = ", and the space in the value is escaped.
    EXPECT_EQ(p.EncodePreference(3), QStringLiteral(" = empty%20name"));
    // No-break spaces are not trimmed.
    EXPECT_EQ(p.GetString(QStringLiteral("f")), QString::fromUtf8("\u00A0v\u00A0"));
}

// Scrambling keeps the length in UTF-16 units and undoes exactly with the same key, also for NUL,
// 255 and surrogate pairs. An empty key leaves the text unchanged.
TEST(PrefScrambler, RoundTripsEveryCharacter) {
    const QString key = PrefContainer::kDefaultScrambleKey;
    const QString values[] = {
        QString(),
        QStringLiteral("secret value"),
        QString::fromUtf8("ÿ\u0100€\U0001F600 mixed"),
        QString(QChar(0)) + QChar(255) + QChar(127),
    };
    for (const QString& v : values) {
        const QString s = PrefContainer::ScrambleString(v, key);
        EXPECT_EQ(s.size(), v.size());
        EXPECT_EQ(PrefContainer::UnscrambleString(s, key), v);
    }
    EXPECT_NE(PrefContainer::ScrambleString(QStringLiteral("secret"), key),
              QStringLiteral("secret"));
    EXPECT_EQ(PrefContainer::ScrambleString(QStringLiteral("abc"), QString()),
              QStringLiteral("abc"));
}

// File tests run inside the folder fixture.
class PrefFile : public PrefsFolderTest {};

// The values hold %, =, CRLF, a tab, non-ASCII text, an empty string, padding and DEL, all of
// which must come back unchanged.
TEST_F(PrefFile, WriteReadRoundTripOfAwkwardValues) {
    PrefContainer p = makeStore();
    const QString awkward[] = {
        QStringLiteral("100%"),          QStringLiteral("a=b"),
        QStringLiteral("line\r\nbreak"), QStringLiteral("\ttab"),
        QString::fromUtf8("Ünïcödé ß"),  QString(),
        QStringLiteral("  padded  "),    QString(QChar(127)),
    };
    int i = 0;
    for (const QString& v : awkward) {
        p.PutString(QStringLiteral("key %1").arg(i++), v);
    }
    // A name with the scramble prefix is written scrambled, so its plain value never appears in
    // the file.
    p.PutString(PrefContainer::kDefaultScramblePrefix + QStringLiteral("hidden"),
                QStringLiteral("pa=ss"));
    ASSERT_TRUE(p.Write());
    const QByteArray raw = readFile(kFile);
    // Lines end in LF, follow store order, and escape names as well as values.
    EXPECT_TRUE(raw.startsWith("key%200 = 100%25\nkey%201 = a%3Db\n")) << raw.constData();
    // An empty value leaves nothing after " = ".
    EXPECT_TRUE(raw.contains("key%205 = \n"));
    EXPECT_FALSE(raw.contains("pa=ss"));

    PrefContainer q = makeStore();
    q.Read();
    // A fresh store reading the file gets the same names and values at the same positions.
    ASSERT_EQ(q.NumPrefs(), p.NumPrefs());
    for (int k = 0; k < p.NumPrefs(); ++k) {
        EXPECT_EQ(q.GetNthName(k), p.GetNthName(k));
        EXPECT_EQ(q.GetNthValue(k), p.GetNthValue(k)) << k;
    }
}

TEST_F(PrefFile, ReadMergesIntoStoreOrder) {
    // The file mixes CRLF, CR and LF line ends, and holds comments, a blank line and the same name
    // twice in other cases.
    writeFile(kFile, "; comment\r\n"
                     "extra1 = x\r"
                     "HEIGHT = 30\n"
                     "\n"
                     "extra2=y\n"
                     "height = 40\n"
                     "# width = 99\n");
    PrefContainer p = makeStore();
    p.PutInteger(QStringLiteral("Height"), 10);
    p.PutInteger(QStringLiteral("Width"), 12);
    // Read merges the file into the store. A name already held keeps its position and first
    // spelling and takes the file's value. New names follow in file order, and the commented width
    // line leaves Width as it was.
    p.Read();
    ASSERT_EQ(p.NumPrefs(), 4);
    EXPECT_EQ(p.GetNthName(0), QStringLiteral("Height"));
    EXPECT_EQ(p.GetInteger(QStringLiteral("Height")), 40) << "later duplicate line wins";
    EXPECT_EQ(p.GetInteger(QStringLiteral("Width")), 12);
    EXPECT_EQ(p.GetNthName(2), QStringLiteral("extra1"));
    EXPECT_EQ(p.GetNthName(3), QStringLiteral("extra2"));
    ASSERT_TRUE(p.Write());
    // Writing back normalizes line ends to LF and spacing to " = ".
    EXPECT_EQ(readFile(kFile), QByteArray("Height = 40\nWidth = 12\nextra1 = x\nextra2 = y\n"));
}

// Two programs that read the same file: each write carries only what that program changed
// since it read (or last wrote) the file, over what the other wrote meanwhile.
TEST_F(PrefFile, AWriteCarriesOnlyItsOwnChangesOverWhatTheFileHoldsNow) {
    // Two stores read the same file before either writes.
    writeFile(kFile, "Height = 10\nWidth = 12\n*hidden = a\n");
    PrefContainer first = makeStore();
    PrefContainer second = makeStore();
    ASSERT_EQ(first.Read(), PrefContainer::ReadOutcome::Read);
    ASSERT_EQ(second.Read(), PrefContainer::ReadOutcome::Read);

    // first changes two values and adds a name, while second changes only Width, spelt in
    // lowercase.
    first.PutInteger(QStringLiteral("Height"), 15);
    first.PutString(QStringLiteral("*hidden"), QStringLiteral("b"));
    first.PutString(QStringLiteral("Added"), QStringLiteral("x"));
    ASSERT_TRUE(first.Write());
    second.PutInteger(QStringLiteral("width"), 20);
    // second's write starts from what the file holds now, so first's three changes survive and the
    // name keeps the file's spelling Width.
    ASSERT_TRUE(second.Write());
    PrefContainer both = makeStore();
    ASSERT_EQ(both.Read(), PrefContainer::ReadOutcome::Read);
    ASSERT_EQ(both.NumPrefs(), 4);
    const QString expected[][2] = {{QStringLiteral("Height"), QStringLiteral("15")},
                                   {QStringLiteral("Width"), QStringLiteral("20")},
                                   {QStringLiteral("*hidden"), QStringLiteral("b")},
                                   {QStringLiteral("Added"), QStringLiteral("x")}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(both.GetNthName(k), expected[k][0]);
        EXPECT_EQ(both.GetNthValue(k), expected[k][1]) << expected[k][0].toStdString();
    }

    // Written once, a value is no longer this program's change: the other's later one stays.
    first.PutInteger(QStringLiteral("Width"), 30);
    // first's Width change is new since its last write; second has nothing new, so its older Width
    // 20 is not applied again.
    ASSERT_TRUE(first.Write());
    ASSERT_TRUE(second.Write());
    PrefContainer after = makeStore();
    ASSERT_EQ(after.Read(), PrefContainer::ReadOutcome::Read);
    EXPECT_EQ(after.GetInteger(QStringLiteral("Width")), 30);
    EXPECT_EQ(after.GetInteger(QStringLiteral("Height")), 15);
    EXPECT_EQ(after.GetString(QStringLiteral("Added")), QStringLiteral("x"));
    EXPECT_EQ(after.GetString(QStringLiteral("*hidden")), QStringLiteral("b"));

    // A file that cannot be read now is not written over.
    ASSERT_TRUE(QFile::remove(path(kFile)));
    // A folder now stands where the file was.
    ASSERT_TRUE(QDir().mkdir(path(kFile)));
    second.PutInteger(QStringLiteral("Height"), 16);
    // Write refuses instead of replacing something it cannot read.
    EXPECT_FALSE(second.Write());
    EXPECT_TRUE(QFileInfo(path(kFile)).isDir());
    // Nor one gone meanwhile: the store is written as it is.
    ASSERT_TRUE(QDir().rmdir(path(kFile)));
    // With no file at all, the whole store is written, second's new Height included.
    ASSERT_TRUE(second.Write());
    PrefContainer rewritten = makeStore();
    ASSERT_EQ(rewritten.Read(), PrefContainer::ReadOutcome::Read);
    EXPECT_EQ(rewritten.GetInteger(QStringLiteral("Height")), 16);
}

TEST_F(PrefFile, MissingFileAndEmptyNameChangeNothing) {
    PrefContainer p = makeStore();
    p.PutInteger(QStringLiteral("Height"), 10);
    // Reading a missing file leaves the store as it was.
    p.Read();
    EXPECT_EQ(p.NumPrefs(), 1);
    EXPECT_EQ(p.GetInteger(QStringLiteral("Height")), 10);

    PrefContainer unnamed;
    // A store with an empty file name has nowhere to write. Write still reports success, and no
    // file appears.
    unnamed.Init(QString());
    unnamed.PutString(QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_TRUE(unnamed.Write());
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PrefFile, FailedWriteKeepsOldFileAndSaysSo) {
    writeFile(kFile, "Height = 10\n");
    PrefContainer p = makeStore();
    // The 64 KiB value makes the new file far larger than the 1024-byte limit below.
    p.PutString(QStringLiteral("big"), QString(64 * 1024, QLatin1Char('x')));

    // A file-size limit makes the write fail even for root.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Ignoring SIGXFSZ makes writes past the limit fail with an error instead of ending the
    // process.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = p.Write();
    // Limit and handler are put back before any assertion, so a failure cannot leave them set for
    // later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    // The old file is unchanged byte for byte.
    EXPECT_EQ(readFile(kFile), QByteArray("Height = 10\n"));
}

TEST_F(PrefFile, UnusableFolderFailsCleanly) {
    writeFile(QStringLiteral("plainfile"), "x");
    // The configuration folder is now a regular file, so no prefs file can be made under it.
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("plainfile")).toUtf8());
    PrefContainer p = makeStore();
    p.PutString(QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_FALSE(p.Write());
    // A Read that fails keeps what the store held.
    p.Read();
    EXPECT_EQ(p.GetString(QStringLiteral("a")), QStringLiteral("b"));
}

// ---- a file that is there but must not be read or replaced

namespace {

// A store holding about 10 KB, more than the old file.
PrefContainer bigStore() {
    // 200 entries of a 40-character value with their names come to about 10 KB.
    PrefContainer p = makeStore();
    for (int i = 0; i < 200; ++i) {
        p.PutString(QStringLiteral("new key %1").arg(i), QString(40, QLatin1Char('n')));
    }
    return p;
}

// An old file of about 9.9 KB.
QByteArray oldFileText() {
    QByteArray text;
    // Lines are added until the text reaches 9900 bytes.
    for (int i = 0; text.size() < 9900; ++i) {
        text += "old%20key%20" + QByteArray::number(i) + " = " + QByteArray(30, 'o') + '\n';
    }
    return text;
}

// The names of every file in the folder, sorted, as one text.
std::string filesIn(const QString& folder) {
    // Hidden and system entries are listed too, so a leftover temporary file of any name shows up;
    // joining with '|' makes one comparable text.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names.join(u'|').toStdString();
}

} // namespace

// The parameter is the number of bytes left free on the device.
class PrefFullDisk : public PrefsFolderTest, public ::testing::WithParamInterface<off_t> {};

// The new file cannot be written in full: false, and the old file stays byte for byte, with no
// part-written file left beside it. On a real small disk when this process may mount one,
// else on a device that runs out of room at the same point.
TEST_P(PrefFullDisk, KeepsTheOldFileAndSaysSo) {
    const off_t freeBytes = GetParam();
    const QString folder = path(QStringLiteral("disk"));
    // SmallTmpfs decides by mounted() which device the test runs on, mounted or injected.
    SmallTmpfs disk(folder, 64);
    qputenv("XDG_CONFIG_HOME", folder.toUtf8());
    writeFile(QStringLiteral("disk/") + kFile, oldFileText());
    PrefContainer p = bigStore();

    std::optional<framework::ScopedFileSystemCalls> device;
    if (disk.mounted()) {
        // Fill the mounted disk until only freeBytes remain.
        ASSERT_TRUE(disk.fillLeaving(QStringLiteral("filler"), freeBytes));
    } else {
        // Without a mount, injected calls accept freeBytes bytes and then fail with ENOSPC.
        device.emplace(deviceWithRoom(static_cast<std::size_t>(freeBytes), ENOSPC));
    }
    EXPECT_FALSE(p.Write()) << (disk.mounted() ? "tmpfs" : "injected device");
    EXPECT_EQ(readFile(QStringLiteral("disk/") + kFile), oldFileText());
    // Only the old file, and the filler on a real disk, may remain.
    EXPECT_EQ(filesIn(folder), disk.mounted() ? "Test Prefs|filler" : "Test Prefs");
}

// 0 lets nothing of the new file fit; 4096 lets part of it be written first.
INSTANTIATE_TEST_SUITE_P(FreeBytes, PrefFullDisk, ::testing::Values(off_t{0}, off_t{4096}));

// Each case makes one step of Write fail in turn: the data writes, fsync, close and rename. Every
// case must leave the old file and no other file.
TEST_F(PrefFile, EveryFailedStepOfTheWriteKeepsTheOldFile) {
    struct Case {
        const char* name;
        std::function<framework::FileSystemCalls()> calls;
    };
    // failWith returns a generic lambda, so one helper fits any call signature; it sets errno and
    // returns -1.
    const auto failWith = [](int error) {
        return [error](auto&&...) {
            errno = error;
            return -1;
        };
    };
    const std::vector<Case> cases = {
        {"no room at all", [] { return deviceWithRoom(0, ENOSPC); }},
        {"room for part of it", [] { return deviceWithRoom(4096, ENOSPC); }},
        {"file-size limit", [] { return deviceWithRoom(1024, EFBIG); }},
        {"device takes nothing more", [] { return deviceWithRoom(100, 0); }},
        {"sync fails",
         [&] {
             framework::FileSystemCalls c;
             c.fsync = failWith(EIO);
             return c;
         }},
        {"close reports a late write error",
         [] {
             framework::FileSystemCalls c;
             // The descriptor really closes so none leaks, and then a late error is reported as
             // close can do.
             c.close = [](int fd) {
                 ::close(fd);
                 errno = ENOSPC;
                 return -1;
             };
             return c;
         }},
        {"rename fails",
         [&] {
             framework::FileSystemCalls c;
             // EXDEV makes the final rename fail after the new file is complete.
             c.rename = failWith(EXDEV);
             return c;
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from the same old file.
        writeFile(kFile, oldFileText());
        PrefContainer p = bigStore();
        // The replaced calls hold only for this iteration's Write.
        framework::ScopedFileSystemCalls device(c.calls());
        EXPECT_FALSE(p.Write()) << c.name;
        EXPECT_EQ(readFile(kFile), oldFileText()) << c.name;
        // No half-written file is left beside the old one.
        EXPECT_EQ(filesIn(dir_.path()), "Test Prefs") << c.name;
    }
}

TEST_F(PrefFile, WriteKeepsPermissionsAndWritesThroughALink) {
    const QString target = path(QStringLiteral("real prefs"));
    writeFile(QStringLiteral("real prefs"), "old = 1\n");
    // Mode 0600, checked again after the write.
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    // The prefs file is a symbolic link to the real file.
    ASSERT_TRUE(QFile::link(target, path(kFile)));
    PrefContainer p = makeStore();
    p.PutString(QStringLiteral("new"), QStringLiteral("2"));
    ASSERT_TRUE(p.Write());
    // The link itself stays a link; Write does not put a plain file in its place.
    EXPECT_TRUE(QFileInfo(path(kFile)).isSymLink());
    EXPECT_EQ(readFile(QStringLiteral("real prefs")), QByteArray("new = 2\n"));
    struct stat info {};
    ASSERT_EQ(::stat(target.toLocal8Bit().constData(), &info), 0);
    // The replaced file keeps the old permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Anything but a regular file is unreadable at once, never waited on, and never replaced;
// neither is a file over the size limit. The store keeps what it held.
TEST_F(PrefFile, OnlyARegularFileWithinTheLimitIsReadOrReplaced) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        PrefContainer::ReadOutcome outcome;
    };
    // A FIFO would block an open until a writer comes, a folder has no text, and a link to
    // /dev/zero reads without end. A sparse file one byte over kMaxFileSize is the only case
    // reported as TooLarge.
    const std::vector<Case> cases = {
        {"FIFO",
         [](const QString& p) { ASSERT_EQ(::mkfifo(p.toLocal8Bit().constData(), 0600), 0); },
         PrefContainer::ReadOutcome::Unreadable},
        {"folder", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); },
         PrefContainer::ReadOutcome::Unreadable},
        {"link to a device",
         [](const QString& p) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p)); },
         PrefContainer::ReadOutcome::Unreadable},
        {"one byte over 16 MiB",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(f.resize(PrefContainer::kMaxFileSize + 1));
         },
         PrefContainer::ReadOutcome::TooLarge},
    };
    for (const Case& c : cases) {
        const QString file = path(kFile);
        c.make(file);
        const QFileInfo before(file);
        PrefContainer p = makeStore();
        p.PutString(QStringLiteral("Height"), QStringLiteral("10"));
        {
            // FifoUnblocker's unblocked() reports whether a Read blocked on the FIFO had to be
            // released.
            FifoUnblocker unblocker(file);
            EXPECT_EQ(p.Read(), c.outcome) << c.name;
            EXPECT_FALSE(unblocker.unblocked()) << c.name << ": the read waited";
        }
        // The store keeps only what it held before Read.
        EXPECT_EQ(p.NumPrefs(), 1) << c.name;
        // Write refuses to replace any of these.
        EXPECT_FALSE(p.Write()) << c.name;
        const QFileInfo after(file);
        EXPECT_EQ(after.isSymLink(), before.isSymLink()) << c.name;
        EXPECT_EQ(after.isDir(), before.isDir()) << c.name;
        // Kind, size and modification time must all be unchanged.
        EXPECT_EQ(after.size(), before.size()) << c.name;
        EXPECT_EQ(after.lastModified(), before.lastModified()) << c.name;
        // Either remove or rmdir applies, depending on what the case made.
        QFile::remove(file);
        QDir().rmdir(file);
    }
}

TEST_F(PrefFile, AFileOfExactlyTheLimitIsRead) {
    {
        QFile f(path(kFile));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Width = 30\n");
        // resize pads with NUL bytes, which hold no '=' and so add no entry.
        ASSERT_TRUE(f.resize(PrefContainer::kMaxFileSize)); // the rest is one line of NULs
    }
    PrefContainer p = makeStore();
    // A file of exactly kMaxFileSize is still read.
    EXPECT_EQ(p.Read(), PrefContainer::ReadOutcome::Read);
    EXPECT_EQ(p.GetInteger(QStringLiteral("Width")), 30);
    EXPECT_TRUE(p.Write());
    // The NUL padding is not written back.
    EXPECT_EQ(readFile(kFile), QByteArray("Width = 30\n"));
}

TEST_F(PrefFile, AStopRequestEndsTheReadAndKeepsTheFile) {
    QByteArray text;
    // 2000 lines give Read enough to do that the stop callback is asked more than once.
    for (int i = 0; i < 2000; ++i) {
        text += "key" + QByteArray::number(i) + " = " + QByteArray::number(i) + '\n';
    }
    writeFile(kFile, text);
    PrefContainer p = makeStore();
    int asked = 0;
    // The callback asks Read to stop on its second call.
    EXPECT_EQ(p.Read([&] { return ++asked == 2; }), PrefContainer::ReadOutcome::Interrupted);
    // Read stops asking as soon as it is told to stop.
    EXPECT_EQ(asked, 2);
    EXPECT_LT(p.NumPrefs(), 2000);
    // After an interrupted Read, Write refuses and the partly read file stays as it was.
    EXPECT_FALSE(p.Write());
    EXPECT_EQ(readFile(kFile), text);

    PrefContainer q = makeStore();
    // A callback that never asks to stop reads everything.
    EXPECT_EQ(q.Read([] { return false; }), PrefContainer::ReadOutcome::Read);
    EXPECT_EQ(q.NumPrefs(), 2000);
    // A second Read over the same names leaves Read as the outcome.
    EXPECT_EQ(q.Read(), PrefContainer::ReadOutcome::Read);
}

// ---- names that would read back as comments

TEST_F(PrefFile, NamesBeginningWithACommentMarkSurviveTheRoundTrip) {
    // A leading ; or # in a name is escaped to %3B or %23, so the line is not read back as a
    // comment. Elsewhere in a name they stay literal, as in "a;#b".
    struct Case {
        QString name;
        QByteArray line;
    };
    const std::vector<Case> cases = {
        {QStringLiteral(";name"), "%3Bname = v\n"},
        {QStringLiteral("#name"), "%23name = v\n"},
        {QStringLiteral("# spaced"), "%23%20spaced = v\n"},
        {QStringLiteral(";"), "%3B = v\n"},
        {QStringLiteral("a;#b"), "a;#b = v\n"},
    };
    for (const Case& c : cases) {
        PrefContainer p = makeStore();
        p.PutString(c.name, QStringLiteral("v"));
        ASSERT_TRUE(p.Write());
        EXPECT_EQ(readFile(kFile), c.line);
        PrefContainer q = makeStore();
        q.Read();
        ASSERT_EQ(q.NumPrefs(), 1) << c.line.constData();
        EXPECT_EQ(q.GetNthName(0), c.name);
        EXPECT_EQ(q.GetNthValue(0), QStringLiteral("v"));
    }
}

// ---- many names

TEST_F(PrefFile, FiftyThousandNamesLoadAndWriteBackInLinearTime) {
    // names builds count lines of the form "NameN = value N".
    const auto names = [](int count) {
        QByteArray text;
        for (int i = 0; i < count; ++i) {
            text += "Name" + QByteArray::number(i) + " = value " + QByteArray::number(i) + '\n';
        }
        return text;
    };
    // Each count gets its own file, so both sizes can be read repeatedly.
    const auto fileOf = [](int count) { return QStringLiteral("%1 names").arg(count); };
    for (const int count : {1000, 16000}) {
        writeFile(fileOf(count), names(count));
    }
    // Sixteen times the names cost about sixteen times the work. With a pass over every name
    // per stored name it is more than a hundred times (and fifty thousand names took ten
    // minutes).
    const double grew = growth(
        [&](int count) {
            PrefContainer p;
            p.Init(fileOf(count));
            EXPECT_EQ(p.Read(), PrefContainer::ReadOutcome::Read);
            EXPECT_TRUE(p.Write());
        },
        1000, 16000);
    // 48 allows three times the linear ratio of 16; a pass over every name for each name would be
    // 256.
    ASSERT_LT(grew, 48.0) << "sixteen times the names";

    QByteArray text = names(50000);
    writeFile(kFile, text);
    PrefContainer p = makeStore();
    ASSERT_EQ(p.Read(), PrefContainer::ReadOutcome::Read);
    ASSERT_TRUE(p.Write());
    EXPECT_EQ(p.NumPrefs(), 50000);
    // A lookup in another case among 50000 names.
    EXPECT_EQ(p.GetString(QStringLiteral("NAME49999")), QStringLiteral("value 49999"));
    // The file comes back unchanged except that the space after "value" is now escaped; replace
    // changes text in place.
    EXPECT_EQ(readFile(kFile), text.replace("value ", "value%20"));
}

// ---- the index keeps the store's rules

TEST(PrefStore, ClearForgetsEveryNameAndItsSpelling) {
    // Mixed-case names fill the store before it is cleared.
    PrefContainer p = makeStore();
    for (const char* name : {"a", "B", "c", "D"}) {
        p.PutString(QString::fromLatin1(name), QString::fromLatin1(name).toLower());
    }
    p.Clear();
    EXPECT_EQ(p.NumPrefs(), 0);
    // Clear also empties the name index used by lookups.
    EXPECT_FALSE(holdsName(p, QStringLiteral("a")));
    p.PutString(QStringLiteral("A"), QStringLiteral("1"));
    // A name seen before Clear takes its new spelling, not the old one.
    EXPECT_EQ(p.GetNthName(0), QStringLiteral("A"));
}
