/*
 * Keeps one process-wide set of handlers, for notices, alerts with detail and beeps, behind a
 * mutex. notice, alert and beep copy the current handler under the lock and call it outside the
 * lock, and do nothing when none is set. say sends each UserMessage to the one of these that its
 * kind names. ScopedMessageCapture swaps in recording handlers while it lives, keeps what they
 * hear in shared state, and puts the earlier handlers back when it goes.
 */
#include "Messages.h"

#include <mutex>

namespace framework {

namespace {

struct Handlers {
    std::mutex mutex;
    MessageHandler notice;
    DetailedMessageHandler alert;
    std::function<void()> beep;
};

// A function-local static is made on first use, and safely across threads, so handlers can be set
// or called from other statics' setup.
Handlers& handlers() {
    static Handlers h;
    return h;
}

// Returns a copy, so the handler runs after the lock is released. A handler that sends a message
// or sets a handler then does not deadlock on the non-recursive mutex.
template <typename T> T current(T Handlers::*member) {
    Handlers& h = handlers();
    std::lock_guard lock(h.mutex);
    return h.*member;
}

// Hands back the handler that was in the slot, so a caller can restore it. A discarded old handler
// is destroyed after the lock is released.
template <typename T> T exchange(T Handlers::*member, T value) {
    Handlers& h = handlers();
    std::lock_guard lock(h.mutex);
    std::swap(h.*member, value);
    return value;
}

} // namespace

void notice(const QString& text) {
    if (auto fn = current(&Handlers::notice)) {
        fn(text);
    }
}

void alert(const QString& text) {
    // An alert without detail passes empty informative text.
    alert(text, QString());
}

void alert(const QString& text, const QString& informative) {
    if (auto fn = current(&Handlers::alert)) {
        fn(text, informative);
    }
}

void beep() {
    if (auto fn = current(&Handlers::beep)) {
        fn();
    }
}

void say(const UserMessage& message) {
    switch (message.kind) {
    case UserMessage::Kind::Beep:
        beep();
        break;
    case UserMessage::Kind::Alert:
        // An alert sent through say carries no informative text.
        alert(message.text);
        break;
    case UserMessage::Kind::Notice:
        notice(message.text);
        break;
    }
}

void say(const UserMessages& messages) {
    for (const UserMessage& message : messages) {
        say(message);
    }
}

void setNoticeHandler(MessageHandler handler) {
    exchange(&Handlers::notice, std::move(handler));
}
// Wraps a text-only handler so that it drops the detail. An empty handler stays empty, so alerts
// are then dropped. This and setDetailedAlertHandler share one slot, and the later call wins.
void setAlertHandler(MessageHandler handler) {
    DetailedMessageHandler detailed;
    if (handler) {
        detailed = [handler = std::move(handler)](const QString& text, const QString&) {
            handler(text);
        };
    }
    exchange(&Handlers::alert, std::move(detailed));
}
void setDetailedAlertHandler(DetailedMessageHandler handler) {
    exchange(&Handlers::alert, std::move(handler));
}
void setBeepHandler(std::function<void()> handler) {
    exchange(&Handlers::beep, std::move(handler));
}

struct ScopedMessageCapture::State {
    mutable std::mutex mutex;
    QStringList notices;
    QStringList alerts;
    QStringList alertDetails;
    int beeps = 0;
    // heard keeps all three kinds in the order they came, and its alerts keep only their text.
    UserMessages heard;
};

ScopedMessageCapture::ScopedMessageCapture() : state_(std::make_shared<State>()) {
    // The handlers hold only a weak pointer. A copy still running on another thread after the
    // capture is gone finds no state and records nothing.
    std::weak_ptr<State> weak = state_;
    oldNotice_ = exchange(&Handlers::notice, MessageHandler([weak](const QString& t) {
        if (auto s = weak.lock()) {
            std::lock_guard lock(s->mutex);
            s->notices << t;
            s->heard.push_back(UserMessage::notice(t));
        }
    }));
    oldAlert_ = exchange(&Handlers::alert,
                         DetailedMessageHandler([weak](const QString& t, const QString& i) {
                             if (auto s = weak.lock()) {
                                 std::lock_guard lock(s->mutex);
                                 s->alerts << t;
                                 s->alertDetails << i;
                                 s->heard.push_back(UserMessage::alert(t));
                             }
                         }));
    oldBeep_ = exchange(&Handlers::beep, std::function<void()>([weak] {
        if (auto s = weak.lock()) {
            std::lock_guard lock(s->mutex);
            ++s->beeps;
            s->heard.push_back(UserMessage::beep());
        }
    }));
}

// Puts back the handlers found at construction. Nested captures must end in the reverse order of
// their start, or an outer one's handlers get restored over an inner one's.
ScopedMessageCapture::~ScopedMessageCapture() {
    exchange(&Handlers::notice, std::move(oldNotice_));
    exchange(&Handlers::alert, std::move(oldAlert_));
    exchange(&Handlers::beep, std::move(oldBeep_));
}

// Each reader copies under the lock, so results can be read while other threads still send
// messages.
QStringList ScopedMessageCapture::notices() const {
    std::lock_guard lock(state_->mutex);
    return state_->notices;
}

QStringList ScopedMessageCapture::alerts() const {
    std::lock_guard lock(state_->mutex);
    return state_->alerts;
}

QStringList ScopedMessageCapture::alertDetails() const {
    std::lock_guard lock(state_->mutex);
    return state_->alertDetails;
}

int ScopedMessageCapture::beeps() const {
    std::lock_guard lock(state_->mutex);
    return state_->beeps;
}

UserMessages ScopedMessageCapture::heard() const {
    std::lock_guard lock(state_->mutex);
    return state_->heard;
}

// Empties what was heard but leaves the recording handlers in place.
void ScopedMessageCapture::clear() {
    std::lock_guard lock(state_->mutex);
    state_->notices.clear();
    state_->alerts.clear();
    state_->alertDetails.clear();
    state_->beeps = 0;
    state_->heard.clear();
}

} // namespace framework
