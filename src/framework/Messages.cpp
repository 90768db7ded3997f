#include "Messages.h"

#include <mutex>

namespace framework {

namespace {

struct Handlers {
    std::mutex mutex;
    MessageHandler notice;
    MessageHandler alert;
    std::function<void()> beep;
};

Handlers& handlers() {
    static Handlers h;
    return h;
}

template <typename T> T current(T Handlers::*member) {
    Handlers& h = handlers();
    std::lock_guard lock(h.mutex);
    return h.*member;
}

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
    if (auto fn = current(&Handlers::alert)) {
        fn(text);
    }
}

void beep() {
    if (auto fn = current(&Handlers::beep)) {
        fn();
    }
}

void setNoticeHandler(MessageHandler handler) {
    exchange(&Handlers::notice, std::move(handler));
}
void setAlertHandler(MessageHandler handler) {
    exchange(&Handlers::alert, std::move(handler));
}
void setBeepHandler(std::function<void()> handler) {
    exchange(&Handlers::beep, std::move(handler));
}

struct ScopedMessageCapture::State {
    mutable std::mutex mutex;
    QStringList notices;
    QStringList alerts;
    int beeps = 0;
};

ScopedMessageCapture::ScopedMessageCapture() : state_(std::make_shared<State>()) {
    std::weak_ptr<State> weak = state_;
    oldNotice_ = exchange(&Handlers::notice, MessageHandler([weak](const QString& t) {
        if (auto s = weak.lock()) {
            std::lock_guard lock(s->mutex);
            s->notices << t;
        }
    }));
    oldAlert_ = exchange(&Handlers::alert, MessageHandler([weak](const QString& t) {
        if (auto s = weak.lock()) {
            std::lock_guard lock(s->mutex);
            s->alerts << t;
        }
    }));
    oldBeep_ = exchange(&Handlers::beep, std::function<void()>([weak] {
        if (auto s = weak.lock()) {
            std::lock_guard lock(s->mutex);
            ++s->beeps;
        }
    }));
}

ScopedMessageCapture::~ScopedMessageCapture() {
    exchange(&Handlers::notice, std::move(oldNotice_));
    exchange(&Handlers::alert, std::move(oldAlert_));
    exchange(&Handlers::beep, std::move(oldBeep_));
}

QStringList ScopedMessageCapture::notices() const {
    std::lock_guard lock(state_->mutex);
    return state_->notices;
}

QStringList ScopedMessageCapture::alerts() const {
    std::lock_guard lock(state_->mutex);
    return state_->alerts;
}

int ScopedMessageCapture::beeps() const {
    std::lock_guard lock(state_->mutex);
    return state_->beeps;
}

void ScopedMessageCapture::clear() {
    std::lock_guard lock(state_->mutex);
    state_->notices.clear();
    state_->alerts.clear();
    state_->beeps = 0;
}

} // namespace framework
