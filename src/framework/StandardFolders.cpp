#include "StandardFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace framework {

QString preferencesFolder() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (path.isEmpty()) {
        return {};
    }
    QDir().mkpath(path);
    return path;
}

} // namespace framework
