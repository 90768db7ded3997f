#include "SaveWhole.h"

#include "framework/FileIO.h"

// Turns replaceFile's outcome into its error text when it is not done, and nothing otherwise.
std::optional<QString> saveWhole(const QString& path, const QByteArray& data) {
    if (const framework::Replacement replaced = framework::replaceFile(path, data);
        !replaced.done()) {
        return framework::errorText(replaced.error);
    }
    return std::nullopt;
}
