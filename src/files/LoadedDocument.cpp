#include "LoadedDocument.h"

#include "framework/Errors.h"
#include "puzzle/Puzzle.h"

#include <QFileInfo>

#include <utility>

QString LoadedDocument::message() const {
    switch (outcome) {
    case LoadOutcome::Loaded:
        return {};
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
        if (n != z.getnumberofwords() || n != static_cast<int>(z.lettersPlaced().size())) {
            throw framework::OutOfBoundsException(
                QStringLiteral("%1 words for %2 placements").arg(n).arg(z.lettersPlaced().size()));
        }
        // The stored placements follow the longest-first order of the saved list.
        std::vector<QString> placementOrder;
        placementOrder.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            placementOrder.push_back(doc.wordList.GetWordL(i));
        }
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
