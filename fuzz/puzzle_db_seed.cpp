// Writes a few well-formed puzzle databases into a folder, as seeds for the puzzle database fuzzer.
#include "document/PuzzleDocument.h"
#include "files/PuzzleDatabase.h"
#include "framework/Text.h"
#include "puzzle/Puzzle.h"

#include <QDir>
#include <QImage>

#include <cstdio>

namespace {

PuzzleDocument seed(int width, int height, bool mask, bool picture) {
    PuzzleDocument d;
    const QStringList words{"cat", "dog", "na\u00EFve", "x\U0001D538y"};
    for (const QString& w : words) {
        d.fullWordList.Add(w, QStringLiteral("clue ") + w);
        d.wordList.Add(w, QString());
    }
    d.fullWordList.CleanAlpha();
    d.wordList.CleanAlpha();
    PuzzleSettings size;
    size.width = width;
    size.height = height;
    std::shared_ptr<Puzzle> z = Puzzle::create(size, true);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            z->setGrid(c, r,
                       framework::Chr((r + c) % 2 == 0 ? 0 : U'A' + static_cast<char32_t>(c)));
            z->setdGrid(c, r, framework::Chr(U'A' + static_cast<char32_t>(r)));
        }
    }
    for (int i = 0; i < d.wordList.GetNumber(); ++i) {
        StackLetter stack(1);
        stack.push(PopLetter(U'x', i % width, i % height, i % 8));
        z->lettersPlaced().push_back(stack);
    }
    z->setNumberOfWords(d.wordList.GetNumber());
    d.z = z;
    d.maskValid = mask;
    d.mask = PuzzleMask(width, height);
    d.mask.setValue(1, 1, 1);
    if (picture) {
        d.maskBD = QImage(2, 2, QImage::Format_ARGB32);
        d.maskBD.fill(QColor(10, 20, 30, 128));
    }
    return d;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const struct {
        const char* name;
        int width, height;
        bool mask, picture;
    } seeds[] = {{"small.RezI", 3, 2, false, false}, {"masked.RezI", 5, 4, true, true}};
    for (const auto& s : seeds) {
        const PuzzleDatabase::SaveResult r =
            PuzzleDatabase::write(seed(s.width, s.height, s.mask, s.picture),
                                  folder.filePath(QString::fromLatin1(s.name)));
        if (!r.saved) {
            std::fprintf(stderr, "%s: %s\n", s.name, qPrintable(r.message));
            return 1;
        }
    }
    return 0;
}
