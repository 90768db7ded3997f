/*
 * Builds the single About box with fixed-position labels on a white background, centres it and
 * fills in the version. instance() returns the open box or creates a new one. The box deletes
 * itself on close, and the guarding pointer then empties, so the next call builds another.
 */
#include "AboutWindow.h"

#include "shell/BundlePictures.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>

namespace {

QPointer<AboutWindow> gOpen;

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry,
                  Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    // Starts from the application font with bold, italic and underline turned off; plain text
    // keeps the label from reading markup.
    QFont font = QGuiApplication::font();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

} // namespace

AboutWindow* AboutWindow::instance(const QString& shortVersion) {
    // The caller shows the box. A box already open is returned as it is, with the version text it
    // was made with.
    if (gOpen.isNull()) {
        gOpen = new AboutWindow(shortVersion); // deletes itself when closed
    }
    return gOpen.data();
}

AboutWindow::AboutWindow(const QString& shortVersion)
    : shortVersion_(shortVersion), imageWell1_(new QLabel(this)),
      staticText1_(makeLabel(this, QStringLiteral("StaticText1"), QStringLiteral("Kestrane"),
                             QRect(78, 154, 128, 20), Qt::AlignLeft)),
      version_(makeLabel(this, QStringLiteral("version"), QStringLiteral("Version #"),
                         QRect(32, 183, 220, 19), Qt::AlignHCenter)),
      notice_(makeLabel(this, QStringLiteral("Notice"),
                        QStringLiteral("A word-search puzzle maker for Linux."),
                        QRect(20, 241, 244, 20), Qt::AlignHCenter)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString());
    setFixedSize(284, 281);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    // A missing logo leaves the well empty; the loader tries the file again next time.
    imageWell1_->setObjectName(QStringLiteral("ImageWell1"));
    imageWell1_->setPixmap(KTR());
    imageWell1_->setGeometry(78, 14, 128, 128);
    imageWell1_->setAlignment(Qt::AlignCenter);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres on the primary screen's free area; with no screen, the window keeps its default
        // place.
        move(screen->availableGeometry().center() - rect().center());
    }
    // Replaces the placeholder: a short version of 1.2 shows as "Version : 1.2".
    Event_Open();
}

void AboutWindow::keyPressEvent(QKeyEvent* event) {
    // Escape or the platform's Close shortcut closes it; other keys go on to QWidget.
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Close)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AboutWindow::Event_Open() {
    version_->setText(QStringLiteral("Version : ") + shortVersion_);
}
