#pragma once

#include "document/PuzzleDocument.h"
#include "files/LoadedDocument.h"
#include "files/ReadStop.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <string>

// The older puzzle document, read only: a data fork of fields (word lists, size, fonts,
// flags, placements, both grids, the mask) and a resource fork with the hidden phrase, the
// locked text, the instructions, more flags, the clues and the compressed backdrop picture.
namespace LegacyDocument {

// Reads the document at path over base (a new window's document): its data fork, then the
// resource fork kept beside it (ResourceFork::find), when there is one. A document whose
// data fork cannot be read is unreadable. A whole read ends finished (finishLoading, with the
// allowed fill characters). It touches nothing that belongs to the main thread: a read on a
// worker gives the puzzle's startDraw (see Puzzle::create). It takes a step of stop between its
// stages and every ReadStop::kRowsPerStep list items: a stopped read throws ReadStopped.
LoadedDocument read(const QString& path, PuzzleDocument base, const std::u32string& allowedFill,
                    std::optional<double> startDraw = std::nullopt, const ReadStop& stop = {});

// The same, from the bytes of the data fork and of the resource fork (none: the document has
// no resource fork); path names the document. The 32-bit fields are read big-endian, and
// once more little-endian when they do not hold a document that way. Every size, count,
// position and offset is checked against the bytes before it is used, and no list may hold
// more than 1,000,000 items. A data fork that holds a document in neither order is
// unreadable and leaves base as it was. A resource fork whose map or string lists are damaged
// counts as no fork. A backdrop picture that cannot be found, inflated or decoded is left out
// (pictureLeftOut) and the rest loads. Never throws for anything the bytes hold.
LoadedDocument parse(QByteArrayView dataFork, std::optional<QByteArrayView> resourceFork,
                     const QString& path, PuzzleDocument base, const std::u32string& allowedFill,
                     std::optional<double> startDraw = std::nullopt, const ReadStop& stop = {});

} // namespace LegacyDocument
