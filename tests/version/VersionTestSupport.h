#pragma once

#include "version/UpdateWindows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QList>
#include <QNetworkProxy>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

// Top-level windows of one kind that are open now.
template <typename W> QList<W*> openWindows() {
    QList<W*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<W*>(w); window != nullptr && window->isVisible()) {
            found << window;
        }
    }
    return found;
}

inline void closeEveryWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        w->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The servers of these tests are on the loopback interface: no proxy stands between.
class VersionTest : public ::testing::Test {
protected:
    void SetUp() override { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }
    void TearDown() override { closeEveryWindow(); }
};
