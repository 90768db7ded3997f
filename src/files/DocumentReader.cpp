#include "DocumentReader.h"

#include "files/FileTypes.h"
#include "files/LegacyDocument.h"
#include "files/PuzzleDatabase.h"

#include <memory>
#include <utility>

std::optional<DocumentFormat> documentFormatOf(const QString& path) {
    const auto codes = FileTypes::macCodesOf(path);
    if (!codes || codes->creator != FileTypes::NewPuzzle().macCreator) {
        return std::nullopt;
    }
    if (codes->type == FileTypes::NewPuzzle().macType) {
        return DocumentFormat::Database;
    }
    if (codes->type == FileTypes::Puzzle().macType) {
        return DocumentFormat::Older;
    }
    return std::nullopt;
}

DocumentReader documentReader(DocumentFormat format, ReadStart start) {
    // Shared by the reader's copies; each read starts from a copy of the new window's document,
    // which holds no words and no puzzle yet.
    auto from = std::make_shared<ReadStart>(std::move(start));
    switch (format) {
    case DocumentFormat::Database:
        return [from](const QString& path, const ReadStop& stop) {
            return PuzzleDatabase::read(path, from->base, from->allowedFill, from->startDraw, stop);
        };
    case DocumentFormat::Older:
        break;
    }
    return [from](const QString& path, const ReadStop& stop) {
        return LegacyDocument::read(path, from->base, from->allowedFill, from->startDraw, stop);
    };
}
