#pragma once

#include <QString>
#include <QWidget>

class QKeyEvent;
class QLabel;

// The About box: the logo, the program's name, its version and a notice line. At most one is
// open; it deletes itself when closed.
class AboutWindow : public QWidget {
    Q_OBJECT
public:
    // The open About box, unchanged; else a new one (not yet shown) for a program of that
    // short version.
    static AboutWindow* instance(const QString& shortVersion);

    QLabel* ImageWell1() const { return imageWell1_; }
    QLabel* StaticText1() const { return staticText1_; }
    QLabel* version() const { return version_; }
    QLabel* Notice() const { return notice_; }

protected:
    // Escape and Ctrl+W close it, as they close any box.
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit AboutWindow(const QString& shortVersion);
    void Event_Open();

    QString shortVersion_;
    QLabel* imageWell1_;
    QLabel* staticText1_;
    QLabel* version_;
    QLabel* notice_;
};
