#pragma once

#include "framework/UserMessage.h"

#include <ostream>

// How a failed expectation shows a message: "beep", "alert: text" or "notice: text".
inline void PrintTo(const UserMessage& message, std::ostream* os) {
    switch (message.kind) {
    case UserMessage::Kind::Beep:
        *os << "beep";
        return;
    case UserMessage::Kind::Alert:
        *os << "alert: ";
        break;
    case UserMessage::Kind::Notice:
        *os << "notice: ";
        break;
    }
    *os << message.text.toStdString();
}
