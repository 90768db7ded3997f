/*
 * Converts text or one character to the case mode's case; for a character, Mixed returns it
 * unchanged.
 */
#include "PuzzleText.h"

#include "framework/Text.h"
#include "puzzle/WordRules.h"

QString convertCase(const QString& text, CaseMode mode) {
    return toCaseMode(text, mode);
}

char32_t convertCase(char32_t ch, CaseMode mode) {
    switch (mode) {
    case CaseMode::Lower:
        return framework::lowerChar(ch);
    case CaseMode::Upper:
        return framework::upperChar(ch);
    case CaseMode::Mixed:
        break;
    }
    return ch;
}
