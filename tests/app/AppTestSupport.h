#pragma once

#include "app/App.h"
#include "files/DocumentReader.h"
#include "files/LoadedDocument.h"
#include "prefs/PrefsTestSupport.h"
#include "shell/DocumentWindow.h"
#include "shell/Menu.h"
#include "support/Waits.h"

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

    // "<reader> <path>" for a document taken (the reader: "loadAllDB" for a database
    // document, "loadAll" for an older one), "OpenList <path>".
    QStringList loads;
    QString shownFile; // the file the window says it shows
    LoadReport report; // what it answers when it takes a document
    bool visibleWhileRead = false;
    int* shows = nullptr; // counts the times a window is shown, beyond its life
    int enablingPasses = 0;
    std::function<void()> onEnable;

    using MenuTarget::addMenuHandler;

    LoadReport takeDocument(LoadedDocument loaded) override {
        // The test readers name themselves in the title.
        loads << loaded.title + QLatin1Char(' ') + loaded.path;
        visibleWhileRead = isVisible();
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
            window->shows = &shows_;
            created_.append(window);
            return window;
        });
        // Readers that only say who they are, or the test's own read.
        app_->setDocumentReaders([this](DocumentFormat format, const ReadStart&) {
            const QString name = format == DocumentFormat::Database ? QStringLiteral("loadAllDB")
                                                                    : QStringLiteral("loadAll");
            return DocumentReader(
                [name, away = awayRead_](const QString& path, const ReadStop& stop) {
                    LoadedDocument loaded;
                    if (away) {
                        loaded = away(stop);
                    } else {
                        loaded.outcome = LoadOutcome::Loaded;
                    }
                    loaded.path = path;
                    loaded.title = name;
                    return loaded;
                });
        });
        app_->ApplicationAddMenuHandlers();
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

    // Runs the event loop until every document asked for has been read and its window made.
    bool waitForOpens() const {
        return waitUntil([this] { return !app_->opening(); });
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
    // The read of the readers made from now on, run on the worker; none: a whole document.
    std::function<LoadedDocument(const ReadStop& stop)> awayRead_;
    int shows_ = 0; // times any test window was shown
};
