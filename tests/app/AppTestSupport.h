#pragma once

#include "app/App.h"
#include "app/DocumentWindow.h"
#include "app/Menu.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A document window that records what the application asks of it.
class TestDocumentWindow : public DocumentWindow {
public:
    QStringList loads; // "loadAllDB <path>", "loadAll <path>", "OpenList <path>"
    int enablingPasses = 0;
    std::function<void()> onEnable;

    using MenuTarget::addMenuHandler;

    void loadAllDB(const QString& path) override { loads << QStringLiteral("loadAllDB ") + path; }
    void loadAll(const QString& path) override { loads << QStringLiteral("loadAll ") + path; }
    void OpenList(const QString& path) override { loads << QStringLiteral("OpenList ") + path; }
    void enableMenuItems() override {
        ++enablingPasses;
        if (onEnable) {
            onEnable();
        }
    }
};

// A fresh application object per test, with its preferences in a temporary folder, a fixed
// font list and test document windows.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        app_ = std::make_unique<App>();
        app_->setFontSource([this] { return fonts_; });
        app_->setDocumentFactory([this] {
            auto* window = new TestDocumentWindow; // deletes itself when closed
            created_.append(window);
            return window;
        });
        app_->_ApplicationAddMenuHandlers();
    }

    void TearDown() override {
        closeAllWindows();
        app_.reset();
        qputenv("XDG_CONFIG_HOME", oldConfig_);
    }

    static void closeAllWindows() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isWindow() && w->testAttribute(Qt::WA_DeleteOnClose)) {
                w->close();
            }
        }
        flushDeletes();
    }

    static void flushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString prefsPath() const {
        return QDir(config_.path()).filePath(QStringLiteral("Kestrane Prefs"));
    }

    void writePrefs(const QByteArray& text) const {
        QFile f(prefsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QByteArray readPrefs() const {
        QFile f(prefsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TestDocumentWindow* lastCreated() const {
        return created_.isEmpty() ? nullptr : created_.last().data();
    }

    QTemporaryDir config_;
    QByteArray oldConfig_;
    QStringList fonts_{QStringLiteral("Alpha Sans"), QStringLiteral("Beta Serif")};
    std::unique_ptr<App> app_;
    QList<QPointer<TestDocumentWindow>> created_;
};
