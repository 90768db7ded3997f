#pragma once

#include "framework/PluginABI.h"
#include "framework/PluginHost.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace framework {

// The entry points of the plug-in class StringTokenizerList, looked up by the texts the
// host publishes them under. A missing one stays null.
struct StringTokenizerEntryPoints {
    static constexpr std::array<std::string_view, 9> declarations = {
        "StringTokenizerList.__exit",
        "StringTokenizerList.Constructor(str as String,delim as String)",
        "StringTokenizerList.NextToken() as String",
        "StringTokenizerList.SkipTokens(count as Integer)",
        "StringTokenizerList.HasNext() as Boolean",
        "StringTokenizerList.GetNext() as String",
        "StringTokenizerList.MoveFirst()",
        "StringTokenizerList.PeekNext() as String",
        "StringTokenizerList.HasMoreTokens.Get",
    };

    KPDestructorFunction exit = nullptr;
    void (*Constructor)(KPObject*, KPString*, KPString*) = nullptr;
    KPString* (*NextToken)(KPObject*) = nullptr;
    void (*SkipTokens)(KPObject*, std::int32_t) = nullptr;
    bool (*HasNext)(KPObject*) = nullptr;
    KPString* (*GetNext)(KPObject*) = nullptr;
    void (*MoveFirst)(KPObject*) = nullptr;
    KPString* (*PeekNext)(KPObject*) = nullptr;
    bool (*HasMoreTokensGet)(KPObject*, std::intptr_t) = nullptr;

    static StringTokenizerEntryPoints lookUp(const PluginHost& host);
    // The declarations that were not found, in table order.
    std::vector<std::string_view> missing() const;
    bool complete() const { return missing().empty(); }
};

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
