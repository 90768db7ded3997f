#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

// The editor of a document's printed instructions: any number of lines. OK accepts, and
// instructions() then holds the text as typed; Cancel, Escape and the close button reject.
class EditInstructionsWindow : public QDialog {
    Q_OBJECT
public:
    explicit EditInstructionsWindow(QWidget* parent = nullptr);

    void init(const QString& instructions);
    // The text as it is now, line ends as carriage returns.
    QString instructions() const;

    QPlainTextEdit* EditField1() const { return EditField1_; }
    QPushButton* OKButton() const { return OKButton_; }
    QPushButton* CancelButton() const { return CancelButton_; }

    void OKButton_Action();
    void CancelButton_Action();

private:
    QPlainTextEdit* EditField1_;
    QPushButton* OKButton_;
    QPushButton* CancelButton_;
};
