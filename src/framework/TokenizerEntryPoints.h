#pragma once

#include "framework/PluginABI.h"
#include "framework/PluginHost.h"

#include <array>
#include <cstdint>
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

} // namespace framework
