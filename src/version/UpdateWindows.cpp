/*
 * Builds what the user sees at the end of an update check. UpdateResultWindow gives both result
 * windows a title-only frame of fixed size around a content widget, and its makeLabel and
 * makeButton helpers place plain black-text controls at absolute rectangles inside that widget.
 * noUpdateWindow and updateWindow add their text and buttons, connect each button to its action
 * and show themselves from their constructors. showUpdateCheckOutcome turns an Outcome into one of
 * these windows, or into a notice when no check could be made. The windows own themselves through
 * WA_DeleteOnClose, so whoever creates one keeps no pointer to it.
 */
#include "UpdateWindows.h"

#include "framework/Messages.h"
#include "shell/Menu.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace {

// Every label and button rectangle below lies inside this area: the furthest right edge is 16 +
// 406 = 422, under 435, and the lowest bottom is 69 + 22 = 91, under 104. A smaller size would
// clip them.
constexpr QSize kContentSize(435, 104);

// Starts from the application font and clears bold, italic and underline, so the result windows
// look plain whatever style that font carries.
QFont plainFont() {
    QFont font = QGuiApplication::font();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    return font;
}

// Takes the palette by value and returns the changed copy; the widget's palette changes only when
// the caller sets the result back, as makeLabel and makeButton do.
QPalette blackText(QPalette palette) {
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    return palette;
}

} // namespace

// The bool that openUrl returns is dropped, because UrlOpener returns nothing.
UrlOpener desktopUrlOpener() {
    return [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

UpdateResultWindow::UpdateResultWindow(const QString& title, bool withMenuBar)
    : content_(new QWidget(this)) {
    // After this flag, close() destroys the window. That is why showUpdateCheckOutcome can create
    // windows with new and forget them.
    setAttribute(Qt::WA_DeleteOnClose);
    // Title only: no close box, no zoom or minimise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    // The menu bar comes before everything else; without an application there is none.
    if (withMenuBar && MenuItems::current() != nullptr) {
        setMenuBar(Menu(this));
    }
    setWindowTitle(title);
    content_->setObjectName(QStringLiteral("content"));
    content_->setFixedSize(kContentSize);
    setCentralWidget(content_);
    // This runs after the menu bar and central widget are in place, so the fixed size is the
    // content plus any menu bar. The window cannot be resized after this.
    setFixedSize(sizeHint());
}

QLabel* UpdateResultWindow::makeLabel(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(geometry);
    label->setFont(plainFont());
    label->setPalette(blackText(label->palette()));
    // Plain text, so the message is never read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text can't be selected or clicked.
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAutoFillBackground(true); // opaque
    return label;
}

QPushButton* UpdateResultWindow::makeButton(QWidget* parent, const QString& name,
                                            const QString& caption, const QRect& geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFont(plainFont());
    button->setPalette(blackText(button->palette()));
    // With no focus, no key can press the button, and with auto-default off Return doesn't either;
    // only a mouse click triggers it.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    return button;
}

noUpdateWindow::noUpdateWindow()
    : UpdateResultWindow(QStringLiteral("No Update Available"), true),
      dismissButton_(makeButton(content(), QStringLiteral("DismissButton"), QStringLiteral("OK"),
                                QRect(355, 69, 60, 22))),
      label1_(makeLabel(content(),
                        QStringLiteral("There are no new updates available. You are running the "
                                       "newest version of KTR."),
                        QRect(15, 14, 400, 43))) {
    // The only way to close this window, since its frame has no close box.
    connect(dismissButton_, &QPushButton::clicked, this, &noUpdateWindow::DismissButton_Action);
    show();
}

void noUpdateWindow::DismissButton_Action() {
    close();
}

// homePage_ is kept for BevelButton2_Action. This window has no menu bar, unlike noUpdateWindow.
updateWindow::updateWindow(const QUrl& homePage, UrlOpener openUrl)
    : UpdateResultWindow(QStringLiteral("KTR Update Available"), false), homePage_(homePage),
      openUrl_(std::move(openUrl)),
      label1_(makeLabel(content(),
                        QStringLiteral("There is a newer version of KTR available. You may "
                                       "download it from the Morrowfen web site."),
                        QRect(16, 9, 406, 47))),
      bevelButton1_(makeButton(content(), QStringLiteral("BevelButton1"), QStringLiteral("Cancel"),
                               QRect(14, 68, 60, 22))),
      bevelButton2_(makeButton(content(), QStringLiteral("BevelButton2"),
                               QStringLiteral("Go to web site"), QRect(297, 69, 124, 22))) {
    connect(bevelButton1_, &QPushButton::clicked, this, &updateWindow::BevelButton1_Action);
    connect(bevelButton2_, &QPushButton::clicked, this, &updateWindow::BevelButton2_Action);
    show();
}

void updateWindow::BevelButton1_Action() {
    close();
}

// Opens the home page but leaves the window open. With an empty opener the button does nothing.
void updateWindow::BevelButton2_Action() {
    if (openUrl_) {
        openUrl_(homePage_);
    }
}

// Each case returns at once. The two windows are created on the heap and delete themselves on
// close, so nothing here keeps them.
void showUpdateCheckOutcome(UpdateCheck::Outcome outcome, const QUrl& homePage,
                            const UrlOpener& openUrl) {
    switch (outcome) {
    case UpdateCheck::Outcome::UpdateAvailable:
        new updateWindow(homePage, openUrl); // deletes itself when closed
        return;
    case UpdateCheck::Outcome::NoUpdate:
        new noUpdateWindow; // deletes itself when closed
        return;
    case UpdateCheck::Outcome::CouldNotCheck:
        // The notice text is a UTF-8 constant from the header.
        framework::notice(QString::fromUtf8(kCouldNotCheckNotice));
        return;
    }
}
