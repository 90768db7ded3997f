/*
 * Implements the host side of the plug-in interface: refcounted strings and objects, the text
 * functions offered to plug-ins, the library loader and the class registry. load() opens a
 * library, points the thread-local tLoading at a LoadContext and runs the entry function with
 * resolve(). Through resolve() the plug-in reaches registerClass, which validates the record and
 * publishes its members into entries_ under mutex_. Strings and objects are freed at their last
 * release. The shared_ptr chain from each object to its PluginClassInfo to its PluginLibrary keeps
 * the library loaded while any object of its classes is alive.
 */
#include "PluginHost.h"

#include "framework/Text.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <limits>
#include <new>
#include <stdexcept>

namespace {

// Counters raised in the KPString and HostObject constructors and lowered in their destructors;
// liveCount() reads them.
std::atomic<long> gLiveStrings{0};
std::atomic<long> gLiveObjects{0};

// Positions and lengths cross the interface as 32-bit integers.
constexpr std::size_t kMaxStringLength = std::numeric_limits<std::int32_t>::max() - 1;
// Sanity limits for a class record read from a plug-in.
constexpr std::uint32_t kMaxInstanceDataSize = 1u << 16;
// Both limits are checked by PluginHost::registerClass before anything is published.
constexpr std::uint32_t kMaxMembers = 1024;

} // namespace

// A host string: its count and length, and its code points right after them in the same
// block, so a plug-in's many small results cost one allocation each.
struct KPString {
    // Built only by newString with placement new; refs starts at 1, the reference handed to the
    // caller.
    explicit KPString(std::size_t n) noexcept : size(n) { ++gLiveStrings; }
    ~KPString() { --gLiveStrings; }
    KPString(const KPString&) = delete;
    KPString& operator=(const KPString&) = delete;

    // The code points sit right after the header in the same allocation, at offset
    // sizeof(KPString).
    char32_t* chars() noexcept { return reinterpret_cast<char32_t*>(this + 1); }
    const char32_t* chars() const noexcept { return reinterpret_cast<const char32_t*>(this + 1); }

    std::atomic<std::int32_t> refs{1};
    const std::size_t size;
};
// That offset must suit char32_t's alignment, or chars() would point at misaligned storage.
static_assert(sizeof(KPString) % alignof(char32_t) == 0);

namespace framework {

// Owns one dlopen handle. The host's libraries_ list and every PluginClassInfo share it, so
// dlclose runs when the last of them lets go.
struct PluginLibrary {
    explicit PluginLibrary(void* h) : handle(h) {}
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;
    ~PluginLibrary() { dlclose(handle); }
    void* handle;
};

namespace {

// Derives from KPObject, so a KPObject* given to retainObject or releaseObject must come from
// PluginObject::create for the static_cast to be valid.
struct HostObject : KPObject {
    explicit HostObject(std::shared_ptr<const PluginClassInfo> c)
        : KPObject{nullptr}, cls(std::move(c)),
          data(std::make_unique<std::byte[]>(cls->instanceDataSize)) {
        // Plug-ins see the storage only through instanceData; data owns it and frees it with the
        // object.
        instanceData = data.get();
        ++gLiveObjects;
    }
    ~HostObject() { --gLiveObjects; }
    HostObject(const HostObject&) = delete;
    HostObject& operator=(const HostObject&) = delete;

    std::atomic<std::int32_t> refs{1};
    std::shared_ptr<const PluginClassInfo> cls;
    std::unique_ptr<std::byte[]> data; // value-initialised: zeroed
};

void retainObject(KPObject* o) noexcept {
    if (o != nullptr) {
        static_cast<HostObject*>(o)->refs.fetch_add(1, std::memory_order_relaxed);
    }
}

void releaseObject(KPObject* o) noexcept {
    if (o == nullptr) {
        return;
    }
    auto* h = static_cast<HostObject*>(o);
    // fetch_sub returns the previous count, so 1 means this call dropped the last reference.
    // acq_rel makes other holders' writes visible to the destructor.
    if (h->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        if (h->cls->destructor != nullptr) {
            h->cls->destructor(o);
        }
        // The class info, and with it possibly the library, goes after its destructor ran.
        std::unique_ptr<HostObject> gone(h);
    }
}

// ---- Host strings and the text functions offered to plug-ins ----

KPString* newString(std::u32string_view text) {
    // The interface's empty text is the null pointer, so empty input allocates nothing.
    if (text.empty()) {
        return nullptr;
    }
    if (text.size() > kMaxStringLength) {
        throw std::length_error("text too long for a host string");
    }
    // Header and text share one block, which releaseString frees with the matching ::operator
    // delete.
    void* block = ::operator new(sizeof(KPString) + text.size() * sizeof(char32_t));
    auto* s = new (block) KPString(text.size());
    std::copy(text.begin(), text.end(), s->chars());
    return s;
}

std::u32string_view textOf(const KPString* s) noexcept {
    return s == nullptr ? std::u32string_view() : std::u32string_view(s->chars(), s->size);
}

void retainString(KPString* s) noexcept {
    if (s != nullptr) {
        s->refs.fetch_add(1, std::memory_order_relaxed);
    }
}

void releaseString(KPString* s) noexcept {
    // The destructor is called by hand because the object was placement-constructed in raw memory.
    if (s != nullptr && s->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        s->~KPString();
        ::operator delete(s);
    }
}

std::int32_t hostLen(KPString* s) noexcept {
    return static_cast<std::int32_t>(textOf(s).size());
}

std::int32_t hostInStr(std::int32_t start, KPString* source, KPString* find) noexcept {
    const std::u32string_view src = textOf(source);
    const std::u32string_view f = textOf(find);
    // Converts the 1-based start to a 0-based index, clamping low starts. For example, source
    // "abcabc", find "bc", start 3 gives from 2, a match at index 4, and a result of 5.
    const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    if (f.empty() || from >= src.size()) {
        return 0;
    }
    const std::size_t pos = src.find(f, from);
    return pos == std::u32string_view::npos ? 0 : static_cast<std::int32_t>(pos + 1);
}

// For "hello", start 2 and length 3 give from 1, count 3 and "ell". Length 10 from start 1 returns
// the source itself, and start 9 returns null.
KPString* hostMid3(KPString* source, std::int32_t start, std::int32_t length) noexcept {
    const std::u32string_view src = textOf(source);
    const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    if (from >= src.size() || length == 0) {
        return nullptr;
    }
    // A negative length becomes npos, which substr reads as "to the end".
    const std::size_t count =
        length < 0 ? std::u32string_view::npos : static_cast<std::size_t>(length);
    // The caller still receives its own new reference, as the interface requires of every returned
    // string.
    if (from == 0 && count >= src.size()) {
        // Strings are immutable: the whole text is the same string.
        retainString(source);
        return source;
    }
    return newString(src.substr(from, count));
}

KPString* hostMid2(KPString* source, std::int32_t start) noexcept {
    return hostMid3(source, start, -1);
}

// Casts any function pointer to the generic type; whoever calls it must cast back to the exact
// original type.
template <typename F> KPFunction erased(F f) noexcept {
    return reinterpret_cast<KPFunction>(f);
}

// ---- Loading ----

struct NamedFunction {
    std::string_view name;
    KPFunction function;
};

} // namespace

// What the resolver's functions need while one plug-in's entry function runs.
struct LoadContext {
    PluginHost& host;
    std::shared_ptr<PluginLibrary> library;
    PluginLoadResult& result;

    bool withheld(std::string_view name) const {
        const auto& w = host.options_.withheldNames;
        return std::find(w.begin(), w.end(), name) != w.end();
    }
    double reportedVersion() const { return host.options_.reportedVersion; }
    bool registerClass(const KPClassDefinition& def) {
        // Classes get the version reported so far, so a plug-in that registers before announcing
        // its version leaves them at 0.
        if (!host.registerClass(def, library, result.pluginVersion)) {
            return false;
        }
        result.registeredClasses.emplace_back(def.name);
        return true;
    }
};

namespace {

// Thread-local, so only calls on the loading thread during its entry function see a context. Later
// calls, or calls from other threads, find null: registration is refused, version announcements
// are ignored, requests go unlogged and hostVersion reports kHostVersion.
thread_local LoadContext* tLoading = nullptr;

void registerPluginVersion(std::int32_t version) noexcept {
    if (tLoading != nullptr) {
        tLoading->result.pluginVersion = version;
    }
}

bool registerClass(const KPClassDefinition* def) noexcept {
    // Only a plug-in whose entry function is running may register.
    if (tLoading == nullptr || def == nullptr) {
        return false;
    }
    // The caller is C code behind a noexcept boundary, so an allocation failure during
    // registration turns into false.
    try {
        return tLoading->registerClass(*def);
    } catch (const std::exception&) {
        return false;
    }
}

double hostVersion() noexcept {
    return tLoading != nullptr ? tLoading->reportedVersion() : framework::kHostVersion;
}

const NamedFunction kGlobalMethods[] = {
    {KP_DECL_LEN, erased(&hostLen)},
    {KP_DECL_INSTR, erased(&hostInStr)},
    {KP_DECL_MID3, erased(&hostMid3)},
    {KP_DECL_MID2, erased(&hostMid2)},
};

// A linear scan with exact, case-sensitive matching.
KPFunction lookupIn(const auto& table, std::string_view name) noexcept {
    for (const NamedFunction& f : table) {
        if (f.name == name) {
            return f.function;
        }
    }
    return nullptr;
}

// Notes what the loading plug-in asked for; false only when memory ran out.
bool record(std::vector<std::string>& log, const char* name) noexcept {
    try {
        log.emplace_back(name);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

KPFunction loadGlobalMethod(const char* module, const char* declaration) noexcept {
    // The request is logged before it is looked up, so unknown declarations appear in
    // globalMethodRequests too.
    if (declaration == nullptr ||
        (tLoading != nullptr && !record(tLoading->result.globalMethodRequests, declaration))) {
        return nullptr;
    }
    // Only the built-in methods are offered; any named module gets null.
    if (module != nullptr && *module != '\0') {
        return nullptr;
    }
    return lookupIn(kGlobalMethods, declaration);
}

const NamedFunction kResolverFunctions[] = {
    {KP_REGISTER_PLUGIN_VERSION, erased(&registerPluginVersion)},
    {KP_REGISTER_CLASS, erased(&registerClass)},
    {KP_STRING_RETAIN, erased(&retainString)},
    {KP_STRING_RELEASE, erased(&releaseString)},
    {KP_HOST_VERSION, erased(&hostVersion)},
    {KP_LOAD_GLOBAL_METHOD, erased(&loadGlobalMethod)},
    {KP_OLD_LEN, erased(&hostLen)},
    {KP_OLD_INSTR, erased(&hostInStr)},
    {KP_OLD_MID3, erased(&hostMid3)},
    {KP_OLD_MID2, erased(&hostMid2)},
};

KPFunction resolve(const char* name) noexcept {
    if (name == nullptr) {
        return nullptr;
    }
    // The name is logged before the withheld check, so withheld names still show in
    // resolverRequests.
    if (tLoading != nullptr &&
        (!record(tLoading->result.resolverRequests, name) || tLoading->withheld(name))) {
        return nullptr;
    }
    return lookupIn(kResolverFunctions, name);
}

class ScopedLoading {
public:
    // Restores the previous context, not null, so a load started inside another plug-in's entry
    // function hands the outer context back when it ends.
    explicit ScopedLoading(LoadContext& ctx) : previous_(std::exchange(tLoading, &ctx)) {}
    ~ScopedLoading() { tLoading = previous_; }
    ScopedLoading(const ScopedLoading&) = delete;
    ScopedLoading& operator=(const ScopedLoading&) = delete;

private:
    LoadContext* previous_;
};

// Splits on commas and trims spaces only, dropping empty items: " A, B ,,C" gives A, B and C. The
// loop stops once start passes the end, after the last item.
std::vector<std::string> splitInterfaces(const char* list) {
    std::vector<std::string> out;
    if (list == nullptr) {
        return out;
    }
    const std::string_view all(list);
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(',', start);
        if (end == std::string_view::npos) {
            end = all.size();
        }
        std::string_view name = all.substr(start, end - start);
        while (!name.empty() && name.front() == ' ') {
            name.remove_prefix(1);
        }
        while (!name.empty() && name.back() == ' ') {
            name.remove_suffix(1);
        }
        if (!name.empty()) {
            out.emplace_back(name);
        }
        start = end + 1;
    }
    return out;
}

bool nonEmpty(const char* s) {
    return s != nullptr && *s != '\0';
}

} // namespace

// ---- HostString ----

namespace detail {

void retain(KPString* s) noexcept {
    retainString(s);
}
void release(KPString* s) noexcept {
    releaseString(s);
}
void retain(KPObject* o) noexcept {
    retainObject(o);
}
void release(KPObject* o) noexcept {
    releaseObject(o);
}

} // namespace detail

// An empty QString yields a null HostString, since newString returns null for empty text.
HostString HostString::fromQString(const QString& text) {
    return HostString(newString(toCodePoints(text)));
}

std::u32string_view HostString::view() const noexcept {
    return textOf(get());
}

QString HostString::toQString() const {
    return framework::fromCodePoints(view());
}

long HostString::liveCount() noexcept {
    return gLiveStrings.load();
}

// ---- PluginObject ----

PluginObject PluginObject::create(std::shared_ptr<const PluginClassInfo> cls) {
    if (!cls) {
        return {};
    }
    // The PluginObject adopts the single reference the HostObject starts with.
    return PluginObject(std::make_unique<HostObject>(std::move(cls)).release());
}

long PluginObject::liveCount() noexcept {
    return gLiveObjects.load();
}

// ---- PluginHost ----

PluginHost::PluginHost() : PluginHost(Options{}) {}

PluginHost::PluginHost(Options options) : options_(std::move(options)) {}

PluginHost::~PluginHost() = default;

PluginLoadResult PluginHost::load(const std::filesystem::path& file) {
    PluginLoadResult result;
    if (!file.is_absolute()) {
        result.status = PluginLoadStatus::NotAbsolute;
        result.detail =
            QStringLiteral("not an absolute path: %1").arg(QString::fromStdString(file.string()));
        return result;
    }
    // Clears any stale error so the dlerror read after a failed dlopen describes that failure.
    dlerror();
    // RTLD_NOW makes unresolved symbols fail here rather than at first call; RTLD_LOCAL keeps the
    // plug-in's symbols out of later global lookups.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        result.status = PluginLoadStatus::OpenFailed;
        result.detail = QString::fromLocal8Bit(why != nullptr ? why : "cannot be loaded");
        return result;
    }
    // If the entry function is missing, the early return drops this last reference and the library
    // is closed.
    auto library = std::make_shared<PluginLibrary>(handle);
    const auto entry =
        reinterpret_cast<KPEntryFunction>(dlsym(library->handle, KP_ENTRY_FUNCTION_NAME));
    if (entry == nullptr) {
        result.status = PluginLoadStatus::NoEntryFunction;
        result.detail =
            QStringLiteral("%1 has no function %2")
                .arg(QString::fromStdString(file.string()), QLatin1String(KP_ENTRY_FUNCTION_NAME));
        return result;
    }
    {
        LoadContext ctx{*this, library, result};
        const ScopedLoading loading(ctx);
        entry(&resolve);
    }
    {
        const std::scoped_lock lock(mutex_);
        // The host keeps each loaded library for its own lifetime, even one that registered no
        // class.
        libraries_.push_back(std::move(library));
    }
    // Counts as loaded whatever the entry function registered; failed registrations appear only as
    // absent registeredClasses.
    result.status = PluginLoadStatus::Loaded;
    return result;
}

bool PluginHost::registerClass(const KPClassDefinition& def,
                               const std::shared_ptr<PluginLibrary>& lib,
                               std::int32_t pluginVersion) {
    // Nothing reaches the registry until every check passes, so a rejected record leaves entries_
    // and classes_ unchanged.
    if (def.version != KP_CLASS_RECORD_VERSION || !nonEmpty(def.name) ||
        def.instanceDataSize > kMaxInstanceDataSize || def.methodCount > kMaxMembers ||
        def.propertyCount > kMaxMembers || (def.methodCount > 0 && def.methods == nullptr) ||
        (def.propertyCount > 0 && def.properties == nullptr)) {
        return false;
    }
    const std::string prefix = std::string(def.name) + '.';
    std::map<std::string, KPFunction, std::less<>> published;
    // Fails on a null function or on a name already used by this class, such as two public methods
    // with the same declaration.
    auto publish = [&](std::string name, KPFunction f) {
        return f != nullptr && published.emplace(std::move(name), f).second;
    };
    if (def.destructor != nullptr &&
        !publish(prefix + "__exit", reinterpret_cast<KPFunction>(def.destructor))) {
        return false;
    }
    for (std::uint32_t i = 0; i < def.methodCount; ++i) {
        const KPMethodDefinition& m = def.methods[i];
        // Every method needs a declaration and a function, but only public ones are published.
        if (!nonEmpty(m.declaration) || m.function == nullptr) {
            return false;
        }
        if ((m.flags & KP_FLAG_PUBLIC) != 0 && !publish(prefix + m.declaration, m.function)) {
            return false;
        }
    }
    for (std::uint32_t i = 0; i < def.propertyCount; ++i) {
        const KPPropertyDefinition& p = def.properties[i];
        // Non-public properties are still validated: each needs a name and at least a getter or a
        // setter.
        if (!nonEmpty(p.name) || (p.getter == nullptr && p.setter == nullptr)) {
            return false;
        }
        if ((p.flags & KP_FLAG_PUBLIC) == 0) {
            continue;
        }
        const std::string base = prefix + p.name;
        if ((p.getter != nullptr && !publish(base + ".Get", p.getter)) ||
            (p.setter != nullptr && !publish(base + ".Set", p.setter))) {
            return false;
        }
    }

    auto info = std::make_shared<PluginClassInfo>();
    info->name = def.name;
    info->instanceDataSize = def.instanceDataSize;
    info->flags = def.flags;
    info->interfaces = splitInterfaces(def.interfaces);
    info->destructor = def.destructor;
    info->pluginVersion = pluginVersion;
    info->library = lib;

    const std::scoped_lock lock(mutex_);
    // The duplicate checks and the merge share one lock, so of two concurrent registrations with
    // clashing names only one can succeed.
    if (classes_.contains(info->name)) {
        return false;
    }
    for (const auto& [name, f] : published) {
        if (entries_.contains(name)) {
            return false;
        }
    }
    // No name clashes at this point, so merge moves every entry.
    entries_.merge(published);
    std::string name = info->name;
    classes_.emplace(std::move(name), std::move(info));
    return true;
}

KPFunction PluginHost::lookup(std::string_view publishedName) const {
    const std::scoped_lock lock(mutex_);
    const auto it = entries_.find(publishedName);
    return it == entries_.end() ? nullptr : it->second;
}

std::shared_ptr<const PluginClassInfo> PluginHost::classInfo(std::string_view className) const {
    const std::scoped_lock lock(mutex_);
    const auto it = classes_.find(className);
    return it == classes_.end() ? nullptr : it->second;
}

PluginObject PluginHost::createObject(std::string_view className) const {
    auto cls = classInfo(className);
    // classInfo also returns non-public classes; this is where they are refused.
    if (!cls || (cls->flags & KP_FLAG_PUBLIC) == 0) {
        return {};
    }
    return PluginObject::create(std::move(cls));
}

} // namespace framework
