#pragma once

#include "DialogValues.h"
#include "PrefsForm.h"
#include "prefs/PreferenceValues.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class PrefContainer;
class QComboBox;
class QLineEdit;

// The preferences dialog: the program's stored default settings on four pages ("Chars",
// "Puzzle", "Print", "File"). It opens loaded from the preferences store and always on the
// "Chars" page. OK stores every value and writes the preferences file; Apply does the same and
// then hands the stored values to the document window it was opened from (applied); Cancel,
// Escape and the close button store nothing. Numbers change only through their arrows, and
// the Up, Down, Page Up and Page Down keys of their fields, which step as the arrows do.
//
// Handlers are private: the dialog is driven through its controls.
class Prefs : public QDialog {
    Q_OBJECT
public:
    // A dialog over this store, offering these fonts in its four font menus, each family
    // once as the Font menu lists it.
    Prefs(PrefContainer& prefs, QStringList installedFonts, QWidget* parent = nullptr);

    // The document window the dialog was opened from. Apply hands it the stored values only
    // while it is still open; once it has closed, Apply does what OK does.
    void setTopPuzzleWindow(QWidget* window) { topPuzzleWindow_ = window; }
    QWidget* topPuzzleWindow() const { return topPuzzleWindow_; }

    // The controls, as the form set them up: tests reach them here.
    const PrefsForm& form() const { return ui_; }

signals:
    // Apply stored these values; the window the dialog was opened from applies them.
    void applied(const PreferenceValues& stored);

protected:
    void showEvent(QShowEvent* event) override;
    // Tab lands on the checked case button.
    bool focusNextPrevChild(bool next) override;

private:
    // ---- Handlers
    void TabPanel1_Open();
    void LittleArrows2_Up();
    void LittleArrows2_Down();
    void LittleArrows3_Up();
    void LittleArrows3_Down();
    void LittleArrows1_Up();
    void LittleArrows1_Down();
    void LittleArrows4_Up();
    void LittleArrows4_Down();
    void LAHFontSize_Up();
    void LAHFontSize_Down();
    void LAListFontSize_Up();
    void LAListFontSize_Down();
    void LAesbList_Up();
    void LAesbList_Down();
    void LAInstructionsFontSize_Up();
    void LAInstructionsFontSize_Down();
    void flipDirs_Action();
    void OKbutton_Action();
    void CancelButton_Action();
    void ApplyPB_Action();
    // Loads every control from the store.
    void Event_Open();

    // Connects the handlers to the form's controls; Ctrl+Tab and its kin turn the pages.
    void connectHandlers();
    // The values as the controls hold them now.
    PreferenceValues value() const;
    // Stores every control and writes the preferences file; a file that cannot be written is
    // reported, and the store keeps the values all the same.
    void setPrefs();
    // Before a page turns by keys: the focus leaves the page that goes.
    void leavePage();
    // A number field with its arrows: one step of the number, shown in its field.
    void stepNumber(SteppedNumber number, int direction);
    QLineEdit* fieldOf(SteppedNumber number) const;
    void showValues(const PreferenceValues& values);
    // Fills a font menu with the installed families and selects the stored one's family, else
    // an extra entry holding the stored name, so storing never loses it.
    void showFont(QComboBox* menu, const QString& name);

    PrefContainer& prefs_;
    QStringList installedFonts_;
    QPointer<QWidget> topPuzzleWindow_;
    bool opened_ = false;
    PrefsForm ui_;
};
