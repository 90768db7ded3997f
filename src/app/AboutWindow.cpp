/*
 * Keeps at most one About box: instance() holds it in a QPointer that turns null once the box
 * deletes itself on closing, so the next call builds a new one. The constructor lays out a fixed
 * 284 by 281 white box with the logo above the program's name and centres it on the primary
 * screen's free area.
 */
#include "AboutWindow.h"

#include "shell/BundlePictures.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

namespace {
QPointer<AboutWindow> gOpen;
}

AboutWindow* AboutWindow::instance() {
    if (gOpen.isNull()) {
        gOpen = new AboutWindow; // deletes itself when closed
    }
    return gOpen.data();
}

AboutWindow::AboutWindow() : imageWell1_(new QLabel(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString());
    setFixedSize(284, 281);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    imageWell1_->setObjectName(QStringLiteral("ImageWell1"));
    imageWell1_->setPixmap(KTR());
    // An x of 78 centres the 128-wide picture in the 284-wide box, since 78 + 128 + 78 = 284; the
    // name label below uses the same x and width.
    imageWell1_->setGeometry(78, 14, 128, 128);
    imageWell1_->setAlignment(Qt::AlignCenter);

    auto* name = new QLabel(QStringLiteral("Kestrane"), this);
    name->setObjectName(QStringLiteral("StaticText1"));
    name->setGeometry(78, 154, 128, 20);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}
