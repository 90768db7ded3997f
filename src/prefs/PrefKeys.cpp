#include "PrefKeys.h"

#include "PrefNumbers.h"

#include "framework/Text.h"

QString PrefKeys::charsAllowedKey(int i) {
    return CharsAllowedPrefix + QString::number(i);
}

QString GetSFontname(const QStringList& installedFonts) {
    if (!installedFonts.isEmpty()) {
        return installedFonts.first();
    }
    // A generic family that the font system always resolves to some installed font.
    return QStringLiteral("Sans Serif");
}

void SetDefaultPrefs(PrefContainer& prefs, const QString& firstFont) {
    using namespace PrefKeys;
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
    prefs.PutString(Directions, QStringLiteral("11111111"));
    prefs.PutString(Lengths, QStringLiteral("1111111111111111"));
    prefs.PutString(WordLetters, kDefaultLetters);
    prefs.PutString(FillLetters, kDefaultLetters);
    prefs.PutBoolean(UseAsFill, false);
    prefs.PutBoolean(OnlyWordLetters, false);
    prefs.PutBoolean(OnlyFillLetters, false);
    prefs.PutString(PrinterSettings, QString());
}

std::vector<bool> readFlags(const QString& text, int count) {
    std::vector<bool> flags(static_cast<std::size_t>(count > 0 ? count : 0), false);
    // Flag k is character k, which may take two UTF-16 units.
    const std::u32string characters = framework::toCodePoints(text);
    for (std::size_t k = 0; k < flags.size() && k < characters.size(); ++k) {
        flags[k] = characters[k] == U'1';
    }
    return flags;
}

QString writeFlags(const std::vector<bool>& flags) {
    QString out;
    out.reserve(static_cast<qsizetype>(flags.size()));
    for (bool f : flags) {
        out += f ? u'1' : u'0';
    }
    return out;
}

std::u32string allowedFillCharacters(const PrefContainer& prefs) {
    std::u32string set;
    for (int i = 0; i < 16; ++i) {
        const std::vector<bool> flags =
            readFlags(prefs.GetString(PrefKeys::charsAllowedKey(i)), 16);
        for (int j = 0; j < 16; ++j) {
            if (flags[static_cast<std::size_t>(j)]) {
                set.push_back(static_cast<char32_t>(16 * i + j));
            }
        }
    }
    return set;
}
