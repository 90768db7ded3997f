#pragma once

#include "UpdateCheck.h"

#include <QMainWindow>
#include <QUrl>

#include <functional>

class QLabel;
class QPushButton;

// Opens an address in the user's web browser.
using UrlOpener = std::function<void(const QUrl&)>;
// The desktop's browser (QDesktopServices).
UrlOpener desktopUrlOpener();

// The two windows an update check ends in. Each check opens a new one; each closes only by its
// button (no close box) and deletes itself when closed. Neither blocks the program.
class UpdateResultWindow : public QMainWindow {
    Q_OBJECT
protected:
    UpdateResultWindow(const QString& title, bool withMenuBar);
    QWidget* content() const { return content_; }
    static QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& geometry);
    static QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                                   const QRect& geometry);

private:
    QWidget* content_;
};

// "No Update Available": the program is the newest version. Carries the menu bar.
class noUpdateWindow : public UpdateResultWindow {
    Q_OBJECT
public:
    noUpdateWindow();

    QPushButton* DismissButton() const { return dismissButton_; }
    QLabel* Label1() const { return label1_; }

    void DismissButton_Action();

private:
    QPushButton* dismissButton_;
    QLabel* label1_;
};

// "KTR Update Available": a newer version exists; "Go to web site" opens the maker's home page
// and leaves the window open.
class updateWindow : public UpdateResultWindow {
    Q_OBJECT
public:
    updateWindow(const QUrl& homePage, UrlOpener openUrl);

    QLabel* Label1() const { return label1_; }
    QPushButton* BevelButton1() const { return bevelButton1_; }
    QPushButton* BevelButton2() const { return bevelButton2_; }

    void BevelButton1_Action();
    void BevelButton2_Action();

private:
    QUrl homePage_;
    UrlOpener openUrl_;
    QLabel* label1_;
    QPushButton* bevelButton1_;
    QPushButton* bevelButton2_;
};

// What the user sees when a check ends: a new result window, or a notice that the check could
// not be made. `homePage` and `openUrl` serve the update window's "Go to web site".
void showUpdateCheckOutcome(UpdateCheck::Outcome outcome, const QUrl& homePage,
                            const UrlOpener& openUrl);

// The notice of a check that could not be made.
inline constexpr const char* kCouldNotCheckNotice =
    "Could not check for an update. Please try again later.";
// The notice of Check for Update in a copy built without an update server: nothing is asked.
inline constexpr const char* kNoUpdateServerNotice =
    "No update address is set for this copy of Kestrane, so it cannot check for a newer version.";
