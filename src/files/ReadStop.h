#pragma once

#include <exception>
#include <functional>
#include <stop_token>
#include <utility>

// A document read that was asked to stop ends at its next step by throwing this. It says
// nothing about the file: the read's result is not wanted.
class ReadStopped : public std::exception {
public:
    const char* what() const noexcept override { return "The read was stopped"; }
};

// How a document read is asked to stop. A reader takes a step between its tables, every few
// thousand rows and between the stages of its work; a stop asked for ends the read there.
// pace, when given, runs at every step first: tests slow a read down with it.
class ReadStop {
public:
    ReadStop() = default; // never asked to stop
    explicit ReadStop(std::stop_token token, std::function<void()> pace = {})
        : token_(std::move(token)), pace_(std::move(pace)) {}

    // Throws ReadStopped once a stop has been asked for.
    void step() const {
        if (pace_) {
            pace_();
        }
        if (token_.stop_requested()) {
            throw ReadStopped();
        }
    }
    bool requested() const { return token_.stop_requested(); }
    const std::stop_token& token() const { return token_; }

    // Rows between two steps of a reader that reads many.
    static constexpr int kRowsPerStep = 4096;

private:
    std::stop_token token_;
    std::function<void()> pace_;
};
