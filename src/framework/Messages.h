#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The three ways the program speaks to the user, routed to whoever installed a handler:
// the application in the program, a capture in tests. Without a handler they do nothing.
namespace framework {

using MessageHandler = std::function<void(const QString&)>;

// A short non-modal notice. Any thread; the handler must not block.
void notice(const QString& text);
// A modal message box. Main thread only.
void alert(const QString& text);
// The system beep.
void beep();

void setNoticeHandler(MessageHandler handler);
void setAlertHandler(MessageHandler handler);
void setBeepHandler(std::function<void()> handler);

// Test hook: records notices, alerts and beeps while alive, then restores the previous handlers.
class ScopedMessageCapture {
public:
    ScopedMessageCapture();
    ~ScopedMessageCapture();
    ScopedMessageCapture(const ScopedMessageCapture&) = delete;
    ScopedMessageCapture& operator=(const ScopedMessageCapture&) = delete;

    QStringList notices() const;
    QStringList alerts() const;
    int beeps() const;
    void clear();

private:
    struct State;
    std::shared_ptr<State> state_;
    MessageHandler oldNotice_;
    MessageHandler oldAlert_;
    std::function<void()> oldBeep_;
};

} // namespace framework
