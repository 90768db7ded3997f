/*
 * Wraps one plug-in tokenizer object. create takes the bound plug-in, makes the object through the
 * host, and calls its Constructor entry point; each method then forwards to one entry point on
 * that object. Every string the plug-in hands back is adopted into a HostString, so it is released
 * once it has been converted to a QString.
 */
#include "StringTokenizer.h"

#include "framework/Plugins.h"

namespace framework {

namespace {

// Takes ownership of the returned string, so the plug-in's copy is released as soon as it is read
// into the QString.
QString adoptToken(KPString* token) {
    return HostString::adopt(token).toQString();
}

} // namespace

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
    // No object is made unless every entry point is bound.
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
    // Constructor runs before the wrapper is returned, so every method meets an object that has
    // been set up.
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
