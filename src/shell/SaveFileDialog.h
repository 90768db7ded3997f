#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <functional>

// The suffix a file-dialog filter names first, without the dot: "png" for
// "PNG pictures (*.png)"; empty for one that names none, such as "All files (*)".
QString filterSuffix(const QString& filter);

// A dialog asking where to save a file, which knows the name it will be written under before
// it asks about replacing a file. The filter chosen gives its suffix to a name typed without
// one, and the final name (a suffix the writer adds to another one, say) is what the question
// about an existing file is asked of, so nothing is replaced without asking. Qt's own dialog
// on every platform, so that it always asks itself.
class SaveFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // The name the file will be written under, given the one chosen and the filter picked.
    using FinalName = std::function<QString(const QString& chosen, const QString& filter)>;

    // Starts at suggestedPath (a folder and a name), with the first filter picked.
    SaveFileDialog(QWidget* parent, const QString& caption, const QString& suggestedPath,
                   const QStringList& filters, FinalName finalName);

    // The file to write, once the dialog has been accepted.
    QString finalFile() const { return finalFile_; }

public slots:
    void accept() override;

private:
    // Asks whether to replace the existing file at path; the dialog stays open on No.
    bool replaceAllowed(const QString& path);

    FinalName finalName_;
    QString finalFile_;
};
