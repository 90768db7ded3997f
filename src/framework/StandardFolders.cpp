/*
 * Finds the preferences folder through Qt's standard locations, and the temporary folder through
 * the TMPDIR variable.
 */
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

QString temporaryFolder() {
    const QString set = qEnvironmentVariable("TMPDIR");
    // A relative TMPDIR is resolved against the current folder and then cleaned.
    return QDir::cleanPath(QDir().absoluteFilePath(set.isEmpty() ? QStringLiteral("/tmp") : set));
}

} // namespace framework
