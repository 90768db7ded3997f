#include "PuzzleText.h"

#include "framework/Text.h"

QString convertCase(const QString& text, CaseMode mode) {
    switch (mode) {
    case CaseMode::Lower:
        return framework::Lowercase(text);
    case CaseMode::Upper:
        return framework::Uppercase(text);
    case CaseMode::Mixed:
        break;
    }
    return text;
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
