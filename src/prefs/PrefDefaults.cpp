/*
 * Fills a store with the program's starting values: numeric ones from the numberPreference table,
 * flags as 1 or 0, font names from the given first font, and letter and flag strings from
 * PrefKeys. Each Put on a fresh store appends a new name, so the call order becomes the order of
 * entries in the store and in the written file.
 */
#include "PrefDefaults.h"

#include "PrefContainer.h"
#include "PrefKeys.h"
#include "PrefNumbers.h"

QString GetSFontname(const QStringList& installedFonts) {
    if (!installedFonts.isEmpty()) {
        return installedFonts.first();
    }
    // A generic family that the font system always resolves to some installed font.
    return QStringLiteral("Sans Serif");
}

void SetDefaultPrefs(PrefContainer& prefs, const QString& firstFont) {
    using namespace PrefKeys;
    // Each key given must have an entry in numberPreference's table; its defaultValue is stored as
    // decimal text.
    const auto putDefault = [&prefs](const QString& key) {
        prefs.PutInteger(key, numberPreference(key)->defaultValue);
    };
    putDefault(ESBWords);
    putDefault(Height);
    putDefault(Width);
    putDefault(FontSize);
    putDefault(FontSpacing);
    prefs.PutBoolean(UCase, false);
    prefs.PutBoolean(LCase, false);
    prefs.PutBoolean(MCase, true);
    prefs.PutString(FontName, firstFont);
    prefs.PutBoolean(Duplicates, true);
    prefs.PutBoolean(ShowSolution, true);
    prefs.PutBoolean(PrintTitle, true);
    prefs.PutBoolean(PrintWords, true);
    prefs.PutBoolean(PrintInstructions, true);
    putDefault(WordFontSize);
    prefs.PutString(WordFontName, firstFont);
    putDefault(TitleFontSize);
    prefs.PutString(TitleFontName, firstFont);
    putDefault(InstructionFontSize);
    prefs.PutString(InstructionFontName, firstFont);
    // Eight and sixteen flags, all on, in the "1"/"0" form that readFlags reads.
    prefs.PutString(Directions, QStringLiteral("11111111"));
    prefs.PutString(Lengths, QStringLiteral("1111111111111111"));
    prefs.PutString(WordLetters, kDefaultLetters);
    prefs.PutString(FillLetters, kDefaultLetters);
    prefs.PutBoolean(UseAsFill, false);
    prefs.PutBoolean(OnlyWordLetters, false);
    prefs.PutBoolean(OnlyFillLetters, false);
    prefs.PutString(PrinterSettings, QString());
}
