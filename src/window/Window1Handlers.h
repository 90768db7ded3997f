#pragma once

// How the document window runs its handlers: no exception leaves one; a failure is shown as a
// modal message. Included by the window's own sources only.

#include "framework/Errors.h"
#include "framework/Messages.h"

#include <QString>

#include <exception>
#include <type_traits>

namespace window_detail {

// Runs a handler; after a failure (shown) answers a value-initialised result.
template <class Fn> auto runHandler(Fn&& handler) -> decltype(handler()) {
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
