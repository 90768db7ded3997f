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
            // The worker has sorted the words and made their display list; the document takes
            // them as they are unless it held words before or its rules have changed since.
            const DocumentChange change =
                doc_.addImportedWords(std::move(list.full), std::move(list.display), list.rules);
            setTitle(QFileInfo(path).fileName());
            documentChanged(change);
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
