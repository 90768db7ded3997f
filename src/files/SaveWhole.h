#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writes data to path as one file: an existing file is replaced only once the new one is
// written whole, and is left as it was when that fails. Answers the system's reason when
// nothing was written; none when written.
std::optional<QString> saveWhole(const QString& path, const QByteArray& data);
