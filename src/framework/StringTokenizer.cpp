#include "StringTokenizer.h"

#include "framework/Plugins.h"

namespace framework {

namespace {

template <typename F> void bindEntry(F& slot, const PluginHost& host, std::string_view name) {
    slot = reinterpret_cast<F>(host.lookup(name));
}

QString adoptToken(KPString* token) {
    return HostString::adopt(token).toQString();
}

} // namespace

StringTokenizerEntryPoints StringTokenizerEntryPoints::lookUp(const PluginHost& host) {
    StringTokenizerEntryPoints e;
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
    static_assert(std::size(found) == declarations.size());
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < declarations.size(); ++i) {
        if (!found[i]) {
            out.push_back(declarations[i]);
        }
    }
    return out;
}

std::optional<StringTokenizer> StringTokenizer::create(const QString& str, const QString& delim) {
    const auto plugins = programPlugins();
    if (!plugins) {
        return std::nullopt;
    }
    return create(plugins->host, plugins->tokenizer, str, delim);
}

std::optional<StringTokenizer> StringTokenizer::create(const PluginHost& host,
                                                       const StringTokenizerEntryPoints& entries,
                                                       const QString& str, const QString& delim) {
    if (!entries.complete()) {
        return std::nullopt;
    }
    PluginObject object = host.createObject(className);
    if (!object) {
        return std::nullopt;
    }
    // The object keeps its own references to both texts.
    const HostString text = HostString::fromQString(str);
    const HostString delimiter = HostString::fromQString(delim);
    entries.Constructor(object.get(), text.get(), delimiter.get());
    return StringTokenizer(entries, std::move(object));
}

QString StringTokenizer::NextToken() {
    return adoptToken(entries_.NextToken(object_.get()));
}

HostString StringTokenizer::nextHostToken() {
    return HostString::adopt(entries_.NextToken(object_.get()));
}

QString StringTokenizer::GetNext() {
    return adoptToken(entries_.GetNext(object_.get()));
}

QString StringTokenizer::PeekNext() {
    return adoptToken(entries_.PeekNext(object_.get()));
}

void StringTokenizer::SkipTokens(int count) {
    entries_.SkipTokens(object_.get(), count);
}

bool StringTokenizer::HasNext() const {
    return entries_.HasNext(object_.get());
}

bool StringTokenizer::HasMoreTokens() const {
    return entries_.HasMoreTokensGet(object_.get(), 0);
}

void StringTokenizer::MoveFirst() {
    entries_.MoveFirst(object_.get());
}

} // namespace framework
