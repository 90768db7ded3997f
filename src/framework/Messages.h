#pragma once

#include "framework/UserMessage.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The three ways the program speaks to the user, routed to whoever installed a handler:
// the application in the program, a capture in tests. Without a handler they do nothing.
namespace framework {

using MessageHandler = std::function<void(const QString&)>;
// A message and its informative text (empty: none).
using DetailedMessageHandler = std::function<void(const QString&, const QString&)>;

// A short non-modal notice. Any thread; the handler must not block.
void notice(const QString& text);
// A modal message box. Main thread only.
void alert(const QString& text);
// The same with an informative text under the message, such as the file and the system's
// reason for a failure.
void alert(const QString& text, const QString& informative);
// The system beep.
void beep();
// Says each message in turn, as notice, alert and beep do.
void say(const UserMessage& message);
void say(const UserMessages& messages);

void setNoticeHandler(MessageHandler handler);
// A plain handler is given the message alone.
void setAlertHandler(MessageHandler handler);
void setDetailedAlertHandler(DetailedMessageHandler handler);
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
    // The informative text of each alert, in the same order (empty for none).
    QStringList alertDetails() const;
    int beeps() const;
    // Everything said, in the order it was said (an alert without its informative text).
    UserMessages heard() const;
    void clear();

private:
    struct State;
    std::shared_ptr<State> state_;
    MessageHandler oldNotice_;
    DetailedMessageHandler oldAlert_;
    std::function<void()> oldBeep_;
};

} // namespace framework
