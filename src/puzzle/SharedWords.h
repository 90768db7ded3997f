#pragma once

#include "framework/MappedBlocks.h"

#include <QStringView>
#include <QtGlobal>

#include <cstddef>
#include <memory>

// Words lent without a copy: runs of one text, in an order of their own. Neither the text nor
// the runs change once lent (their owner makes its own before it changes them), so whoever
// holds them reads them on any thread, for as long as it keeps them.
struct SharedWords {
    // A run of UTF-16 units of the text.
    struct Run {
        quint32 start = 0;
        quint32 size = 0;
    };

    std::shared_ptr<const framework::MappedVector<char16_t>> text;
    std::shared_ptr<const framework::MappedVector<Run>> runs;

    std::size_t size() const { return runs ? runs->size() : 0; }
    // Word i, i below size().
    QStringView at(std::size_t i) const {
        const Run run = (*runs)[i];
        return {text ? text->data() + run.start : nullptr, static_cast<qsizetype>(run.size)};
    }
};
