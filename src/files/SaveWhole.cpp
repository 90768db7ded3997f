#include "SaveWhole.h"

#include <QSaveFile>

std::optional<QString> saveWhole(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    if (file.write(data) != data.size() || !file.commit()) {
        QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    return std::nullopt;
}
