#include "LoadedDocument.h"

#include "files/PlacementCheck.h"
#include "framework/Errors.h"
#include "puzzle/Puzzle.h"

#include <QFileInfo>

#include <optional>
#include <utility>

QString LoadedDocument::message() const {
    switch (outcome) {
    case LoadOutcome::Loaded:
        return pictureLeftOut ? LoadTexts::kPictureLeftOut : QString();
    case LoadOutcome::NewerVersion:
        return LoadTexts::kNewerVersion;
    case LoadOutcome::OutOfBounds:
        return LoadTexts::kOutOfBounds;
    case LoadOutcome::Unreadable:
        break;
    }
    return LoadTexts::kBusyOrLocked;
}

void LoadedDocument::fail(LoadOutcome why) {
    outcome = why;
    document.saveTo.clear();
    document.z.reset();
    document.puzzleValid = false;
    document.wordList.CleanAlpha();
    document.clearModified();
}

LoadedDocument startLoading(const QString& path, PuzzleDocument base) {
    LoadedDocument loaded;
    loaded.document = std::move(base);
    loaded.path = path;
    loaded.title = QFileInfo(path).fileName();
    return loaded;
}

void finishLoading(LoadedDocument& loaded, const std::u32string& allowedFill) {
    if (loaded.outcome != LoadOutcome::Loaded) {
        return;
    }
    readOrFail(loaded, [&loaded, &allowedFill] {
        PuzzleDocument& doc = loaded.document;
        if (!doc.z) {
            throw framework::NilObjectException(QStringLiteral("No puzzle was read"));
        }
        Puzzle& z = *doc.z;
        doc.saveTo = loaded.path;
        doc.wordList.CleanAlpha();
        const int n = doc.wordList.GetNumber();
        std::vector<StackLetter>& stacks = z.lettersPlaced();
        if (n > z.getnumberofwords() || n > static_cast<int>(stacks.size())) {
            throw framework::OutOfBoundsException(
                QStringLiteral("%1 words for %2 placements").arg(n).arg(stacks.size()));
        }
        // An older document may hold placements beyond its words; they belong to no word.
        stacks.erase(stacks.begin() + n, stacks.end());
        z.setNumberOfWords(n);
        // The stored placements follow the longest-first order of the saved list.
        std::vector<QString> placementOrder;
        placementOrder.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            placementOrder.push_back(doc.wordList.GetWordL(i));
        }
        // A row taken out of the file, or words and placements stored apart, would put the
        // solution boxes on the wrong letters: each placement must spell its word.
        checkPlacementsSpell(z, doc.wordList);
        z.setWordList(std::move(placementOrder));
        for (int d = 0; d < kDirectionCount; ++d) {
            z.setDirection(d, doc.dirCheck.at(static_cast<std::size_t>(d)));
        }
        z.PuzzleFinish(allowedFill, doc.FillLetters);
        doc.puzzleValid = true;
        doc.clearModified();
        return LoadOutcome::Loaded;
    });
}
