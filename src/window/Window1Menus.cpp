// The document window's menu commands and its share of the menu-enabling pass.

#include "Window1.h"

#include "document/PreferenceSettings.h"
#include "editors/EditAllowedChars.h"
#include "editors/EditCluesWindow.h"
#include "editors/EditInstructionsWindow.h"
#include "editors/EditPhraseWindow.h"
#include "editors/MaskWindow.h"
#include "files/FileTypes.h"
#include "files/PageSetup.h"
#include "files/Printing.h"
#include "files/PuzzleExport.h"
#include "files/WordListFile.h"
#include "framework/Errors.h"
#include "framework/FileIO.h"
#include "framework/Messages.h"
#include "prefs/PrefContainer.h"
#include "prefs/PrefKeys.h"
#include "prefsdialog/Prefs.h"
#include "puzzle/Puzzle.h"
#include "puzzle/SortedList.h"
#include "shell/DialogFolder.h"
#include "shell/FontFamilies.h"
#include "shell/ListBox.h"
#include "shell/Menu.h"
#include "shell/MenuNames.h"
#include "shell/OverrideCursor.h"
#include "shell/SaveFileDialog.h"
#include "shell/Shell.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace {

namespace N = MenuNames;

const QString kNotEnoughMemory =
    QStringLiteral("Not enough memory. Allocate the program more memory before trying this again.");

// Enabled by every pass while a document window is in front. One name a line.
// clang-format off
constexpr std::array kAlwaysEnabled{
    N::FileSaveList,
    N::FilePageSetup,
    N::PrintPuzzle,
    N::PrintSolution,
    N::PrintBoth,
    N::EditMask,
    N::EditPhrase,
    N::EditLocked,
    N::EditInstructions,
    N::EditPrefs,
};
// clang-format on

// Enabled while no run is under way.
constexpr std::array kExports{
    N::FileExportPuzzle,
    N::ExportPuzzleAsText,
    N::ExportPuzzleAsStyledText,
    N::ExportPuzzleAsPicture,
};

MenuItems& menuItems() {
    MenuItems* items = MenuItems::current();
    if (items == nullptr) {
        throw framework::NilObjectException(QStringLiteral("Nil object: no menu bar"));
    }
    return *items;
}

QAction* itemNamed(const QString& name, int index = 0) {
    QAction* item = menuItems().item(name, index);
    if (item == nullptr) {
        throw framework::NilObjectException(QStringLiteral("Nil object: no menu item ") + name);
    }
    return item;
}

void enable(QLatin1StringView name) {
    itemNamed(name)->setEnabled(true);
}

// The state a command reads may have changed since the last pass (a run ended, the document
// was saved): a pass runs before a Ctrl key combination is matched, so shortcuts act on what
// the document is now.
class ShortcutPass : public QObject {
public:
    ShortcutPass(QObject* window, Shell& shell) : QObject(window), shell_(shell) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride &&
            (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier)) {
            if (shell_.frontWindow() == watched) {
                shell_.EnableMenuItems();
            }
        }
        return false;
    }

private:
    Shell& shell_;
};

// The platform's dialogs, with no parent window: application-modal, not sheets.
bool platformPageSetup(QPrinter& printer) {
    QPageSetupDialog dialog(&printer);
    dialog.setWindowModality(Qt::ApplicationModal);
    return dialog.exec() == QDialog::Accepted;
}

bool platformPrint(QPrinter& printer) {
    QPrintDialog dialog(&printer);
    dialog.setWindowModality(Qt::ApplicationModal);
    // Every page of the job is printed: no page range to offer.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}

// A dialog a test replaced, else the platform's.
bool ask(const std::function<bool(QPrinter&)>& replaced, bool (*platform)(QPrinter&),
         QPrinter& printer) {
    return replaced ? replaced(printer) : platform(printer);
}

// An editor of this window: window-modal, gone once closed.
void openEditor(QDialog* editor) {
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->open();
}

// The name offered for an export of the window's document, fitting the folder the dialog
// opens in.
QString exportName(const QString& title, const QString& documentPath, QStringView words,
                   const QString& suffix) {
    return PuzzleExport::suggestedName(title, words, suffix,
                                       framework::longestFileName(dialogStartFolder(documentPath)));
}

} // namespace

void Window1::AddMenuHandlers() {
    addMenuHandler(N::FontFontName, [this](int index) { return FontFontName_Action(index); });
    addMenuHandler(N::FileSaveList, [this] { return FileSaveList_Action(); });
    addMenuHandler(N::FilePageSetup, [this] { return FilePageSetup_Action(); });
    addMenuHandler(N::PrintSolution, [this] { return PrintSolution_Action(); });
    addMenuHandler(N::PrintPuzzle, [this] { return PrintPuzzle_Action(); });
    addMenuHandler(N::PrintBoth, [this] { return PrintBoth_Action(); });
    addMenuHandler(N::EditMask, [this] { return EditMask_Action(); });
    addMenuHandler(N::ExportPuzzleAsText, [this] { return ExportPuzzleAsText_Action(); });
    addMenuHandler(N::ExportPuzzleAsPicture, [this] { return ExportPuzzleAsPicture_Action(); });
    addMenuHandler(N::FileClose, [this] { return FileClose_Action(); });
    addMenuHandler(N::FileSaveAs, [this] { return FileSaveAs_Action(); });
    addMenuHandler(N::FileSave, [this] { return FileSave_Action(); });
    addMenuHandler(N::EditClues, [this] { return EditClues_Action(); });
    addMenuHandler(N::EditPhrase, [this] { return EditPhrase_Action(); });
    addMenuHandler(N::EditLocked, [this] { return EditLocked_Action(); });
    addMenuHandler(N::EditPrefs, [this] { return EditPrefs_Action(); });
    addMenuHandler(N::EditInstructions, [this] { return EditInstructions_Action(); });
    addMenuHandler(N::ExportPuzzleAsStyledText,
                   [this] { return ExportPuzzleAsStyledText_Action(); });
    addMenuHandler(N::EditCharacters, [this] { return EditCharacters_Action(); });

    // Clues follows the list's rows.
    QAbstractItemModel* rows = ui_.ListBox1->model();
    connect(rows, &QAbstractItemModel::rowsInserted, this, [this] { menuStateChanged(); });
    connect(rows, &QAbstractItemModel::rowsRemoved, this, [this] { menuStateChanged(); });
    connect(rows, &QAbstractItemModel::modelReset, this, [this] { menuStateChanged(); });
    installEventFilter(new ShortcutPass(this, shell()));
}

void Window1::menuStateChanged() {
    if (menuPassPending_) {
        return;
    }
    menuPassPending_ = true;
    QTimer::singleShot(0, this, [this] {
        menuPassPending_ = false;
        if (shell().frontWindow() == this) {
            shell().EnableMenuItems();
        }
    });
}

void Window1::Event_EnableMenuItems() {
    // Items start every pass disabled; this only enables.
    for (const QLatin1StringView name : kAlwaysEnabled) {
        enable(name);
    }
    if (ui_.ListBox1->rowCount() > 0) {
        enable(N::EditClues);
    }
    enable(N::FileClose);
    if (exportsAllowed()) {
        for (const QLatin1StringView name : kExports) {
            enable(name);
        }
    }
    // A puzzle that a run is still building is neither saved nor printed.
    if (doc_.puzzleValid() && !creating()) {
        enable(N::FileSaveAs);
        enable(N::FilePrint);
        if (doc_.saved) {
            enable(N::FileSave);
        }
    }
    // A family stored with a foundry tag by an older run still finds its item.
    const QString family = fontFamilyName(doc_.theFont);
    const int fonts = menuItems().groupCount(N::FontFontName);
    for (int i = 0; i < fonts; ++i) {
        QAction* font = itemNamed(N::FontFontName, i);
        font->setEnabled(true);
        font->setChecked(plainMenuText(font) == family);
    }
}

bool Window1::FontFontName_Action(int index) {
    QAction* chosen = itemNamed(N::FontFontName, index);
    const int fonts = menuItems().groupCount(N::FontFontName);
    for (int i = 0; i < fonts; ++i) {
        itemNamed(N::FontFontName, i)->setChecked(false);
    }
    chosen->setChecked(true);
    // During a run the generator draws with the font current when it ends.
    documentChanged(doc_.setFont(plainMenuText(chosen)));
    return false;
}

bool Window1::FileClose_Action() {
    // The close asks about unsaved changes, then stops a run.
    close();
    return false;
}

bool Window1::EditMask_Action() {
    // The editor copies what it needs; a grid it cannot show leaves the document as it was.
    if (const std::optional<QString> why = maskRefusal(doc_)) {
        framework::notice(*why);
        return false;
    }
    try {
        auto editor = std::make_unique<MaskWindow>(this);
        editor->init(maskSetupOf(doc_, Title()));
        editor->setDocumentPath(doc_.saveTo);
        editor->setOKHandler(
            [this](const MaskValue& value) { documentChanged(doc_.setMask(value)); });
        editor.release()->show(); // this window owns it; it deletes itself when closed
    } catch (...) {
        framework::notice(kNotEnoughMemory);
    }
    return false;
}

bool Window1::FileSaveList_Action() {
    // The display list as shown: its order, its case, no clues.
    const QString path = chooseWordListFile(exportName(
        Title(), doc_.saveTo, PuzzleExport::kListWords, PuzzleExport::plainTextFile().suffix));
    if (!path.isEmpty()) {
        reportExport(path, WordListFile::write(path, doc_.wordList));
    }
    return false;
}

bool Window1::FilePageSetup_Action() {
    QPrinter printer(QPrinter::HighResolution);
    PageSetup::applySettings(printer, prefs_.GetString(PrefKeys::PrinterSettings));
    if (ask(services_.pageSetupDialog, platformPageSetup, printer)) {
        prefs_.PutString(PrefKeys::PrinterSettings, PageSetup::settingsString(printer));
    }
    return false;
}

bool Window1::PrintSolution_Action() {
    return printCommand(PrintJob::Solution);
}

bool Window1::PrintPuzzle_Action() {
    return printCommand(PrintJob::Puzzle);
}

bool Window1::PrintBoth_Action() {
    return printCommand(PrintJob::Both);
}

bool Window1::printCommand(PrintJob job) {
    // What the Print submenu's enabling asks, for a shortcut that reaches here all the same.
    if (!doc_.z || !doc_.puzzleValid() || creating()) {
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!PageSetup::applySettings(printer, prefs_.GetString(PrefKeys::PrinterSettings))) {
        if (!ask(services_.pageSetupDialog, platformPageSetup, printer)) {
            return false;
        }
        prefs_.PutString(PrefKeys::PrinterSettings, PageSetup::settingsString(printer));
    }
    if (!ask(services_.printDialog, platformPrint, printer)) {
        return false;
    }
    const QString title = doc_.EditHeader.isEmpty() ? Title() : doc_.EditHeader;
    const PrintResult printed = printDocument(printer, doc_, view_.GSIZE(), title, job);
    framework::say(printed.messages);
    if (!printed.printed) {
        framework::alert(PrintTexts::kCouldNotPrint);
    }
    return false;
}

bool Window1::ExportPuzzleAsText_Action() {
    exportText(PuzzleExport::plainText, PuzzleExport::plainTextFile(),
               {doc_.plainMacType, doc_.plainMacCreator});
    return false;
}

bool Window1::ExportPuzzleAsPicture_Action() {
    if (!exportsAllowed()) {
        return false;
    }
    QStringList filters;
    for (const PuzzleExport::PictureFormat& format : PuzzleExport::pictureFormats()) {
        filters << format.filter();
    }
    QString chosenFilter = filters.value(0);
    const QString path = chooseExportFile(
        exportName(Title(), doc_.saveTo, PuzzleExport::kPuzzleWords, QStringLiteral("png")),
        filters, chosenFilter, [](const QString& chosen, const QString& filter) {
            return PuzzleExport::pictureTarget(chosen, filter).path;
        });
    if (!path.isEmpty()) {
        const PuzzleExport::PictureTarget target = PuzzleExport::pictureTarget(path, chosenFilter);
        reportExport(target.path,
                     PuzzleExport::writePicture(target.path, view_.p(), target.format.format));
    }
    return false;
}

// ---- The option editors. Each works on a copy of its part of the document; what it hands
// back goes to the document's operation for that part, which answers what changed.

bool Window1::EditClues_Action() {
    auto* editor = new EditCluesWindow(this);
    editor->setup(doc_.wordList, ui_.ListBox1->selectedRowNumbers().value(0, -1));
    // A stored clue shows in its word's row at once; the clues reach the document when the
    // editor closes, given to the words as the lists hold them then (an import may have
    // landed meanwhile).
    connect(editor, &EditCluesWindow::clueStored, this,
            [this, editor](int row, const QString& clue) {
                const int shown = doc_.wordList.indexOfKey(editor->wordList().GetWord(row));
                if (shown >= 0) {
                    ui_.ListBox1->setCell(shown, 1, clue);
                }
            });
    connect(editor, &QDialog::accepted, this,
            [this, editor] { documentChanged(doc_.setClues(editor->clueChanges())); });
    openEditor(editor);
    return false;
}

bool Window1::EditPhrase_Action() {
    openPhraseEditor(true);
    return false;
}

bool Window1::EditLocked_Action() {
    openPhraseEditor(false);
    return false;
}

void Window1::openPhraseEditor(bool phrase) {
    auto* editor = new EditPhraseWindow(this);
    editor->init(phrase, phrase ? doc_.phrase() : doc_.locked());
    connect(editor, &QDialog::accepted, this, [this, editor, phrase] {
        const PhraseText edited = editor->value();
        documentChanged(phrase ? doc_.setPhrase(edited) : doc_.setLocked(edited));
    });
    openEditor(editor);
}

bool Window1::EditPrefs_Action() {
    // The dialog edits the stored defaults, not this document; only its Apply reaches here.
    auto* dialog = new Prefs(prefs_, shell().installedFonts(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTopPuzzleWindow(this);
    connect(dialog, &Prefs::applied, this, [this](const PreferenceValues& stored) {
        // The controls then show the new values, with no handler run; the list
        // follows a new case or new lengths, and the puzzle is drawn again.
        documentChanged(doc_.applyPreferences(stored));
    });
    connect(dialog, &QDialog::finished, this, [this] { menuStateChanged(); });
    dialog->show();
    return false;
}

bool Window1::EditInstructions_Action() {
    auto* editor = new EditInstructionsWindow(this);
    editor->init(doc_.theInstructions);
    connect(editor, &QDialog::accepted, this,
            [this, editor] { documentChanged(doc_.setInstructions(editor->instructions())); });
    openEditor(editor);
    return false;
}

bool Window1::ExportPuzzleAsStyledText_Action() {
    DoExportPuzzleAsStyledText();
    return false;
}

void Window1::DoExportPuzzleAsStyledText() {
    exportText(PuzzleExport::styledText, PuzzleExport::styledTextFile(),
               {doc_.styledMacType, doc_.styledMacCreator});
}

void Window1::exportText(QByteArray (*format)(const PuzzleDocument&),
                         const PuzzleExport::TextFileKind& kind,
                         const framework::MacFileCodes& codes) {
    if (!exportsAllowed()) {
        return;
    }
    QString chosenFilter = kind.filter;
    const QString path = chooseExportFile(
        exportName(Title(), doc_.saveTo, PuzzleExport::kPuzzleWords, kind.suffix),
        {kind.filter, FileTypes::dialogFilter({FileTypes::named(QStringLiteral("any"))})},
        chosenFilter, [&kind](const QString& chosen, const QString& /*filter*/) {
            return PuzzleExport::textExportPath(chosen, kind);
        });
    if (!path.isEmpty()) {
        reportExport(path, PuzzleExport::writeTextExport(path, format(doc_), codes));
    }
}

bool Window1::exportsAllowed() const {
    return !runActive() && !creating();
}

QString Window1::chooseExportFile(const QString& suggestedName, const QStringList& filters,
                                  QString& chosenFilter, const ExportName& finalName) {
    const DialogCursor arrow;
    if (services_.exportChooser) {
        const QString chosen = services_.exportChooser(suggestedName, filters, chosenFilter);
        return chosen.isEmpty() ? chosen : finalName(chosen, chosenFilter);
    }
    // Owned by this window, so a window closed while it is up takes it along.
    const QPointer<SaveFileDialog> dialog = new SaveFileDialog(
        this, QString(), QDir(dialogStartFolder(doc_.saveTo)).filePath(suggestedName), filters,
        finalName);
    const auto dispose = qScopeGuard([&dialog] {
        if (dialog) {
            dialog->deleteLater();
        }
    });
    if (dialog->exec() != QDialog::Accepted || dialog.isNull()) {
        return {};
    }
    chosenFilter = dialog->selectedNameFilter();
    return dialog->finalFile();
}

void Window1::reportExport(const QString& path, const QString& failure) {
    if (failure.isEmpty()) {
        noteFolderUsed(path);
    } else {
        framework::alert(failure);
    }
}

bool Window1::EditCharacters_Action() {
    // "Make Preference" writes the preferences itself; OK hands the sets to this document.
    auto* editor = new EditAllowedChars(prefs_, this);
    editor->Setup(doc_.letterSets());
    connect(editor, &QDialog::accepted, this,
            [this, editor] { documentChanged(doc_.setLetterSets(editor->value())); });
    openEditor(editor);
    return false;
}
