#include "PrefNumbers.h"

#include "PrefContainer.h"
#include "PrefKeys.h"

#include "framework/Errors.h"

#include <array>

namespace {

// The arrows' ceiling: the window's size fields take three digits.
constexpr int kCeiling = 999;

// The letters' least size. The spacing shares it: a cell smaller than its letter would
// draw the letters over one another.
constexpr int kLetterFloor = 8;

// Grid sizes from 1, letter size, spacing and print font sizes from 8, extra lines from 0.
const std::array<NumberPreference, 8>& table() {
    using namespace PrefKeys;
    static const std::array<NumberPreference, 8> rules{{
        {ESBWords, 0, 0, kCeiling},
        {Height, 10, 1, kLargestGridSide},
        {Width, 12, 1, kLargestGridSide},
        {FontSize, 12, kLetterFloor, kCeiling},
        {FontSpacing, 12, kLetterFloor, kCeiling},
        {WordFontSize, 10, kLetterFloor, kCeiling},
        {TitleFontSize, 24, kLetterFloor, kCeiling},
        {InstructionFontSize, 10, kLetterFloor, kCeiling},
    }};
    return rules;
}

} // namespace

const NumberPreference* numberPreference(const QString& key) {
    for (const NumberPreference& rule : table()) {
        if (rule.key.compare(key, Qt::CaseInsensitive) == 0) {
            return &rule;
        }
    }
    return nullptr;
}

std::optional<int> boundedStep(int value, int direction, int floor, int ceiling) {
    if (direction > 0 ? value >= ceiling : value <= floor) {
        return std::nullopt;
    }
    return value + (direction > 0 ? 1 : -1);
}

namespace {

const NumberPreference& ruleOf(const QString& key) {
    const NumberPreference* rule = numberPreference(key);
    if (rule == nullptr) {
        throw framework::OutOfBoundsException(QStringLiteral("No number preference ") + key);
    }
    return *rule;
}

} // namespace

std::optional<int> steppedNumber(const QString& key, int value, int direction) {
    const NumberPreference& rule = ruleOf(key);
    return boundedStep(value, direction, rule.floor, rule.ceiling);
}

int readNumberPreference(const PrefContainer& prefs, const QString& key) {
    const NumberPreference& rule = ruleOf(key);
    bool isNumber = false;
    const int value = prefs.GetString(key).trimmed().toInt(&isNumber, 10);
    if (!isNumber || value < rule.floor || value > rule.ceiling) {
        return rule.defaultValue;
    }
    return value;
}
