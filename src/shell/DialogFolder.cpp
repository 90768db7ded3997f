#include "DialogFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The folder of the last file chosen in this run.
QString& lastChosenFolder() {
    static QString folder;
    return folder;
}

bool isFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString folderOf(const QString& filePath) {
    return filePath.isEmpty() ? QString() : QFileInfo(filePath).absolutePath();
}

} // namespace

QString dialogStartFolder(const QString& documentPath) {
    for (const QString& folder :
         {folderOf(documentPath), lastChosenFolder(),
          QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)}) {
        if (isFolder(folder)) {
            return folder;
        }
    }
    return QDir::homePath();
}

QString noteDialogChoice(const QString& chosenPath) {
    if (!chosenPath.isEmpty()) {
        lastChosenFolder() = folderOf(chosenPath);
    }
    return chosenPath;
}

void forgetDialogChoice() {
    lastChosenFolder().clear();
}
