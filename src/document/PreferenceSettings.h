#pragma once

class PuzzleDocument;
struct PreferenceValues;

// The stored preferences written into a document, by a new window and by the preferences
// dialog's Apply. The two read the fill box from different keys.

// What a new document takes: Apply's two steps, the grid size, and "Fill with letters used"
// as the inverse of "UseAsFill".
void applyNewWindowPreferences(PuzzleDocument& document, const PreferenceValues& values);

// What Apply writes, in two steps: the window's handlers react to the settings, then the
// letter sets follow, so a word list rebuilt between the two still uses the document's old
// letter rules. The fill box is the inverse of "OnlyFillLetters". Grid size and the three print
// flags are defaults for new documents only and are left alone.
void applyPreferenceSettings(PuzzleDocument& document, const PreferenceValues& values);
void applyPreferenceLetterSets(PuzzleDocument& document, const PreferenceValues& values);
