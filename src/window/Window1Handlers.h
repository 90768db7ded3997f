#pragma once

// How the document window connects its controls to its handlers: the handler observer hears of
// each run and no exception leaves it. Included by the window's own sources only.

#include "Window1.h"

#include "framework/Errors.h"
#include "framework/Messages.h"

#include <exception>
#include <type_traits>

template <class Fn> auto Window1::runHandler(Fn&& handler) -> decltype(handler()) {
    using Result = decltype(handler());
    try {
        return handler();
    } catch (const framework::RuntimeException& e) {
        framework::alert(e.message());
    } catch (const std::exception& e) {
        framework::alert(QString::fromLocal8Bit(e.what()));
    }
    if constexpr (!std::is_void_v<Result>) {
        return Result{};
    }
}

namespace window_detail {
// A handler takes the signal's values or none of them. Decided here rather than inside the
// connection's generic lambda, where clang 14 tests its parameter pack wrongly.
template <class Fn, class... Args> void callWithOrWithout(const Fn& handler, const Args&... args) {
    if constexpr (std::is_invocable_v<const Fn&, const Args&...>) {
        handler(args...);
    } else {
        handler();
    }
}
} // namespace window_detail

template <class Sender, class Signal, class Fn>
void Window1::connectHandler(Sender* sender, Signal signal, Fn handler) {
    connect(sender, signal, this, [this, handler](const auto&... args) {
        if (!alive_) {
            return;
        }
        services_.handlerObserver();
        runHandler([&] { window_detail::callWithOrWithout(handler, args...); });
    });
}
