#pragma once

#include "framework/PluginABI.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The program's side of the plug-in interface: host strings and objects, the loader, the
// resolver a plug-in binds host functions through, and the registry that publishes the
// members of registered classes under "ClassName.declaration".
namespace framework {

// The version the host reports to plug-ins.
inline constexpr double kHostVersion = 2024.0;

namespace detail {

void retain(KPString* s) noexcept;
void release(KPString* s) noexcept;
void retain(KPObject* o) noexcept;
void release(KPObject* o) noexcept;

// One counted reference: copying retains, destruction releases.
template <typename T> class CountedRef {
public:
    CountedRef() = default;
    explicit CountedRef(T* adopted) noexcept : p_(adopted) {}
    CountedRef(const CountedRef& other) noexcept : p_(other.p_) { retain(p_); }
    CountedRef& operator=(const CountedRef& other) noexcept {
        retain(other.p_);
        release(std::exchange(p_, other.p_));
        return *this;
    }
    CountedRef(CountedRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    CountedRef& operator=(CountedRef&& other) noexcept {
        if (this != &other) {
            release(std::exchange(p_, std::exchange(other.p_, nullptr)));
        }
        return *this;
    }
    ~CountedRef() { release(p_); }

    T* get() const noexcept { return p_; }

private:
    T* p_ = nullptr;
};

} // namespace detail

// One reference to a host string.
class HostString {
public:
    HostString() = default;
    // Takes over a reference the caller owns (for example a plug-in's result).
    static HostString adopt(KPString* s) noexcept { return HostString(s); }
    static HostString fromQString(const QString& text);

    KPString* get() const noexcept { return ref_.get(); }
    std::u32string_view view() const noexcept;
    QString toQString() const;

    // Host strings alive in the process, whoever holds them.
    static long liveCount() noexcept;

private:
    explicit HostString(KPString* s) noexcept : ref_(s) {}
    detail::CountedRef<KPString> ref_;
};

struct PluginLibrary;

// What the host knows of a registered class.
struct PluginClassInfo {
    std::string name;
    std::uint32_t instanceDataSize = 0;
    std::uint32_t flags = 0;
    std::vector<std::string> interfaces;
    KPDestructorFunction destructor = nullptr;
    std::int32_t pluginVersion = 0;
    std::shared_ptr<PluginLibrary> library; // keeps the code loaded while objects exist
};

// One reference to a plug-in object. The last release runs the class's destructor.
class PluginObject {
public:
    PluginObject() = default;

    // A new object with zeroed instance data and one reference.
    static PluginObject create(std::shared_ptr<const PluginClassInfo> cls);

    KPObject* get() const noexcept { return ref_.get(); }
    explicit operator bool() const noexcept { return ref_.get() != nullptr; }

    static long liveCount() noexcept;

private:
    explicit PluginObject(KPObject* o) noexcept : ref_(o) {}
    detail::CountedRef<KPObject> ref_;
};

enum class PluginLoadStatus {
    Loaded,
    NotAbsolute,     // refused: only absolute paths are loaded
    OpenFailed,      // missing file, not a loadable library, unresolved symbols
    NoEntryFunction, // a library without the plug-in entry function
};

struct PluginLoadResult {
    PluginLoadStatus status = PluginLoadStatus::OpenFailed;
    QString detail; // the system's reason when loading failed
    std::int32_t pluginVersion = 0;
    std::vector<std::string> registeredClasses;
    // What the plug-in asked for while it loaded, in order.
    std::vector<std::string> resolverRequests;
    std::vector<std::string> globalMethodRequests;

    bool ok() const { return status == PluginLoadStatus::Loaded; }
};

class PluginHost {
public:
    struct Options {
        // What the version query answers.
        double reportedVersion = kHostVersion;
        // Resolver names answered with null, to see how a plug-in copes with an older host.
        std::vector<std::string> withheldNames;
    };

    PluginHost();
    explicit PluginHost(Options options);
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;
    ~PluginHost();

    // Loads the library at an absolute path (RTLD_NOW | RTLD_LOCAL) and runs its entry
    // function. Never throws for a bad file.
    PluginLoadResult load(const std::filesystem::path& file);

    // The published entry point, or null.
    KPFunction lookup(std::string_view publishedName) const;
    std::shared_ptr<const PluginClassInfo> classInfo(std::string_view className) const;
    // A new object of a registered public class; empty when there is none.
    PluginObject createObject(std::string_view className) const;

private:
    friend struct LoadContext;
    bool registerClass(const KPClassDefinition& def, const std::shared_ptr<PluginLibrary>& lib,
                       std::int32_t pluginVersion);

    Options options_;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<PluginLibrary>> libraries_;
    std::map<std::string, std::shared_ptr<const PluginClassInfo>, std::less<>> classes_;
    std::map<std::string, KPFunction, std::less<>> entries_;
};

} // namespace framework
