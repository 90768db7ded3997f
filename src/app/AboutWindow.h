#pragma once

#include <QWidget>

class QLabel;

// The About box: the logo and the program's name. At most one is open.
class AboutWindow : public QWidget {
    Q_OBJECT
public:
    // The open About box, else a new one (not yet shown).
    static AboutWindow* instance();

    QLabel* ImageWell1() const { return imageWell1_; }

private:
    AboutWindow();

    QLabel* imageWell1_;
};
