#pragma once

#include <QString>

#include <utility>
#include <vector>

// Something the program has to tell the user, held as a value: the modules that find it hand
// it up, and the window, printing or export decides when the user sees or hears it (see
// Messages.h for saying it).
struct UserMessage {
    enum class Kind { Beep, Alert, Notice };

    Kind kind = Kind::Beep;
    QString text; // an alert's or a notice's; none for a beep

    static UserMessage beep() { return {Kind::Beep, {}}; }
    static UserMessage alert(QString text) { return {Kind::Alert, std::move(text)}; }
    static UserMessage notice(QString text) { return {Kind::Notice, std::move(text)}; }

    friend bool operator==(const UserMessage&, const UserMessage&) = default;
};

// Messages in the order they were come upon, which is the order they are said in.
using UserMessages = std::vector<UserMessage>;
