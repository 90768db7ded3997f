// The stored preferences written into a document: by the preferences dialog's Apply, in its two
// steps, and by a new window.

#include "document/PreferenceSettings.h"
#include "document/PuzzleDocument.h"
#include "prefs/PreferenceValuesTestSupport.h"

#include <gtest/gtest.h>

namespace {

// What the settings step writes from distinctValues(), over the document given.
void expectSettingsStep(PuzzleDocument& expected, const PreferenceValues& v) {
    // Only dirCheck and CBLength1 are taken from v; every other field is a fixed value, so a
    // change to distinctValues() has to be mirrored here by hand.
    expected.styledMacCreator = QStringLiteral("MSWD");
    expected.styledMacType = QStringLiteral("RTF ");
    expected.plainMacCreator = QStringLiteral("ttxt");
    expected.plainMacType = QStringLiteral("TEXT");
    expected.eSpaceUnderList = 3;
    expected.theFont = QStringLiteral("Letters");
    expected.theFontSize = 23;
    expected.theFontSpacing = 24;
    expected.theWordFont = QStringLiteral("Words");
    expected.theWordFontSize = 32;
    expected.theTitleFont = QStringLiteral("Titles");
    expected.theTitleFontSize = 31;
    expected.theInstructionFont = QStringLiteral("Guide");
    expected.theInstructionFontSize = 33;
    expected.RadioButton1 = true;
    expected.RadioButton2 = false;
    expected.RadioButton3 = false;
    expected.CBDuplicates = false;
    expected.CBShowSolution = true;
    expected.dirCheck = v.Directions;
    expected.CBLength1 = v.Lengths;
}

// Kept apart from expectSettingsStep because these four fields are written only by the second
// step, applyPreferenceLetterSets.
void expectLetterSets(PuzzleDocument& expected) {
    expected.WordLetters = QStringLiteral("abc");
    expected.FillLetters = QStringLiteral("xyz");
    expected.OnlyWordLetters = true;
    expected.OnlyFillLetters = true;
}

} // namespace

TEST(PreferenceSettingsTest, ApplyWritesItsFieldsAndLeavesSizeAndPrintFlagsAlone) {
    PuzzleDocument doc;
    // Fields the steps must leave as they are, except theFontSpacing, which the settings step
    // overwrites with 24.
    doc.EditField3 = QStringLiteral("12");
    doc.EditField4 = QStringLiteral("7");
    doc.CBPrintHeader = false;
    doc.CBPrintWords = false;
    doc.useInstructionsCheckBox = false;
    doc.EditHeader = QStringLiteral("Header");
    doc.theTextColour = Qt::red;
    doc.theFontSpacing = 40;
    // Starting from a copy means any field a step changes beyond the ones listed makes doc ==
    // expected fail.
    PuzzleDocument expected = doc;

    PreferenceValues v = distinctValues();
    v.UseAsFill = false; // Apply's fill box follows "OnlyFillLetters"
    applyPreferenceSettings(doc, v);
    expectSettingsStep(expected, v);
    expected.CBFillUsed = false;
    EXPECT_TRUE(doc == expected) << "the letter sets wait for the second step";

    applyPreferenceLetterSets(doc, v);
    expectLetterSets(expected);
    EXPECT_TRUE(doc == expected);
    // Checked on their own as well: Apply never writes the grid size, unlike a new window.
    EXPECT_EQ(doc.EditField3, QStringLiteral("12"));
    EXPECT_EQ(doc.EditField4, QStringLiteral("7"));
}

TEST(PreferenceSettingsTest, ANewDocumentTakesBothStepsTheSizeAndItsFillBoxFromUseAsFill) {
    // Both values are run, so CBFillUsed is shown to follow UseAsFill while OnlyFillLetters stays
    // the same.
    for (const bool useAsFill : {false, true}) {
        SCOPED_TRACE(useAsFill);
        PreferenceValues v = distinctValues();
        v.UseAsFill = useAsFill; // "OnlyFillLetters" stays on
        PuzzleDocument doc;
        doc.EditHeader = QStringLiteral("Header");
        PuzzleDocument expected = doc;

        applyNewWindowPreferences(doc, v);
        expectSettingsStep(expected, v);
        expectLetterSets(expected);
        // A new window takes its size from the preferences as well, which is 21 by 22 for
        // distinctValues().
        expected.EditField3 = QStringLiteral("21");
        expected.EditField4 = QStringLiteral("22");
        // The inverse of UseAsFill: true gives an unchecked fill box, false a checked one.
        expected.CBFillUsed = !useAsFill;
        // The print boxes are the document's own: PrintWords and PrintInstructions differ.
        EXPECT_TRUE(doc == expected);
    }
}
