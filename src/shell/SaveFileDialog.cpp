/*
 * Runs Qt's own save dialog and takes the default suffix from the selected filter. On accept, a
 * function given by the caller may rename the chosen file. A renamed file that already exists
 * needs the user's yes before the dialog closes. The name written ends up in finalFile_.
 */
#include "SaveFileDialog.h"

#include "MessageBoxes.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

#include <utility>

QString filterSuffix(const QString& filter) {
    // The extension of the first "*.ext" pattern: for "Images (*.png *.jpg)" it captures png.
    static const QRegularExpression firstPattern(QStringLiteral("\\*\\.([^\\s()*?]+)"));
    const QRegularExpressionMatch match = firstPattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

SaveFileDialog::SaveFileDialog(QWidget* parent, const QString& caption,
                               const QString& suggestedPath, const QStringList& filters,
                               FinalName finalName)
    : QFileDialog(parent, caption), finalName_(std::move(finalName)) {
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    if (!filters.isEmpty()) {
        setNameFilters(filters);
    }
    // A filter naming no suffix ("All files") leaves the one before in place.
    const auto takeSuffixOf = [this](const QString& filter) {
        const QString suffix = filterSuffix(filter);
        if (!suffix.isEmpty()) {
            setDefaultSuffix(suffix);
        }
    };
    // With no filters, value(0) gives an empty filter, so no suffix is set.
    takeSuffixOf(filters.value(0));
    connect(this, &QFileDialog::filterSelected, this, takeSuffixOf);
    const QFileInfo suggested(suggestedPath);
    setDirectory(suggested.absolutePath());
    selectFile(suggested.fileName());
}

void SaveFileDialog::accept() {
    finalFile_.clear();
    const QString chosen = selectedFiles().value(0);
    // A folder is opened, not chosen; a name Qt asks about itself is the one written.
    const QString final = chosen.isEmpty() || QFileInfo(chosen).isDir() || !finalName_
                              ? chosen
                              : finalName_(chosen, selectedNameFilter());
    // An unchanged name goes through QFileDialog::accept and its own checks; only a renamed file
    // is checked here.
    if (final == chosen) {
        QFileDialog::accept();
        finalFile_ = chosen;
        return;
    }
    // When the renamed file exists and the user says no, the dialog stays open so another name can
    // be chosen.
    if (QFileInfo::exists(final) && !replaceAllowed(final)) {
        return;
    }
    finalFile_ = final;
    // QDialog::accept closes the dialog without QFileDialog's checks, which look at the chosen
    // name, not the final one.
    QDialog::accept();
}

bool SaveFileDialog::replaceAllowed(const QString& path) {
    QMessageBox box(QMessageBox::Warning, windowTitle(),
                    QStringLiteral("%1 already exists.\nDo you want to replace it?")
                        .arg(QFileInfo(path).fileName()),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setTextFormat(Qt::PlainText);
    // No is the default, so pressing Enter does not replace the file.
    box.setDefaultButton(QMessageBox::No);
    fitToTitle(box);
    standOverItsWindow(box);
    return box.exec() == QMessageBox::Yes;
}
