// Word-list import and export.

#include "Window1.h"

#include "files/FileTypes.h"
#include "files/LoadedDocument.h"
#include "files/PuzzleExport.h"
#include "framework/Messages.h"
#include "puzzle/SortedList.h"
#include "shell/DialogFolder.h"
#include "shell/OverrideCursor.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>

#include <algorithm>

namespace {

const QString kSomethingOdd = QStringLiteral("Something odd happened when processing the file.");

// %1: the file's name; %2: the reader's reason, one sentence.
const QString kNotImported = QStringLiteral("The file \u201C%1\u201D could not be imported. %2");
const QString kNoWords = QStringLiteral("The file \u201C%1\u201D holds no words.");

} // namespace

void Window1::OpenList(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    showBusy();
    // The letter set of this moment decides what a word is.
    listImport_.start(path, doc_.wordRules(), [this](const QString& file, ImportedList& list) {
        applyListImport(file, list);
    });
}

void Window1::applyListImport(const QString& path, ImportedList& list) {
    // What went wrong, for the notice; empty when the words came in.
    QString message;
    try {
        if (!list.ok()) {
            message = kNotImported.arg(OpenTexts::noticeName(path),
                                       WordListFile::problemText(list.problem, list.error));
        } else if (list.full.GetNumber() == 0) {
            // Nothing to add: the document stays as it was, title and all.
            message = kNoWords.arg(OpenTexts::noticeName(path));
        } else {
            // The worker has sorted the words and made their display list; the document takes
            // them as they are unless it held words before or its rules have changed since.
            const DocumentChange change =
                doc_.addImportedWords(std::move(list.full), std::move(list.display), list.rules);
            setTitle(QFileInfo(path).fileName());
            noteFolderUsed(path);
            documentChanged(change);
        }
    } catch (...) {
        message = kNotImported.arg(OpenTexts::noticeName(path), kSomethingOdd);
    }
    if (!listImport_.active()) {
        unshowBusy();
    }
    if (message.isEmpty()) {
        return;
    }
    // A window made for the import that brought nothing is not left behind empty, and the
    // notice stands over the window the user is in; the last window stays, for the notice
    // alone would not keep the program.
    if (!listImport_.active() && holdsNothing() && anotherDocumentWindowShown()) {
        close();
    }
    framework::notice(message);
}

bool Window1::anotherDocumentWindowShown() const {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [this](const QWidget* w) {
        return w != this && w->isVisible() && qobject_cast<const DocumentWindow*>(w) != nullptr;
    });
}

bool Window1::holdsNothing() const {
    return !doc_.modified() && doc_.fullWordList.GetNumber() == 0 && !doc_.z &&
           doc_.saveTo.isEmpty();
}

QString Window1::chooseWordListFile(const QString& suggestedName) {
    const DialogCursor arrow;
    // Text files first: what a list is written as.
    const QStringList filters{PuzzleExport::plainTextFile().filter,
                              FileTypes::dialogFilter({FileTypes::named(QStringLiteral("any"))})};
    if (services_.exportChooser) {
        QString unused;
        return services_.exportChooser(suggestedName, filters, unused);
    }
    // Qt's own dialog: the platform's has no place for the prompt. Owned by this window, so a
    // window closed while it is up takes it along.
    const QPointer<QFileDialog> dialog =
        new QFileDialog(this, QStringLiteral("Save your word list"));
    const auto dispose = qScopeGuard([&dialog] {
        if (dialog) {
            dialog->deleteLater();
        }
    });
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("Enter a filename"));
    dialog->setNameFilters(filters);
    dialog->setDirectory(dialogStartFolder(doc_.saveTo));
    dialog->selectFile(suggestedName);
    if (dialog->exec() != QDialog::Accepted || dialog.isNull()) {
        return {};
    }
    return dialog->selectedFiles().value(0);
}
