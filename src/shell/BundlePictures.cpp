/*
 * Loads the bundled PNG pictures lazily into a function-local static cache indexed by Picture,
 * whose order matches kFileNames; the arrows follow kLogo in direction order. A failed load leaves
 * its slot null, so the next call tries the file again. The first successful load registers a
 * post-routine that drops the pixmaps when the application object goes. setBundleResourcesFolder
 * changes the folder and empties the cache.
 */
#include "BundlePictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <array>

namespace {

enum Picture { kLogo, kUp, kUpRight, kRight, kDownRight, kDown, kDownLeft, kLeft, kUpLeft, kCount };

constexpr std::array<const char*, kCount> kFileNames{
    "KTR.png",     "uparrow.png", "uprarrow.png", "rtarrow.png",  "drarrow.png",
    "dnarrow.png", "dlarrow.png", "lftarrow.png", "uplarrow.png",
};

struct Cache {
    std::array<QPixmap, kCount> pictures;
    QString folderOverride;
    bool cleanupRegistered = false;
};

Cache& cache() {
    static Cache c;
    return c;
}

// Pixmaps must go before the application object does.
void forgetPictures() {
    Cache& c = cache();
    c.pictures.fill(QPixmap());
    // The flag is cleared so that a later load, under a new application object, registers the
    // routine again.
    c.cleanupRegistered = false;
}

QPixmap picture(Picture which) {
    Cache& c = cache();
    QPixmap& slot = c.pictures[which];
    if (slot.isNull()) {
        const QString folder = bundleResourcesFolder();
        if (!folder.isEmpty()) {
            slot = QPixmap(QDir(folder).filePath(QString::fromLatin1(kFileNames[which])));
        }
        // Registered only once, and only after a picture has actually loaded.
        if (!slot.isNull() && !c.cleanupRegistered) {
            qAddPostRoutine(forgetPictures);
            c.cleanupRegistered = true;
        }
    }
    return slot;
}

} // namespace

QString bundleResourcesFolder() {
    const Cache& c = cache();
    if (!c.folderOverride.isEmpty()) {
        return c.folderOverride;
    }
    const QDir programDir(QCoreApplication::applicationDirPath());
    // The build-tree folder is tried first, so it wins when both folders exist.
    for (const QString& candidate :
         {programDir.filePath(QStringLiteral("resources")),
          programDir.filePath(QStringLiteral("../share/kestrane/resources"))}) {
        if (QFileInfo(candidate).isDir()) {
            return QDir::cleanPath(candidate);
        }
    }
    return {};
}

void setBundleResourcesFolder(const QString& folder) {
    cache().folderOverride = folder;
    cache().pictures.fill(QPixmap());
}

QPixmap KTR() {
    return picture(kLogo);
}
QPixmap uparrow() {
    return picture(kUp);
}

QPixmap arrowPicture(int direction) {
    // kCount - 1 is the number of arrows, so directions 0..7 map onto kUp..kUpLeft.
    if (direction < 0 || direction >= kCount - 1) {
        return {};
    }
    return picture(static_cast<Picture>(kUp + direction));
}
