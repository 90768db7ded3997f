// Reading the older puzzle document. Its bytes are untrusted: every field that sizes, counts
// or places anything is checked against what remains before it is used.

#include "LegacyDocument.h"

#include "files/Inflate.h"
#include "files/ResourceFork.h"
#include "framework/Errors.h"
#include "framework/FileIO.h"
#include "framework/MacRoman.h"
#include "puzzle/Puzzle.h"
#include "puzzle/WordRules.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <utility>

namespace LegacyDocument {

// Its words and clues are strings of at most 255 bytes, one character each: every one is
// within what a document may hold.
static_assert(kMaxWordLength >= 255 && kMaxClueLength >= 255);

namespace {

constexpr qint64 kMaxDataForkBytes = qint64{64} << 20;
constexpr qsizetype kMaxPictureBytes = qsizetype{64} << 20;
constexpr int kMaxPictureSide = 16384;
constexpr int kMaxGridSide = 999; // as the size fields allow
constexpr int kMaxFontSize = 999;
constexpr int kMaxPicScale = 100;
constexpr qsizetype kPlacementBytes = 12; // column, row, direction
// More entries than any puzzle uses, as the database reader allows: a list the file's size
// alone bounds could fill the window with millions of words.
constexpr std::int32_t kMaxListItems = 1'000'000;

// The resources the fork may hold.
constexpr int kPictureId = 127;       // 'text'
constexpr int kFullListCluesId = 128; // 'STR#'
constexpr int kDisplayListCluesId = 129;
constexpr int kPhraseId = 130; // 'STR ' 130 to 142
constexpr int kLockedId = 131;
constexpr int kInstructionsId = 141;
constexpr int kUseInstructionsId = 142;
constexpr int kAllStrings = 13; // with exactly this many 'STR ', the instructions are there

// The 'STR ' flags 132 to 140, in id order.
constexpr std::array<bool PuzzleDocument::*, 9> kStringFlags{
    &PuzzleDocument::UsePhraseCheckBox, &PuzzleDocument::theUseLockedCheckbox,
    &PuzzleDocument::ListBelowCheckBox, &PuzzleDocument::CBPrintWords,
    &PuzzleDocument::UseCluesCheckBox,  &PuzzleDocument::lockedBottomToTop,
    &PuzzleDocument::lockedRightToLeft, &PuzzleDocument::phraseBottomToTop,
    &PuzzleDocument::phraseRightToLeft,
};
constexpr int kFirstFlagId = 132;

// The five option bytes, in file order.
constexpr std::array<bool PuzzleDocument::*, 5> kOptions{
    &PuzzleDocument::CBFillUsed,    &PuzzleDocument::CBDuplicates, &PuzzleDocument::CBShowSolution,
    &PuzzleDocument::CBPrintHeader, &PuzzleDocument::CBPrintWords,
};

// The data fork holds something no document holds, or ends too soon.
class Damaged : public framework::IOException {
public:
    using framework::IOException::IOException;
};

// A list longer than the reader takes, in a data fork long enough to hold it.
class TooManyItems : public Damaged {
public:
    using Damaged::Damaged;
};

enum class ByteOrder { BigEndian, LittleEndian };

// The data fork's fields in reading order; a read that needs more bytes than remain throws.
class Fields {
public:
    Fields(QByteArrayView bytes, ByteOrder order) : bytes_(bytes), order_(order) {}

    QByteArrayView take(qsizetype n) {
        if (n < 0 || n > bytes_.size() - at_) {
            throw Damaged(QStringLiteral("The document ends inside a field"));
        }
        const QByteArrayView out = bytes_.sliced(at_, n);
        at_ += n;
        return out;
    }

    unsigned char byte() { return static_cast<unsigned char>(take(1)[0]); }
    bool flag() { return byte() != 0; }

    std::int32_t int32() {
        const QByteArrayView b = take(4);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const int k = order_ == ByteOrder::BigEndian ? i : 3 - i;
            v = v << 8 | static_cast<unsigned char>(b[k]);
        }
        return static_cast<std::int32_t>(v);
    }

    // A number that must lie in [low, high].
    int checked(int low, int high) {
        const std::int32_t v = int32();
        if (v < low || v > high) {
            throw Damaged(QStringLiteral("A field is out of range: %1").arg(v));
        }
        return v;
    }

    // A number brought into [low, high]: one that only changes how things look.
    int clamped(int low, int high) { return std::clamp<int>(int32(), low, high); }

    QByteArrayView pascal() { return take(byte()); }

    // A list's upper index (-1: empty), for at most kMaxListItems items and no more than
    // what remains can hold at itemBytes or more per item.
    int upperIndex(qsizetype itemBytes) {
        const std::int32_t u = int32();
        if (u < -1 || qint64{u} + 1 > (bytes_.size() - at_) / itemBytes) {
            throw Damaged(QStringLiteral("A list holds more than the document: %1").arg(u));
        }
        if (u >= kMaxListItems) {
            throw TooManyItems(QStringLiteral("A list of %1 items").arg(qint64{u} + 1));
        }
        return u;
    }

private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
    ByteOrder order_;
};

// Font names carry no encoding: each byte stays the code it was.
QString rawName(QByteArrayView bytes) {
    return QString::fromLatin1(bytes);
}

// The one-character text of each grid byte, made once.
const std::array<QString, 256>& cellTexts() {
    static const std::array<QString, 256> texts = [] {
        std::array<QString, 256> t;
        for (std::size_t b = 0; b < t.size(); ++b) {
            t[b] = QString(QChar(framework::macRomanChar(static_cast<unsigned char>(b))));
        }
        return t;
    }();
    return texts;
}

// A step of the read every kRowsPerStep items of a list.
void stepAt(int item, const ReadStop& stop) {
    if (item % ReadStop::kRowsPerStep == ReadStop::kRowsPerStep - 1) {
        stop.step();
    }
}

// Fields 1 to 24 into doc, up to the last that applies. True when the resource fork holds a
// backdrop picture. listsRead is set once both word lists have been read: from there on a
// failure is damage to a document, not a file of another kind (text holds no zero bytes,
// which the count of a list that is not empty always has).
bool readDataFork(Fields& in, PuzzleDocument& doc, bool& listsRead, std::optional<double> startDraw,
                  const ReadStop& stop) {
    doc.fullWordList.Empty();
    for (int i = 0, u = in.upperIndex(1); i <= u; ++i) {
        doc.fullWordList.Add(framework::fromMacRoman(in.pascal()), QString());
        stepAt(i, stop);
    }
    stop.step();
    doc.wordList.Empty();
    for (int i = 0, u = in.upperIndex(1); i <= u; ++i) {
        doc.wordList.Add(framework::fromMacRoman(in.pascal()), QString());
        stepAt(i, stop);
    }
    stop.step();
    listsRead = true;
    const int width = in.checked(1, kMaxGridSide);
    const int height = in.checked(1, kMaxGridSide);
    doc.EditField4 = QString::number(width);
    doc.EditField3 = QString::number(height);
    doc.theFont = rawName(in.pascal());
    doc.theFontSize = in.clamped(0, kMaxFontSize);
    doc.theFontSpacing = in.clamped(0, kMaxFontSize);
    doc.theTitleFont = rawName(in.pascal());
    doc.theTitleFontSize = in.clamped(0, kMaxFontSize);
    doc.theWordFont = rawName(in.pascal());
    doc.theWordFontSize = in.clamped(0, kMaxFontSize);
    for (bool& on : doc.dirCheck) {
        on = in.flag();
    }
    doc.RadioButton1 = in.flag();
    doc.RadioButton2 = in.flag();
    doc.RadioButton3 = in.flag();

    const std::shared_ptr<Puzzle> z = loadingPuzzle(doc, width, height, startDraw);
    if (!z) {
        throw Damaged(QStringLiteral("No room for the puzzle"));
    }

    for (bool& on : doc.CBLength1) {
        on = in.flag();
    }
    const int lastPlacement = in.upperIndex(kPlacementBytes);
    z->lettersPlaced().reserve(static_cast<std::size_t>(lastPlacement + 1));
    for (int i = 0; i <= lastPlacement; ++i) {
        const int column = in.checked(0, width - 1);
        const int row = in.checked(0, height - 1);
        const int direction = in.checked(0, kDirectionCount - 1);
        StackLetter stack(1);
        stack.push(PopLetter(U'x', column, row, direction));
        z->lettersPlaced().push_back(std::move(stack));
        stepAt(i, stop);
    }
    z->setNumberOfWords(lastPlacement + 1);
    for (bool PuzzleDocument::*option : kOptions) {
        doc.*option = in.flag();
    }
    doc.EditHeader = framework::fromMacRoman(in.pascal());

    const qsizetype cells = qsizetype{width} * height;
    const std::array<QString, 256>& texts = cellTexts();
    const QByteArrayView solution = in.take(cells);
    const QByteArrayView display = in.take(cells);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            z->setGrid(c, r, texts[static_cast<unsigned char>(solution[r * width + c])]);
        }
    }
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            z->setdGrid(c, r, texts[static_cast<unsigned char>(display[r * width + c])]);
        }
    }

    doc.maskValid = in.flag();
    if (!doc.maskValid) {
        return false;
    }
    const QByteArrayView maskBytes = in.take(cells);
    PuzzleMask mask(width, height);
    for (int r = 1; r <= height; ++r) {
        for (int c = 1; c <= width; ++c) {
            mask.setValue(c, r, maskBytes[(r - 1) * width + (c - 1)] != 0 ? 1 : 0);
        }
    }
    doc.mask = std::move(mask);
    if (in.byte() != 1) {
        return false;
    }
    doc.picScale = in.clamped(0, kMaxPicScale);
    in.int32(); // reserved
    return true;
}

// One reading of the data fork in one byte order.
struct Reading {
    PuzzleDocument doc;
    bool whole = false;
    bool listsRead = false; // read past both word lists
    bool overLimit = false; // a list longer than the reader takes
    bool picture = false;
};

Reading readDataFork(QByteArrayView bytes, ByteOrder order, const PuzzleDocument& base,
                     std::optional<double> startDraw, const ReadStop& stop) {
    Reading reading{base};
    Fields in(bytes, order);
    try {
        reading.picture = readDataFork(in, reading.doc, reading.listsRead, startDraw, stop);
        reading.whole = true;
    } catch (const TooManyItems&) {
        reading.overLimit = true;
    } catch (const Damaged&) {
        reading.whole = false;
    }
    return reading;
}

// The picture file packed in the fork; nothing when it cannot be inflated or is no picture
// this platform reads (an old PICT).
QImage backdropFrom(QByteArrayView packed) {
    const std::optional<QByteArray> file = inflateStream(packed, kMaxPictureBytes);
    if (!file) {
        return {};
    }
    QBuffer buffer;
    buffer.setData(*file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)) {
        return {};
    }
    return reader.read(); // within Qt's image allocation limit, or null
}

// Text resources: every byte after the length byte, whatever it says.
QString textResource(const ResourceFork::ResourceMap& fork, int id) {
    const std::optional<QByteArrayView> data = fork.data("STR ", id);
    if (!data || data->isEmpty()) {
        return {};
    }
    return framework::fromMacRoman(data->sliced(1));
}

// Flag resources: on when the string the length byte bounds is exactly "T".
bool flagResource(const ResourceFork::ResourceMap& fork, int id) {
    const std::optional<QByteArrayView> data = fork.data("STR ", id);
    return data && data->size() >= 2 && (*data)[0] == 1 && (*data)[1] == 'T';
}

// A string list's strings as the clues of list's entries 0, 1, ... in stored order. An
// entry the list does not have is a nil object.
void readClues(const ResourceFork::ResourceMap& fork, int id, SortedList& list) {
    const std::optional<QByteArrayView> data = fork.data("STR#", id);
    if (!data || data->isEmpty()) {
        return;
    }
    if (data->size() < 2) {
        throw Damaged(QStringLiteral("A string list has no count"));
    }
    const int count =
        static_cast<unsigned char>((*data)[0]) << 8 | static_cast<unsigned char>((*data)[1]);
    qsizetype at = 2;
    if (count > data->size() - at) {
        throw Damaged(QStringLiteral("A string list holds fewer strings than it counts"));
    }
    for (int i = 0; i < count; ++i) {
        if (at >= data->size()) {
            throw Damaged(QStringLiteral("A string list ends early"));
        }
        const qsizetype n = static_cast<unsigned char>((*data)[at]);
        if (n > data->size() - at - 1) {
            throw Damaged(QStringLiteral("A string runs past its list"));
        }
        list.AddClue(i, framework::fromMacRoman(data->sliced(at + 1, n)));
        at += n + 1;
    }
}

// True when the picture the data fork announces was read.
bool readResourceFork(QByteArrayView bytes, bool picture, PuzzleDocument& doc) {
    const ResourceFork::ResourceMap fork(bytes);
    bool pictureRead = false;
    if (picture) {
        if (const std::optional<QByteArrayView> packed = fork.data("text", kPictureId)) {
            if (QImage backdrop = backdropFrom(*packed); !backdrop.isNull()) {
                doc.maskBD = std::move(backdrop);
                pictureRead = true;
            }
        }
    }
    const int strings = fork.count("STR ");
    if (strings >= 2) {
        doc.thePhrase = textResource(fork, kPhraseId);
        doc.theLocked = textResource(fork, kLockedId);
        for (std::size_t k = 0; k < kStringFlags.size(); ++k) {
            doc.*kStringFlags.at(k) = flagResource(fork, kFirstFlagId + static_cast<int>(k));
        }
    }
    if (strings == kAllStrings) {
        doc.theInstructions = textResource(fork, kInstructionsId);
        doc.useInstructionsCheckBox = flagResource(fork, kUseInstructionsId);
    }
    if (fork.count("STR#") == 2) {
        readClues(fork, kFullListCluesId, doc.fullWordList);
        readClues(fork, kDisplayListCluesId, doc.wordList);
    }
    return pictureRead;
}

} // namespace

LoadedDocument parse(QByteArrayView dataFork, std::optional<QByteArrayView> resourceFork,
                     const QString& path, PuzzleDocument base, const std::u32string& allowedFill,
                     std::optional<double> startDraw, const ReadStop& stop) {
    LoadedDocument loaded = startLoading(path, std::move(base));
    readOrFail(loaded, [&] {
        std::optional<Reading> reading =
            readDataFork(dataFork, ByteOrder::BigEndian, loaded.document, startDraw, stop);
        bool listsRead = reading->listsRead;
        bool overLimit = reading->overLimit;
        if (!reading->whole) {
            // Gone before the other order is tried, so the two are never held at once.
            reading.reset();
            reading =
                readDataFork(dataFork, ByteOrder::LittleEndian, loaded.document, startDraw, stop);
            listsRead = listsRead || reading->listsRead;
            overLimit = overLimit || reading->overLimit;
        }
        // Read in neither order: nothing of it is taken, so no part-read list reaches the
        // window.
        if (!reading->whole && overLimit) {
            throw UnreadableFile::overLimit(ReadFailure::TooManyWords, kMaxListItems,
                                            QStringLiteral("A list longer than a read takes"));
        }
        if (!reading->whole) {
            throw UnreadableFile(listsRead ? ReadFailure::Damaged : ReadFailure::NotADocument,
                                 QStringLiteral("The data fork holds no document"));
        }
        loaded.document = std::move(reading->doc);
        const bool picture = reading->picture;
        reading.reset();
        bool pictureRead = false;
        stop.step();
        if (resourceFork) {
            // A damaged fork counts as none: nothing of it is taken, and the data fork's
            // document opens without it.
            try {
                PuzzleDocument withFork = loaded.document;
                pictureRead = readResourceFork(*resourceFork, picture, withFork);
                loaded.document = std::move(withFork);
            } catch (const ResourceFork::Damaged&) {
            } catch (const Damaged&) {
            }
        }
        loaded.pictureLeftOut = picture && !pictureRead;
        return LoadOutcome::Loaded;
    });
    finishLoading(loaded, allowedFill, stop);
    return loaded;
}

LoadedDocument read(const QString& path, PuzzleDocument base, const std::u32string& allowedFill,
                    std::optional<double> startDraw, const ReadStop& stop) {
    QByteArray dataFork;
    std::optional<QByteArray> fork;
    framework::FileContents contents;
    try {
        // Opened once, without waiting, and read only when it is a regular file: a FIFO put
        // in its place cannot block the read.
        stop.step();
        contents = framework::readRegularFile(path, kMaxDataForkBytes, stop.token());
        dataFork = std::move(contents.data);
        if (contents.status == framework::ReadStatus::Read) {
            fork = ResourceFork::find(path);
        }
    } catch (const std::bad_alloc&) {
        LoadedDocument loaded = startLoading(path, std::move(base));
        loaded.fail(ReadFailure::NoMemory);
        return loaded;
    }
    if (contents.status != framework::ReadStatus::Read) {
        LoadedDocument loaded = startLoading(path, std::move(base));
        readOrFail(loaded, [&]() -> LoadOutcome {
            throwUnread(contents.status, contents.error, kMaxDataForkBytes);
        });
        return loaded;
    }
    return parse(dataFork, fork ? std::optional<QByteArrayView>(*fork) : std::nullopt, path,
                 std::move(base), allowedFill, startDraw, stop);
}

} // namespace LegacyDocument
