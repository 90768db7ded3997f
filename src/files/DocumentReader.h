#pragma once

#include "document/PuzzleDocument.h"
#include "files/LoadedDocument.h"
#include "files/ReadStop.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

// The puzzle document formats, told apart by their Mac creator and type.
enum class DocumentFormat {
    Database, // the SQLite document (PuzzleDatabase)
    Older,    // the older document of fields and a resource fork (LegacyDocument)
};

// The format of the file at path by its Mac codes (the type compared case-sensitively); none
// for any other file.
std::optional<DocumentFormat> documentFormatOf(const QString& path);

// What a read for a new window starts from, taken on the main thread: the document a new
// window opens with, the allowed fill characters of the preferences and the puzzle's one
// random draw.
struct ReadStart {
    PuzzleDocument base;
    std::u32string allowedFill;
    double startDraw = 0.0;
};

// One read of a document file into what a window takes: run on a worker thread, it touches
// nothing that belongs to the main thread (no widget, notice or random draw). A stop asked for
// ends it by throwing ReadStopped.
using DocumentReader = std::function<LoadedDocument(const QString& path, const ReadStop& stop)>;

// The reader of a format, starting from start.
DocumentReader documentReader(DocumentFormat format, ReadStart start);
