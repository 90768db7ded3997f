// Word-list import and export.

#include "Window1.h"

#include "Controls.h"
#include "framework/Messages.h"
#include "puzzle/SortedList.h"
#include "shell/DialogFolder.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>

namespace {

const QString kSomethingOdd = QStringLiteral("Something odd happened when processing the file.");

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
    try {
        if (!list.read.ok()) {
            framework::notice(kSomethingOdd);
        } else {
            // The worker has sorted the words and made their display list; they are taken as
            // they are unless there were words before or the rules have changed since.
            const bool onlyTheseWords = doc_.fullWordList.GetNumber() == 0;
            if (onlyTheseWords) {
                doc_.fullWordList = std::move(list.full);
            } else {
                for (const QString& word : list.read.words) {
                    doc_.fullWordList.Add(word, QString());
                }
                doc_.fullWordList.CleanAlpha();
            }
            setTitle(QFileInfo(path).fileName());
            if (onlyTheseWords && list.rules == doc_.wordRules()) {
                doc_.wordList = std::move(list.display);
            } else {
                makeDisplayList();
            }
            fillListBox();
            if (!list.read.words.isEmpty()) {
                // A puzzle made before no longer holds the list, as after any added word.
                doc_.puzzleValid = false;
                markContentsChanged();
            }
            menuStateChanged();
        }
    } catch (...) {
        framework::notice(kSomethingOdd);
    }
    if (!listImport_.active()) {
        unshowBusy();
    }
}

QString Window1::chooseWordListFile(const QString& suggestedName) {
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    if (saveChooser_) {
        QString unused;
        return noteDialogChoice(saveChooser_(suggestedName, QStringList(), unused));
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
    dialog->setDirectory(dialogStartFolder(doc_.saveTo));
    dialog->selectFile(suggestedName);
    if (dialog->exec() != QDialog::Accepted || dialog.isNull()) {
        return {};
    }
    return noteDialogChoice(dialog->selectedFiles().value(0));
}
