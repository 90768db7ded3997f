#pragma once

#include "app/App.h"
#include "files/LoadedDocument.h"
#include "prefs/PrefsTestSupport.h"
#include "shell/DocumentWindow.h"
#include "shell/Menu.h"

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
    explicit TestDocumentWindow(Shell& shell) : DocumentWindow(shell) {}

    QStringList loads; // "loadAllDB <path>", "loadAll <path>", "OpenList <path>"
    QString shownFile; // the file the window says it shows
    LoadReport report; // what its readers answer
    bool visibleWhileRead = false;
    int* shows = nullptr; // counts the times a window is shown, beyond its life
    int enablingPasses = 0;
    std::function<void()> onEnable;
    // The read a database document gets away from the main thread; none: loadAllDB.
    std::function<LoadedDocument()> awayRead;

    using MenuTarget::addMenuHandler;

    LoadReport loadAllDB(const QString& path) override {
        loads << QStringLiteral("loadAllDB ") + path;
        visibleWhileRead = isVisible();
        return report;
    }
    LoadReport loadAll(const QString& path) override {
        loads << QStringLiteral("loadAll ") + path;
        return report;
    }
    std::function<LoadedDocument()> databaseReader(const QString& path) override {
        if (awayRead) {
            loads << QStringLiteral("databaseReader ") + path;
        }
        return awayRead;
    }
    LoadReport takeDocument(LoadedDocument loaded) override {
        loads << QStringLiteral("takeDocument ") + loaded.path;
        return report;
    }
    void OpenList(const QString& path) override { loads << QStringLiteral("OpenList ") + path; }
    QString documentFile() const override { return shownFile; }
    void showEvent(QShowEvent* event) override {
        if (shows != nullptr) {
            ++*shows;
        }
        DocumentWindow::showEvent(event);
    }
    void enableMenuItems() override {
        ++enablingPasses;
        if (onEnable) {
            onEnable();
        }
    }
};

// A fresh application object per test, with its preferences in a temporary folder, a fixed
// font list and test document windows.
class AppTest : public PrefsFolderTest {
protected:
    void SetUp() override {
        PrefsFolderTest::SetUp();
        app_ = std::make_unique<App>();
        app_->setFontSource([this] { return fonts_; });
        app_->setDocumentFactory([this](Shell& shell, PrefContainer&) {
            auto* window = new TestDocumentWindow(shell); // deletes itself when closed
            window->report = readerReport_;
            window->awayRead = awayRead_;
            window->shows = &shows_;
            created_.append(window);
            return window;
        });
        app_->_ApplicationAddMenuHandlers();
    }

    void TearDown() override {
        closeAllWindows();
        app_.reset();
        PrefsFolderTest::TearDown();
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

    QString prefsPath() const { return path(kPrefsFile); }
    void writePrefs(const QByteArray& text) const { writeFile(kPrefsFile, text); }
    QByteArray readPrefs() const { return readFile(kPrefsFile); }

    TestDocumentWindow* lastCreated() const {
        return created_.isEmpty() ? nullptr : created_.last().data();
    }

    const QString kPrefsFile = QStringLiteral("Kestrane Prefs");
    QStringList fonts_{QStringLiteral("Alpha Sans"), QStringLiteral("Beta Serif")};
    std::unique_ptr<App> app_;
    QList<QPointer<TestDocumentWindow>> created_;
    // What the readers of the windows made from now on answer.
    LoadReport readerReport_;
    std::function<LoadedDocument()> awayRead_; // given to the windows made from now on
    int shows_ = 0;                            // times any test window was shown
};
