#pragma once

#include "framework/Errors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Mac OS resource forks, as copies from a Mac keep them beside a file on other file systems.
namespace ResourceFork {

// Far beyond any document's fork (the format's data area ends within 16 MiB).
inline constexpr qint64 kMaxForkBytes = qint64{64} << 20;

// The resource fork kept beside the file at path; the first place that holds one wins: the
// AppleDouble sidecar "._name" (its resource-fork entry), the netatalk sidecar
// ".AppleDouble/name", a raw "name.rsrc". Nothing when none does; an empty fork counts as
// none. A sidecar cut short gives what it holds, which then fails to parse.
std::optional<QByteArray> find(const QString& path);

// A fork whose header or map points outside its bytes, or lists more than they can hold.
class Damaged : public framework::IOException {
public:
    using framework::IOException::IOException;
};

// The resources of one fork, found by type and id. Reads the header and the map at once and
// checks every offset and length in them, so a map that parses never leads a read outside
// the fork. Does not own the bytes: they must outlive it.
class ResourceMap {
public:
    // Throws Damaged.
    explicit ResourceMap(QByteArrayView fork);

    // How many resources of the type (four characters, e.g. "STR ") the map lists.
    int count(std::string_view type) const;
    // The data of the first resource of that type and id; nothing when the map lists none.
    std::optional<QByteArrayView> data(std::string_view type, int id) const;

private:
    struct Entry {
        std::uint32_t type;
        int id;
        QByteArrayView data;
    };
    std::vector<Entry> entries_;
};

} // namespace ResourceFork
