// The window's document and its file: Save, Save As, reading a document in, and the question
// asked before unsaved changes would be lost.

#include "Window1.h"

#include "files/FileTypes.h"
#include "files/PuzzleDatabase.h"
#include "framework/Messages.h"
#include "framework/QuitRequest.h"
#include "shell/DialogFolder.h"
#include "shell/MessageBoxes.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

const QString kSaveTitle = QStringLiteral("Save your puzzle");
const QString kSavePrompt = QStringLiteral("Enter a filename");
// Why Save is off in the close question.
const QString kCreateToSave =
    QStringLiteral("The puzzle must be created before it can be saved. To keep your work, "
                   "choose Cancel, click Create, then save.");
const QString kCreateAgainToSave = QStringLiteral(
    "The puzzle no longer fits its word list and must be created again before it can be saved. "
    "To keep your work, choose Cancel, click Create, then save.");

// Counts an open dialog of the window for as long as it lives.
class ModalGuard {
public:
    explicit ModalGuard(int& depth) : depth_(depth) { ++depth_; }
    ~ModalGuard() { --depth_; }
    ModalGuard(const ModalGuard&) = delete;
    ModalGuard& operator=(const ModalGuard&) = delete;

private:
    int& depth_;
};

} // namespace

// ---- Reading

LoadReport Window1::takeDocument(LoadedDocument loaded) {
    LoadReport report{!loaded.refused(), loaded.message(), loaded.messageIsModal()};
    // Nothing of a file that cannot be read reaches the window.
    if (loaded.refused()) {
        return report;
    }
    if (loaded.outcome == LoadOutcome::Loaded) {
        noteFolderUsed(loaded.path);
    }
    setTitle(loaded.title);
    setDocument(std::move(loaded.document));
    return report;
}

// ---- Saving

bool Window1::canSave() const {
    return doc_.puzzleValid() && doc_.z && !creating();
}

QString Window1::askForSaveFile() {
    const QString folder = dialogStartFolder(doc_.saveTo);
    const QString suggested = QDir(folder).filePath(FileTypes::suggestedFileName(Title()));
    if (services_.saveFileChooser) {
        return services_.saveFileChooser(kSaveTitle, kSavePrompt, suggested);
    }
    QFileDialog dialog(this, kSaveTitle, folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setLabelText(QFileDialog::FileName, kSavePrompt);
    dialog.setNameFilter(FileTypes::dialogFilter({&FileTypes::NewPuzzle()}));
    dialog.setDefaultSuffix(FileTypes::NewPuzzle().extensions);
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

bool Window1::writeDocument(const QString& path) {
    const PuzzleDatabase::SaveResult result = PuzzleDatabase::write(doc_, path);
    if (!result.saved) {
        // A save cut short by a quit signal is no failure to tell: the program is ending.
        if (!framework::quitRequested()) {
            framework::alert(result.message, result.detail);
        }
        return false;
    }
    noteFolderUsed(path);
    documentChanged(doc_.savedAs(path));
    return true;
}

Window1::SaveOutcome Window1::saveAs() {
    const QString path = askForSaveFile();
    if (path.isEmpty()) {
        return SaveOutcome::Cancelled;
    }
    if (!writeDocument(path)) {
        return SaveOutcome::Failed;
    }
    setTitle(QFileInfo(path).fileName());
    return SaveOutcome::Saved;
}

Window1::SaveOutcome Window1::save() {
    if (doc_.saveTo.isEmpty()) {
        return saveAs();
    }
    return writeDocument(doc_.saveTo) ? SaveOutcome::Saved : SaveOutcome::Failed;
}

bool Window1::FileSaveAs_Action() {
    const ModalGuard open(modalDepth_);
    if (!canSave()) {
        return false;
    }
    return saveAs() == SaveOutcome::Cancelled;
}

bool Window1::FileSave_Action() {
    const ModalGuard open(modalDepth_);
    // Save writes back only into the file this window chose itself.
    if (canSave() && doc_.saved) {
        save();
    }
    return false;
}

// ---- Closing with unsaved changes

SaveAnswer Window1::askCloseQuestion(const QString& text, bool offerSave) {
    if (services_.closeQuestion) {
        return services_.closeQuestion(text, offerSave);
    }
    show();
    raise();
    activateWindow();
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::NoButton, this);
    box.setTextFormat(Qt::PlainText);
    // Each answer has its access key: Alt and the letter, or the letter alone.
    QPushButton* saveButton = box.addButton(QStringLiteral("&Save"), QMessageBox::AcceptRole);
    QPushButton* dontSave =
        box.addButton(QStringLiteral("&Don't Save"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("&Cancel"), QMessageBox::RejectRole);
    // Without a valid puzzle there is nothing the format can hold: create it first. The box
    // says so, and how to keep the work.
    saveButton->setEnabled(offerSave);
    if (!offerSave) {
        box.setInformativeText(doc_.z ? kCreateAgainToSave : kCreateToSave);
    }
    box.setDefaultButton(offerSave ? saveButton : cancel);
    box.setEscapeButton(cancel);
    fitToTitle(box);
    standOverItsWindow(box);
    box.exec();
    if (box.clickedButton() == saveButton) {
        return SaveAnswer::Save;
    }
    return box.clickedButton() == dontSave ? SaveAnswer::DontSave : SaveAnswer::Cancel;
}

bool Window1::askToSaveChanges() {
    if (!doc_.modified()) {
        return true;
    }
    if (modalDepth_ > 0) {
        return false; // its own question or dialog is still open
    }
    const ModalGuard open(modalDepth_);
    const QString text =
        QStringLiteral("Save changes to the document \u201C%1\u201D before closing?").arg(Title());
    const bool offerSave = canSave();
    switch (askCloseQuestion(text, offerSave)) {
    case SaveAnswer::DontSave:
        return true;
    case SaveAnswer::Cancel:
        return false;
    case SaveAnswer::Save:
        break;
    }
    if (!offerSave) {
        return false;
    }
    // A document read from a file is not written back without asking where.
    return (doc_.saved ? save() : saveAs()) == SaveOutcome::Saved;
}

void Window1::closeEvent(QCloseEvent* event) {
    // A question or file dialog of this window answers first, whoever asks it to close; a
    // quit goes on without this window, whose dialog then ends unanswered.
    if (modalDepth_ > 0) {
        event->ignore();
        return;
    }
    DocumentWindow::closeEvent(event);
}
