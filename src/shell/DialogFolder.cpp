/*
 * Picks the folder where file dialogs start. It tries the front document's folder, then the last
 * folder noted in this run, then Documents, and falls back to home. The last folder lives in a
 * function-local static that noteFolderUsed sets and forgetFolderUsed clears.
 */
#include "DialogFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The folder of the last file read or written in this run.
QString& lastUsedFolder() {
    // Empty until the first noteFolderUsed, so the search skips it at start.
    static QString folder;
    return folder;
}

bool isFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString folderOf(const QString& filePath) {
    // The folder is made absolute, so a relative file path still yields a usable start folder.
    return filePath.isEmpty() ? QString() : QFileInfo(filePath).absolutePath();
}

} // namespace

QString dialogStartFolder(const QString& documentPath) {
    for (const QString& folder :
         {folderOf(documentPath), lastUsedFolder(),
          QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)}) {
        // Skips an empty path and a folder that no longer exists, and moves to the next choice.
        if (isFolder(folder)) {
            return folder;
        }
    }
    return QDir::homePath();
}

void noteFolderUsed(const QString& filePath) {
    if (!filePath.isEmpty()) {
        lastUsedFolder() = folderOf(filePath);
    }
}

void forgetFolderUsed() {
    lastUsedFolder().clear();
}
