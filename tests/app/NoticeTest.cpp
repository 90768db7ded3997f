#include "AppTestSupport.h"

#include "framework/Messages.h"
#include "shell/MsgWindow.h"
#include "support/Waits.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <thread>

namespace {

QList<MsgWindow*> notices() {
    QList<MsgWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* msg = qobject_cast<MsgWindow*>(w)) {
            found << msg;
        }
    }
    return found;
}

QRect globalRect(const QWidget* widget) {
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

// A dialog like the clue editor: a field across it, focused, and its buttons under it.
struct FieldDialog {
    QDialog dialog;
    QLineEdit* field = new QLineEdit(&dialog);
    QList<QPushButton*> buttons{new QPushButton(QStringLiteral("Back"), &dialog),
                                new QPushButton(QStringLiteral("Next"), &dialog),
                                new QPushButton(QStringLiteral("OK"), &dialog)};

    explicit FieldDialog(const QPoint& at) {
        dialog.setGeometry(QRect(at, QSize(427, 102)));
        field->setGeometry(13, 45, 400, 22);
        for (int i = 0; i < buttons.size(); ++i) {
            buttons.at(i)->setGeometry(13 + 70 * i, 73, 60, 22);
        }
    }
    QList<QRect> inUse() const {
        QList<QRect> rects{globalRect(field)};
        for (const QPushButton* button : buttons) {
            rects << globalRect(button);
        }
        return rects;
    }
};

} // namespace

TEST_F(AppTest, NoticeIsASmallYellowWindowOverTheFrontWindow) {
    app_->Event_Open();
    app_->MenuNew_Action();
    DocumentWindow* document = lastCreated();
    document->setGeometry(200, 150, 640, 480);
    const QString longText = QString(2000, QLatin1Char('x'));
    app_->smyMsg(longText);

    ASSERT_EQ(notices().size(), 1);
    MsgWindow* notice = notices().first();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->size(), QSize(300, 100)); // a long text does not enlarge it
    EXPECT_EQ(notice->windowTitle(), QStringLiteral("Untitled"));
    EXPECT_TRUE(notice->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(notice->palette().color(QPalette::Window), QColor(255, 234, 24));
    EXPECT_EQ(notice->StaticText1()->text(), longText);
    EXPECT_EQ(notice->StaticText1()->geometry(), QRect(10, 10, 280, 80));
    EXPECT_TRUE(notice->StaticText1()->wordWrap());
    EXPECT_EQ(notice->frameGeometry().center(), document->frameGeometry().center());
    EXPECT_TRUE(notice->Timer1()->isActive());
    EXPECT_TRUE(notice->Timer1()->isSingleShot());
    EXPECT_EQ(notice->Timer1()->interval(), 10000);
    // Listed like any other window, under its title, but commands stay with the document.
    EXPECT_EQ(app_->windowList().first(), notice);
    EXPECT_EQ(app_->frontWindow(), document);
    app_->EnableMenuItems();
    EXPECT_EQ(WindowopenWindows(0)->text(), QStringLiteral("Untitled"));
    EXPECT_EQ(WindowopenWindows(1)->text(), QStringLiteral("Untitled 1"));
}

TEST_F(AppTest, NoticeClosesOnAClickOrWhenItsTimeIsUpAndTheMenusFollow) {
    app_->Event_Open();
    app_->smyMsg(QStringLiteral("first"));
    QPointer<MsgWindow> clicked = notices().first();
    QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(150, 50));
    EXPECT_FALSE(clicked->isVisible());
    // The window list no longer shows it, without waiting for another event.
    EXPECT_FALSE(WindowopenWindows(0)->isVisible());
    flushDeletes();
    EXPECT_TRUE(clicked.isNull());

    app_->smyMsg(QStringLiteral(""));
    QPointer<MsgWindow> timed = notices().first();
    EXPECT_TRUE(timed->StaticText1()->text().isEmpty());
    timed->Timer1_Action();
    flushDeletes();
    EXPECT_TRUE(timed.isNull());
}

// Two notices go their own ways: a second one leaves the first in view. Once the user turns to
// another window both hide, still open with their timers running, and a click that closes one
// leaves the other hidden.
TEST_F(AppTest, TwoNoticesAreIndependentAndHideWhenTheUserTurnsAway) {
    app_->Event_Open();
    app_->MenuNew_Action();
    DocumentWindow* one = lastCreated();
    app_->MenuNew_Action();
    DocumentWindow* two = lastCreated();
    two->activateWindow();
    ASSERT_TRUE(waitActive(two));
    app_->smyMsg(QStringLiteral("one"));
    QPointer<MsgWindow> first = notices().first();
    app_->smyMsg(QStringLiteral("two"));
    ASSERT_EQ(notices().size(), 2);
    QPointer<MsgWindow> second = notices().at(notices().at(0) == first ? 1 : 0);
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == two->windowHandle(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());

    one->activateWindow();
    ASSERT_TRUE(waitActive(one));
    EXPECT_FALSE(first->isVisible()); // hidden, still open, its timer still running
    EXPECT_TRUE(first->Timer1()->isActive());
    EXPECT_FALSE(second->isVisible());
    EXPECT_FALSE(app_->windowList().contains(first.data()));

    second->Timer1_Action();
    flushDeletes();
    EXPECT_TRUE(second.isNull());
    EXPECT_FALSE(first.isNull());
    EXPECT_FALSE(first->isVisible()); // it does not come back by itself
}

// A notice is a tool window over the window in front: its transient parent, which the window
// manager keeps it above. It never takes the keyboard: it asks the window system not to give
// it, and a platform that gives it anyway (as the offscreen one does) gets it handed back.
TEST_F(AppTest, ANoticeStandsOverItsWindowAndNeverKeepsTheKeyboard) {
    app_->Event_Open();
    app_->MenuNew_Action();
    DocumentWindow* document = lastCreated();
    document->activateWindow();
    ASSERT_TRUE(waitActive(document));
    QList<QWindow*> focused; // the windows that had the focus, in turn
    const QObject context;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &context,
                     [&focused](QWindow* now) { focused << now; });
    app_->smyMsg(QStringLiteral("Words of length 1 are not allowed in this puzzle."));
    QPointer<MsgWindow> notice = notices().first();

    EXPECT_EQ(notice->windowType(), Qt::Tool);
    EXPECT_TRUE(notice->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(notice->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(notice->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(notice->over(), document);
    EXPECT_EQ(notice->windowHandle()->transientParent(), document->windowHandle());

    ASSERT_TRUE(waitUntil(
        [&] { return !focused.isEmpty() && focused.last() == document->windowHandle(); }));
    EXPECT_EQ(focused, (QList<QWindow*>{notice->windowHandle(), document->windowHandle()}))
        << "the keyboard is handed back";
    QCoreApplication::processEvents();
    EXPECT_TRUE(notice->isVisible()) << "coming back to its own window is no turning away";

    // Placed anew (as the window manager places a window shown before it was ready), the
    // window takes the notice along.
    document->setGeometry(230, 170, 520, 410);
    QCoreApplication::processEvents();
    EXPECT_EQ(notice->frameGeometry().center(), document->frameGeometry().center());
    EXPECT_TRUE(notice->isVisible());
}

// What hides a notice is the user turning to another window: a switch to it, or a click in
// it. A click in the window the notice stands over, or the program bringing forward in the
// same step the window the notice is about, does not: the notice then stands over that one.
TEST_F(AppTest, ANoticeHidesWhenTheUserTurnsToAnotherWindowOnly) {
    app_->Event_Open();
    app_->MenuNew_Action();
    DocumentWindow* older = lastCreated();
    older->setGeometry(100, 100, 400, 300);
    older->activateWindow();
    ASSERT_TRUE(waitActive(older));

    // A notice first, then, in the same step, the window it is about.
    app_->smyMsg(QStringLiteral("The file was created with a newer version"));
    QPointer<MsgWindow> notice = notices().first();
    EXPECT_EQ(notice->over(), older);
    app_->MenuNew_Action();
    DocumentWindow* newer = lastCreated();
    newer->setGeometry(300, 250, 500, 400);
    ASSERT_TRUE(waitActive(newer));
    ASSERT_TRUE(waitUntil([&] { return notice->over() == newer; }));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->frameGeometry().center(), newer->frameGeometry().center());
    EXPECT_EQ(notice->windowHandle()->transientParent(), newer->windowHandle());

    // A click in its own window changes nothing.
    QTest::mouseClick(newer, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(notice->isVisible());

    // A click in another one hides it, at once.
    QTest::mouseClick(older, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(notice->isVisible());
    EXPECT_FALSE(notice.isNull()) << "open until its time is up";

    // A later notice hides when the user switches to another window.
    newer->activateWindow();
    ASSERT_TRUE(waitActive(newer));
    app_->smyMsg(QStringLiteral("You cancelled the creation of puzzle Untitled 2."));
    QPointer<MsgWindow> later;
    for (MsgWindow* each : notices()) {
        if (each != notice) {
            later = each;
        }
    }
    ASSERT_FALSE(later.isNull());
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == newer->windowHandle(); }));
    QCoreApplication::processEvents();
    ASSERT_TRUE(later->isVisible());
    older->activateWindow();
    ASSERT_TRUE(waitActive(older));
    EXPECT_FALSE(later->isVisible());
}

// A notice over a dialog leaves its focused field and its buttons in view, and a notice over a
// window half off the screen is seen whole.
TEST_F(AppTest, ANoticeStandsOnTheScreenClearOfTheDialogsControls) {
    app_->Event_Open();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QPoint& at : {screen.center() - QPoint(200, 50), screen.topLeft(),
                             QPoint(screen.right() - 150, screen.center().y())}) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        FieldDialog editor(at);
        editor.dialog.show();
        editor.field->setFocus();
        ASSERT_TRUE(waitActive(&editor.dialog));
        const MyMsg notice(QStringLiteral("A clue may have at most 4096 characters."),
                           &editor.dialog);
        const QRect placed = notice.window()->frameGeometry();
        EXPECT_TRUE(notice.window()->isVisible());
        EXPECT_TRUE(screen.contains(placed));
        for (const QRect& control : editor.inUse()) {
            EXPECT_FALSE(placed.intersects(control));
        }
        // Moved, the dialog takes it along, clear of its controls still.
        editor.dialog.move(editor.dialog.pos() + QPoint(-40, 30));
        QCoreApplication::processEvents();
        const QRect moved = notice.window()->frameGeometry();
        EXPECT_TRUE(screen.contains(moved));
        for (const QRect& control : editor.inUse()) {
            EXPECT_FALSE(moved.intersects(control));
        }
        notice.window()->close();
        flushDeletes();
    }
}

// A notice about a window held back under a dialog waits with it: unseen, its time does not
// run, and it comes with its window once the dialog has gone.
TEST_F(AppTest, ANoticeForAWindowHeldBackUnderADialogCountsFromWhenItShows) {
    app_->Event_Open();
    app_->MenuNew_Action();
    DocumentWindow* document = lastCreated();
    QDialog preferences;
    preferences.setModal(true);
    preferences.show();
    ASSERT_TRUE(waitActive(&preferences));

    const MyMsg heldNotice(QStringLiteral("The file was created with a newer version"), document);
    const QPointer<MsgWindow> notice = heldNotice.window();
    QCoreApplication::processEvents();
    EXPECT_FALSE(notice->isVisible());
    EXPECT_FALSE(notice->Timer1()->isActive()) << "unseen, its time does not run";

    preferences.hide();
    document->activateWindow();
    ASSERT_TRUE(waitActive(document));
    ASSERT_TRUE(waitUntil([&] { return notice && notice->isVisible(); }));
    EXPECT_TRUE(notice->Timer1()->isActive());
    EXPECT_GT(notice->Timer1()->remainingTime(), 0);
    EXPECT_EQ(notice->over(), document);
    EXPECT_EQ(notice->windowHandle()->transientParent(), document->windowHandle());
}

// While the user moves a window, the window manager holds the keyboard: no window has it.
// That, and the window's moves, keep the notice, which goes along.
TEST_F(AppTest, ANoticeIsKeptWhileItsWindowIsMoved) {
    app_->Event_Open();
    app_->MenuNew_Action();
    DocumentWindow* document = lastCreated();
    document->setGeometry(100, 100, 400, 300);
    document->activateWindow();
    ASSERT_TRUE(waitActive(document));
    app_->smyMsg(QStringLiteral("Words of length 1 are not allowed in this puzzle."));
    QPointer<MsgWindow> notice = notices().first();
    ASSERT_TRUE(
        waitUntil([&] { return QGuiApplication::focusWindow() == document->windowHandle(); }));
    QCoreApplication::processEvents();

    emit qApp->focusWindowChanged(nullptr); // the window manager takes the keyboard
    for (int step = 1; step <= 3; ++step) {
        document->move(100 + 20 * step, 100 + 10 * step);
        QCoreApplication::processEvents();
    }
    emit qApp->focusWindowChanged(document->windowHandle()); // and gives it back
    QCoreApplication::processEvents();
    ASSERT_FALSE(notice.isNull());
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->frameGeometry().center(), document->frameGeometry().center());
}

// A window the program brings forward by itself (a document whose reading is done) does not
// hide the notice; the user turning to that window afterwards does.
TEST_F(AppTest, ANoticeIsKeptWhenTheProgramBringsAnotherWindowForward) {
    app_->Event_Open();
    app_->MenuNew_Action();
    DocumentWindow* read = lastCreated();
    app_->MenuNew_Action();
    DocumentWindow* document = lastCreated();
    document->activateWindow();
    ASSERT_TRUE(waitActive(document));
    app_->smyMsg(QStringLiteral("You cancelled the creation of puzzle Untitled 2."));
    QPointer<MsgWindow> notice = notices().first();
    ASSERT_TRUE(
        waitUntil([&] { return QGuiApplication::focusWindow() == document->windowHandle(); }));
    QCoreApplication::processEvents();

    bool raised = false;
    QTimer::singleShot(0, read, [&] { // as a worker's result comes back: no key, no click
        read->raise();
        read->activateWindow();
        raised = true;
    });
    ASSERT_TRUE(waitUntil([&] { return raised; }));
    ASSERT_TRUE(waitActive(read));
    QCoreApplication::processEvents();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->over(), document);

    // Back to its window, then the user's own switch to the other one.
    document->activateWindow();
    ASSERT_TRUE(waitActive(document));
    read->activateWindow();
    ASSERT_TRUE(waitActive(read));
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(AppTest, NoticeFromAnotherThreadIsPostedAndTheCallerGoesOn) {
    app_->Event_Open();
    std::thread worker([] { framework::notice(QStringLiteral("from the worker")); });
    worker.join(); // would never return if the call waited for the main thread
    EXPECT_TRUE(notices().isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(notices().size(), 1);
    EXPECT_EQ(notices().first()->StaticText1()->text(), QStringLiteral("from the worker"));
}

TEST_F(AppTest, NoticeTextIsShownAsWritten) {
    app_->Event_Open();
    framework::notice(QStringLiteral("<b>Words of length 1</b> & more"));
    ASSERT_EQ(notices().size(), 1);
    QLabel* label = notices().first()->StaticText1();
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), QStringLiteral("<b>Words of length 1</b> & more"));
}

TEST_F(AppTest, AMessageBoxOpenedOverANoticeStaysUntilItIsAnswered) {
    app_->Event_Open();
    app_->MenuNew_Action();
    app_->smyMsg(QStringLiteral("the notice in front"));
    QPointer<MsgWindow> notice = notices().first();
    ASSERT_EQ(app_->windowList().first(), notice.data());

    bool shownWhileOpen = false;
    bool outlivedTheNotice = false;
    QTimer::singleShot(0, [&] {
        QPointer<QWidget> box = QApplication::activeModalWidget();
        shownWhileOpen = box && box->isVisible();
        notice->Timer1_Action(); // the notice's time is up while the box waits
        flushDeletes();
        outlivedTheNotice = box && box->isVisible();
        if (box) {
            box->close();
        }
    });
    const QObject guard; // never wait for a box nobody answers
    QTimer::singleShot(hang::kLimitMs, &guard, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    framework::alert(QStringLiteral("A file error ocurred"));

    EXPECT_TRUE(shownWhileOpen);
    EXPECT_TRUE(notice.isNull());
    EXPECT_TRUE(outlivedTheNotice);
}

// A failure's message box carries the file and the system's reason under its message, both
// as plain text: a file's name is never read as markup.
TEST_F(AppTest, AMessageBoxShowsItsInformativeTextUnderTheMessage) {
    app_->Event_Open();
    app_->MenuNew_Action();
    QString text;
    QString informative;
    QList<Qt::TextFormat> formats;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            informative = box->informativeText();
            for (const QLabel* label : box->findChildren<QLabel*>()) {
                if (label->text() == text || label->text() == informative) {
                    formats << label->textFormat();
                }
            }
            box->close();
        }
    });
    const QObject guard; // never wait for a box nobody answers
    QTimer::singleShot(hang::kLimitMs, &guard, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    framework::alert(QStringLiteral("A file error <i>occurred</i>"),
                     QStringLiteral("\"<b>x</b>.RezI\" could not be written: Permission denied"));
    EXPECT_EQ(text, QStringLiteral("A file error <i>occurred</i>"));
    EXPECT_EQ(informative,
              QStringLiteral("\"<b>x</b>.RezI\" could not be written: Permission denied"));
    EXPECT_EQ(formats, (QList<Qt::TextFormat>{Qt::PlainText, Qt::PlainText}));
}
