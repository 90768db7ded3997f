#pragma once

#include <QString>

#include <optional>

class PrefContainer;

// The largest grid side, in cells: the size fields take three digits.
inline constexpr int kLargestGridSide = 999;

// The number preferences the preferences dialog steps with its arrows: each key's default
// and the range the arrows keep it in. The one place both are written: SetDefaultPrefs
// stores the defaults, the dialog steps within the ranges, and reading a key holds to them.
struct NumberPreference {
    const QString& key;
    int defaultValue;
    int floor;
    int ceiling;
};

// The rule of a number key (matched as the store matches names); none for any other key.
const NumberPreference* numberPreference(const QString& key);

// The number one step up (direction > 0) or down (direction < 0) from value, or none when the
// step would leave floor..ceiling. A number already outside the range, as a hand-edited
// preferences file may hold, steps back towards it and never further out.
std::optional<int> boundedStep(int value, int direction, int floor, int ceiling);
// The same within the range of a number key. Throws framework::OutOfBoundsException for a key
// without a rule.
std::optional<int> steppedNumber(const QString& key, int value, int direction);

// The stored value of a number key as a window or the dialog reads it: the key's default
// when the text is not a whole number or lies outside the key's range (a hand-edited file),
// else the number. Throws framework::OutOfBoundsException for a key without a rule.
int readNumberPreference(const PrefContainer& prefs, const QString& key);
