/*
 * Fills a StringTokenizerEntryPoints by asking the plug-in host for each declaration text in table
 * order, storing whatever address comes back in the matching pointer field. missing then walks the
 * same table and reports the texts whose pointer is still null. lookUp must run first; missing and
 * complete only read the pointers it filled.
 */
#include "TokenizerEntryPoints.h"

namespace framework {

namespace {

// Casts the looked-up address to the slot's own function-pointer type, so the field's signature
// must match what the declaration text describes.
template <typename F> void bindEntry(F& slot, const PluginHost& host, std::string_view name) {
    slot = reinterpret_cast<F>(host.lookup(name));
}

} // namespace

StringTokenizerEntryPoints StringTokenizerEntryPoints::lookUp(const PluginHost& host) {
    StringTokenizerEntryPoints e;
    // Indexes 0 to 8 must follow the order of declarations, and the found array in missing must
    // follow the same order.
    const auto& d = declarations;
    bindEntry(e.exit, host, d[0]);
    bindEntry(e.Constructor, host, d[1]);
    bindEntry(e.NextToken, host, d[2]);
    bindEntry(e.SkipTokens, host, d[3]);
    bindEntry(e.HasNext, host, d[4]);
    bindEntry(e.GetNext, host, d[5]);
    bindEntry(e.MoveFirst, host, d[6]);
    bindEntry(e.PeekNext, host, d[7]);
    bindEntry(e.HasMoreTokensGet, host, d[8]);
    return e;
}

std::vector<std::string_view> StringTokenizerEntryPoints::missing() const {
    const bool found[] = {
        exit != nullptr,       Constructor != nullptr, NextToken != nullptr,
        SkipTokens != nullptr, HasNext != nullptr,     GetNext != nullptr,
        MoveFirst != nullptr,  PeekNext != nullptr,    HasMoreTokensGet != nullptr,
    };
    // Fails the build if a declaration is added without a matching entry here.
    static_assert(std::size(found) == declarations.size());
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < declarations.size(); ++i) {
        if (!found[i]) {
            out.push_back(declarations[i]);
        }
    }
    return out;
}

} // namespace framework
