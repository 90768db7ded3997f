// The allowed-characters sheet: its four values in and out, line ends kept out of the sets,
// "Make Preference" and the ways out.

#include "EditorsTestSupport.h"

#include "editors/EditAllowedChars.h"
#include "framework/Messages.h"
#include "prefs/PrefContainer.h"
#include "prefs/PrefDefaults.h"
#include "prefs/PrefKeys.h"
#include "prefs/PrefsTestSupport.h"
#include "support/KeyboardWalk.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

// gtest calls this PrintTo overload when an EXPECT_EQ on two LetterSets fails, so the message
// shows both letter strings and the two flags as digits; kStart prints as {abc|xyz|10}.
inline void PrintTo(const LetterSets& s, std::ostream* os) {
    *os << '{' << s.WordLetters.toStdString() << '|' << s.FillLetters.toStdString() << '|'
        << s.OnlyWordLetters << s.OnlyFillLetters << '}';
}

namespace {

// How many entries of the store have this name, in any case.
int entriesNamed(const PrefContainer& prefs, const QString& name) {
    // The comparison ignores case, so a second entry whose name differs only in case is still
    // counted and would show up as a duplicate.
    int n = 0;
    for (int i = 0; i < prefs.NumPrefs(); ++i) {
        // Each matching name adds one; a store with no entries gives zero.
        n += prefs.GetNthName(i).compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
    }
    return n;
}

// Every test in this fixture starts with the sheet open on kStart, over a store that already holds
// the default preferences.
class AllowedCharsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The defaults go in before the editor is set up, so the store already holds every key and
        // Make Preference can only replace entries, never add them.
        SetDefaultPrefs(prefs_, QStringLiteral("Alpha Sans"));
        // Setup gets the four values directly; the store is not read for them, since its
        // WordLetters default differs from "abc".
        editor_.Setup(kStart);
        openDialog(editor_);
    }

    // Members are built in declaration order, so kStart and prefs_ both exist before editor_ is
    // constructed from prefs_. The word set is "abc" with Restrict on, and the fill set is "xyz"
    // with the fill box off.
    const LetterSets kStart{QStringLiteral("abc"), QStringLiteral("xyz"), true, false};
    PrefContainer prefs_;
    EditAllowedChars editor_{prefs_};
};

} // namespace

TEST_F(AllowedCharsTest, ShowsTheFourValuesAndHandsThemBackAsEdited) {
    EXPECT_EQ(editor_.windowTitle(), QStringLiteral("Characters")) << "named as its menu item";
    EXPECT_EQ(editor_.EditField1()->toPlainText(), QStringLiteral("abc"));
    EXPECT_EQ(editor_.EditField2()->toPlainText(), QStringLiteral("xyz"));
    EXPECT_TRUE(editor_.CBEACRestrict()->isChecked());
    EXPECT_FALSE(editor_.CBEACFill()->isChecked());
    // Before any edit, value() gives back exactly what Setup was given.
    EXPECT_EQ(editor_.value(), kStart);

    editor_.EditField1()->clear(); // the empty set is a set
    editor_.EditField2()->setFocus();
    editor_.EditField2()->moveCursor(QTextCursor::End);
    // The cursor is at the end, so the typed space and digit follow "xyz" and give "xyz 1"; the
    // space is kept as a member of the set.
    QTest::keyClicks(editor_.EditField2(), QStringLiteral(" 1"));
    editor_.CBEACRestrict()->setChecked(false);
    editor_.CBEACFill()->setChecked(true);
    QTest::mouseClick(editor_.PBEACOK(), Qt::LeftButton);
    EXPECT_TRUE(acceptedAndClosed(editor_));
    EXPECT_EQ(editor_.value(), (LetterSets{QString(), QStringLiteral("xyz 1"), false, true}));
    // The store still holds the default that SetDefaultPrefs wrote, so closing with OK only hands
    // the values back through value().
    EXPECT_EQ(prefs_.GetString(PrefKeys::WordLetters), PrefKeys::kDefaultLetters)
        << "OK leaves the preferences alone";
}

TEST_F(AllowedCharsTest, LineBreaksNeverBecomePartOfASet) {
    // Each area gets the same sequence: Return, then "q", then Enter. Only "q" may reach the set,
    // so "abc" becomes "abcq" and "xyz" becomes "xyzq".
    for (QPlainTextEdit* area : {editor_.EditField1(), editor_.EditField2()}) {
        area->setFocus();
        area->moveCursor(QTextCursor::End);
        QTest::keyClick(area, Qt::Key_Return);
        QTest::keyClicks(area, QStringLiteral("q"));
        QTest::keyClick(area, Qt::Key_Enter);
        // The areas take Return and Enter themselves, so neither key presses OK while the focus is
        // in text.
        EXPECT_TRUE(editor_.isVisible()) << "Return belongs to the text";
    }
    EXPECT_EQ(editor_.value().WordLetters, QStringLiteral("abcq"));
    EXPECT_EQ(editor_.value().FillLetters, QStringLiteral("xyzq"));
    // BackToPrefs writes the current values into the store even though the sheet was never closed.
    editor_.BackToPrefs();
    EXPECT_EQ(prefs_.GetString(PrefKeys::WordLetters), QStringLiteral("abcq"));
}

TEST_F(AllowedCharsTest, MakePreferenceStoresTheFourKeysOnlyAndStaysOpen) {
    // The count is taken after SetDefaultPrefs, so every key Make Preference writes already
    // exists.
    const int before = prefs_.NumPrefs();
    editor_.EditField2()->setPlainText(QStringLiteral("aeiou"));
    editor_.CBEACFill()->setChecked(true);
    // Pressing twice checks that a second store replaces the entries from the first and does not
    // add more.
    for (int press = 0; press < 2; ++press) {
        QTest::mouseClick(editor_.PBEACPrefer(), Qt::LeftButton);
    }
    EXPECT_TRUE(editor_.isVisible());
    EXPECT_EQ(prefs_.NumPrefs(), before) << "each key replaced in place, none added";
    EXPECT_EQ(prefs_.GetString(PrefKeys::WordLetters), QStringLiteral("abc"));
    EXPECT_EQ(prefs_.GetString(PrefKeys::FillLetters), QStringLiteral("aeiou"));
    // Flags are stored as "1" or "0"; Restrict was on from kStart and the fill box was turned on
    // above.
    EXPECT_EQ(prefs_.GetString(PrefKeys::OnlyWordLetters), QStringLiteral("1"));
    EXPECT_EQ(prefs_.GetString(PrefKeys::OnlyFillLetters), QStringLiteral("1"));
    // UseAsFill is a separate key, and Make Preference leaves its default of "0" alone even though
    // the fill box is checked.
    EXPECT_EQ(prefs_.GetString(PrefKeys::UseAsFill), QStringLiteral("0"))
        << "Use for Fill is not Fill with letters used";

    editor_.CBEACRestrict()->setChecked(false);
    // Calling the slot directly has the same effect as clicking the button, so turning Restrict
    // off stores "0".
    editor_.PBEACPrefer_Action();
    EXPECT_EQ(prefs_.GetString(PrefKeys::OnlyWordLetters), QStringLiteral("0"));
    // Only one entry is found, even with case ignored, after three stores.
    EXPECT_EQ(entriesNamed(prefs_, PrefKeys::OnlyWordLetters), 1);
}

TEST_F(AllowedCharsTest, MakePreferenceAppendsKeysTheStoreLacks) {
    // This store has no defaults, so every key has to be appended.
    PrefContainer empty;
    EditAllowedChars editor(empty);
    editor.Setup(kStart);
    // The sheet is never opened here; BackToPrefs still stores.
    editor.BackToPrefs();
    // The four keys are appended in the order listed below, and no other key is added.
    ASSERT_EQ(empty.NumPrefs(), 4);
    const QStringList names = {PrefKeys::WordLetters, PrefKeys::FillLetters,
                               PrefKeys::OnlyWordLetters, PrefKeys::OnlyFillLetters};
    // The flag values follow kStart: Restrict true gives "1" and the fill box false gives "0".
    const QStringList values = {QStringLiteral("abc"), QStringLiteral("xyz"), QStringLiteral("1"),
                                QStringLiteral("0")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(empty.GetNthName(i), names.at(i));
        EXPECT_EQ(empty.GetNthValue(i), values.at(i));
    }
}

TEST_F(AllowedCharsTest, CancelAndTheCloseButtonRejectAfterMakePreference) {
    for (const WayOut way : {WayOut::Cancel, WayOut::CloseButton}) {
        SCOPED_TRACE(static_cast<int>(way));
        // Each way out gets a new empty store, so WordLetters has a value only because Make
        // Preference stored it.
        PrefContainer prefs;
        EditAllowedChars editor(prefs);
        editor.Setup(kStart);
        openDialog(editor);
        editor.PBEACPrefer_Action();
        // There is no Escape case here; that key is tested in
        // EscapeLeavesTheSheetOpenWithItsEdits.
        leaveBy(editor, way, editor.EditField1(), editor.PBEACCancel());
        EXPECT_TRUE(rejectedAndClosed(editor));
        EXPECT_EQ(prefs.GetString(PrefKeys::WordLetters), QStringLiteral("abc"))
            << "what Make Preference stored stays";
    }
}

// Return or Enter presses the button that has the focus, Cancel and Make Preference
// included; on a check box they press the default button, OK.
TEST_F(AllowedCharsTest, ReturnPressesTheFocusedButtonElseOk) {
    enum class Ends { Accepted, Rejected, StaysOpen };
    struct Case {
        // A function, not a widget, because each case builds a new editor and its controls exist
        // only after that.
        QWidget* (*focused)(EditAllowedChars&);
        Ends ends;
    };
    const Case cases[] = {
        {[](EditAllowedChars& e) -> QWidget* { return e.PBEACOK(); }, Ends::Accepted},
        {[](EditAllowedChars& e) -> QWidget* { return e.PBEACCancel(); }, Ends::Rejected},
        {[](EditAllowedChars& e) -> QWidget* { return e.PBEACPrefer(); }, Ends::StaysOpen},
        {[](EditAllowedChars& e) -> QWidget* { return e.CBEACFill(); }, Ends::Accepted},
    };
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        for (const Case& c : cases) {
            PrefContainer prefs;
            EditAllowedChars editor(prefs);
            editor.Setup(kStart);
            openDialog(editor);
            QWidget* focused = c.focused(editor);
            SCOPED_TRACE(::testing::Message() << key << ' ' << focused->objectName().toStdString());
            // "q" is typed into the word area before the key press, so each outcome can show
            // whether the edit was kept.
            editor.EditField1()->moveCursor(QTextCursor::End);
            QTest::keyClicks(editor.EditField1(), QStringLiteral("q"));
            pressOn(focused, key);
            switch (c.ends) {
            case Ends::Accepted:
                EXPECT_TRUE(acceptedAndClosed(editor));
                // An accepted sheet returns the typed "q" through value(), even when the focus was
                // on the fill box.
                EXPECT_EQ(editor.value().WordLetters, QStringLiteral("abcq"));
                break;
            case Ends::Rejected:
                EXPECT_TRUE(rejectedAndClosed(editor));
                break;
            case Ends::StaysOpen:
                EXPECT_TRUE(editor.isVisible());
                // Make Preference leaves the sheet open and has already stored the edited word
                // set.
                EXPECT_EQ(prefs.GetString(PrefKeys::WordLetters), QStringLiteral("abcq"));
                break;
            }
            // The store is empty at the start of each case, so WordLetters is still empty after
            // OK, Cancel or the check box. Only the Make Preference case fills it.
            EXPECT_EQ(prefs.GetString(PrefKeys::WordLetters).isEmpty(), c.ends != Ends::StaysOpen)
                << "only Make Preference stores";
        }
    }
}

// Tab goes down the sheet: each set's box above its area, then the buttons left to right.
TEST_F(AllowedCharsTest, TabFollowsReadingOrder) {
    editor_.activateWindow();
    // Tab moves focus only in an active window, so the walk waits for activation first.
    ASSERT_TRUE(waitActive(&editor_));
    const QList<QWidget*> order{
        editor_.EditField1(),  editor_.CBEACFill(),   editor_.EditField2(),   editor_.PBEACOK(),
        editor_.PBEACCancel(), editor_.PBEACPrefer(), editor_.CBEACRestrict()};
    const ControlNames names;
    // The walk starts on CBEACRestrict, which is last in the order, so after seven presses the
    // focus comes back to it. ControlNames compares names, so a failure lists the controls by
    // name.
    EXPECT_EQ(names.of(tabWalk(editor_.CBEACRestrict(), order.size())), names.of(order));
}

namespace {

// The sheet over a store with a file in a folder of the test's own.
class AllowedCharsFileTest : public PrefsFolderTest {
protected:
    void SetUp() override {
        // The base SetUp runs first so the test's folder exists before the store is given its file
        // name.
        PrefsFolderTest::SetUp();
        prefs_.Init(QStringLiteral("Kestrane Prefs"));
        SetDefaultPrefs(prefs_, QStringLiteral("Alpha Sans"));
        // The editor is a pointer so it can be built after Init and the defaults, and destroyed
        // before the folder goes away.
        editor_ = std::make_unique<EditAllowedChars>(prefs_);
        editor_->Setup({QStringLiteral("abc"), QStringLiteral("xyz"), true, false});
        openDialog(*editor_);
    }
    void TearDown() override {
        // The editor is destroyed before the base TearDown clears the folder.
        editor_.reset();
        PrefsFolderTest::TearDown();
    }

    PrefContainer prefs_;
    std::unique_ptr<EditAllowedChars> editor_;
};

} // namespace

TEST_F(AllowedCharsFileTest, MakePreferenceWritesThePreferencesFileAtOnceAndSaysSo) {
    // The capture starts before the click, so it records the message that the preferences were
    // stored.
    framework::ScopedMessageCapture messages;
    editor_->EditField2()->setPlainText(QStringLiteral("aeiou"));
    QTest::mouseClick(editor_->PBEACPrefer(), Qt::LeftButton);
    EXPECT_EQ(messages.notices(), QStringList{EditAllowedChars::kStoredNotice});
    EXPECT_TRUE(messages.alerts().isEmpty());

    // A second container reads the file from disk, which shows the values were written at once and
    // not only held in memory.
    PrefContainer reread;
    reread.Init(QStringLiteral("Kestrane Prefs"));
    // ASSERT stops the test if the read fails, since the value checks after it would mean nothing.
    ASSERT_EQ(reread.Read(), PrefContainer::ReadOutcome::Read);
    EXPECT_EQ(reread.GetString(PrefKeys::FillLetters), QStringLiteral("aeiou"));
    EXPECT_EQ(reread.GetString(PrefKeys::WordLetters), QStringLiteral("abc"));
    EXPECT_TRUE(editor_->isVisible());
}

TEST_F(AllowedCharsFileTest, AFileThatCannotBeWrittenIsReportedAndTheValuesStayStored) {
    // The file name points into a folder that does not exist, so writing has to fail.
    prefs_.SetPrefFileName(QStringLiteral("no such folder/Kestrane Prefs"));
    framework::ScopedMessageCapture messages;
    editor_->EditField2()->setPlainText(QStringLiteral("aeiou"));
    editor_->PBEACPrefer_Action();
    EXPECT_EQ(messages.alerts(), QStringList{PrefContainer::kNotSaved});
    // value(0) gives an empty string if there is no detail, so the check fails and does not crash.
    EXPECT_TRUE(messages.alertDetails().value(0).contains(QStringLiteral("no such folder")))
        << "names the file";
    EXPECT_TRUE(messages.notices().isEmpty()) << "no word of it being kept";
    // The failed write still leaves the new value in the in-memory store.
    EXPECT_EQ(prefs_.GetString(PrefKeys::FillLetters), QStringLiteral("aeiou"));
    EXPECT_TRUE(editor_->isVisible());
}

// Its Cancel is not the cancel button: Escape, wherever the focus is, neither closes the sheet
// nor loses what was typed.
TEST_F(AllowedCharsTest, EscapeLeavesTheSheetOpenWithItsEdits) {
    editor_.EditField2()->setFocus();
    editor_.EditField2()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor_.EditField2(), QStringLiteral("q"));
    editor_.CBEACFill()->setChecked(true);
    // Escape is sent from the text areas, a check box and two buttons. The sheet has to stay open
    // each time.
    for (QWidget* focused : std::initializer_list<QWidget*>{
             editor_.EditField2(), editor_.EditField1(), editor_.CBEACRestrict(),
             editor_.PBEACCancel(), editor_.PBEACPrefer()}) {
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Escape);
        EXPECT_TRUE(editor_.isVisible()) << focused->objectName().toStdString();
    }
    QTest::mouseClick(editor_.PBEACOK(), Qt::LeftButton);
    EXPECT_TRUE(acceptedAndClosed(editor_));
    // OK at the end returns both the typed "q" and the checked fill box, so none of the Escapes
    // undid an edit.
    EXPECT_EQ(editor_.value(),
              (LetterSets{QStringLiteral("abc"), QStringLiteral("xyzq"), true, true}));
}
