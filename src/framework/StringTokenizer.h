#pragma once

#include "framework/PluginABI.h"
#include "framework/PluginHost.h"
#include "framework/TokenizerEntryPoints.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace framework {

// Owns one StringTokenizerList object: splits a text at every occurrence of a delimiter and
// hands the tokens out one at a time. Every token the plug-in returns is released here.
// One thread at a time.
class StringTokenizer {
public:
    static constexpr std::string_view className = "StringTokenizerList";

    // Through the plug-in bound at start (bindPlugins); empty when the plug-in or one of
    // its entry points is missing.
    static std::optional<StringTokenizer> create(const QString& str, const QString& delim);
    static std::optional<StringTokenizer> create(const PluginHost& host,
                                                 const StringTokenizerEntryPoints& entries,
                                                 const QString& str, const QString& delim);

    // One owner per object: a copy would share the position.
    StringTokenizer(const StringTokenizer&) = delete;
    StringTokenizer& operator=(const StringTokenizer&) = delete;
    StringTokenizer(StringTokenizer&&) noexcept = default;
    StringTokenizer& operator=(StringTokenizer&&) noexcept = default;
    ~StringTokenizer() = default;

    // The next token; empty once exhausted.
    QString NextToken();
    // NextToken as the plug-in's own string, for a caller that reads it without a copy.
    HostString nextHostToken();
    QString GetNext();
    // The token NextToken would return, without moving on.
    QString PeekNext();
    void SkipTokens(int count);
    bool HasNext() const;
    bool HasMoreTokens() const;
    void MoveFirst();

private:
    StringTokenizer(const StringTokenizerEntryPoints& entries, PluginObject object)
        : entries_(entries), object_(std::move(object)) {}

    StringTokenizerEntryPoints entries_;
    PluginObject object_;
};

} // namespace framework
