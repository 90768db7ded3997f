#include "SaveWhole.h"

#include "framework/FileIO.h"

std::optional<QString> saveWhole(const QString& path, const QByteArray& data) {
    if (const int error = framework::replaceFile(path, data)) {
        return framework::errorText(error);
    }
    return std::nullopt;
}
