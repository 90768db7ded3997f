// Word-list import and export.

#include "Window1.h"

#include "Controls.h"
#include "framework/Messages.h"
#include "puzzle/SortedList.h"

#include <QDir>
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
        if (!list.ok()) {
            framework::notice(kSomethingOdd);
        } else {
            // The worker has sorted the words and made their display list; they are taken as
            // they are unless there were words before or the rules have changed since.
            const bool gotWords = list.full.GetNumber() > 0;
            const bool onlyTheseWords = doc_.fullWordList.GetNumber() == 0;
            if (onlyTheseWords) {
                doc_.fullWordList = std::move(list.full);
            } else {
                // Words that sort equal are the same text with no clue: added sorted, they
                // sort as they would in the file's order.
                for (int i = 0; i < list.full.GetNumber(); ++i) {
                    doc_.fullWordList.Add(list.full.GetWord(i), QString());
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
            if (gotWords) {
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
        // The busy state lasts until the rows are in.
        importAwaitsRows_ = ListBox1()->fillingRows();
        if (!importAwaitsRows_) {
            unshowBusy();
        }
    }
}

void Window1::listRowsFilled() {
    if (!importAwaitsRows_) {
        return;
    }
    importAwaitsRows_ = false;
    if (!listImport_.active()) {
        unshowBusy();
    }
}

QString Window1::chooseWordListFile(const QString& suggestedName) {
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    if (saveChooser_) {
        QString unused;
        return saveChooser_(suggestedName, QStringList(), unused);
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
    // The folder the program was started in.
    dialog->setDirectory(QDir::currentPath());
    dialog->selectFile(suggestedName);
    if (dialog->exec() != QDialog::Accepted || dialog.isNull()) {
        return {};
    }
    return dialog->selectedFiles().value(0);
}
