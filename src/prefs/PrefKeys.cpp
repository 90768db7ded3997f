/*
 * Builds CharsAllowed_ key names and converts between flag strings and flag vectors.
 * allowedFillCharacters combines both, turning sixteen stored blocks of sixteen flags into a set
 * of codes from 0 to 255.
 */
#include "PrefKeys.h"

#include "framework/Text.h"

QString PrefKeys::charsAllowedKey(int i) {
    return CharsAllowedPrefix + QString::number(i);
}

std::vector<bool> readFlags(const QString& text, int count) {
    // A non-positive count gives no flags; flags past the end of the text stay off.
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
                // Block i, flag j is code 16*i+j: "01" under CharsAllowed_4 gives 65.
                set.push_back(static_cast<char32_t>(16 * i + j));
            }
        }
    }
    return set;
}
