#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writes data to path as one file through the checked writer (framework::replaceFile): every
// write is checked and synced, and an existing file is replaced only once the new one is on
// the disk whole; it is left byte for byte as it was when that fails, and so is a file that
// may not be written. Answers the system's reason when nothing was written; none when written.
std::optional<QString> saveWhole(const QString& path, const QByteArray& data);
