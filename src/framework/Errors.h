#pragma once

#include <QString>

#include <stdexcept>
#include <string>

// The failure kinds that handlers catch by kind and answer with their own fixed texts.
namespace framework {

class RuntimeException : public std::runtime_error {
public:
    explicit RuntimeException(const QString& message = {})
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

class NilObjectException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
};

class OutOfBoundsException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
};

class IOException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
};

} // namespace framework

// The program's own error kind, carrying a message.
class myErr : public framework::RuntimeException {
public:
    using framework::RuntimeException::RuntimeException;
};
