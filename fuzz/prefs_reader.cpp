// The preferences reader on any file contents: no crash and no undefined behaviour in the
// read or in any typed read of an entry, and what the store then writes reads back as the
// same entries in the same order.
#include "prefs/PrefContainer.h"
#include "prefs/PrefDefaults.h"
#include "prefs/PrefKeys.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "prefs_reader: %s\n", what);
        std::abort();
    }
}

PrefContainer unnamedStore() {
    PrefContainer p;
    p.Init(QString()); // no file name: nothing here touches the disk
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PrefContainer p = unnamedStore();
    SetDefaultPrefs(p, QStringLiteral("Sans Serif"));
    const QByteArray contents(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    require(p.ReadFrom(contents) == PrefContainer::ReadOutcome::Read, "read not completed");

    for (int i = 0; i < p.NumPrefs(); ++i) {
        const QString name = p.GetNthName(i);
        require(p.GetString(name) == p.GetNthValue(i), "a stored name is not found");
        static_cast<void>(p.GetInteger(name));
        static_cast<void>(p.GetBoolean(name));
    }
    static_cast<void>(readFlags(p.GetString(PrefKeys::Directions), 8));
    static_cast<void>(readFlags(p.GetString(PrefKeys::Lengths), 16));
    static_cast<void>(allowedFillCharacters(p));

    PrefContainer q = unnamedStore();
    q.ReadFrom(p.FileText());
    require(q.NumPrefs() == p.NumPrefs(), "the written file holds another number of entries");
    for (int i = 0; i < p.NumPrefs(); ++i) {
        require(q.GetNthName(i) == p.GetNthName(i), "a name changed on the way back");
        require(q.GetNthValue(i) == p.GetNthValue(i), "a value changed on the way back");
    }
    return 0;
}
