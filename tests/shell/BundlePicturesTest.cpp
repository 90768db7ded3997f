/*
 * Tests the bundle picture loader. Each of the nine pictures loads from the folder given to
 * setBundleResourcesFolder and is kept after its first read. Each arrow's ink leans toward its
 * direction. A missing or unreadable file gives a null picture until a later call finds it. The
 * build's runtime folder holds every file. Tests that change the folder put it back through
 * ResourcesFolderReset when they end.
 */
#include "shell/BundlePictures.h"
#include "puzzle/PuzzleTypes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

const QString kSource = QStringLiteral(KESTRANE_SOURCE_RESOURCES);

using Accessor = QPixmap (*)();
// The arrows after the first are reached by their direction.
const std::array<std::pair<const char*, Accessor>, 9> kPictures{{
    {"KTR.png", &KTR},
    {"uparrow.png", &uparrow},
    {"uprarrow.png", [] { return arrowPicture(1); }},
    {"rtarrow.png", [] { return arrowPicture(2); }},
    {"drarrow.png", [] { return arrowPicture(3); }},
    {"dnarrow.png", [] { return arrowPicture(4); }},
    {"dlarrow.png", [] { return arrowPicture(5); }},
    {"lftarrow.png", [] { return arrowPicture(6); }},
    {"uplarrow.png", [] { return arrowPicture(7); }},
}};

// Where the ink of a picture lies, relative to its centre (x right, y down).
QPointF inkOffset(const QImage& image) {
    double sx = 0;
    double sy = 0;
    double total = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Each pixel is weighted by its alpha and counted at its centre. With ink only at x=1
            // of a 2-wide row, sx/total is 1.5; minus half the width, 1, that gives 0.5, to the
            // right.
            const double a = qAlpha(image.pixel(x, y));
            sx += a * (x + 0.5);
            sy += a * (y + 0.5);
            total += a;
        }
    }
    return {sx / total - image.width() / 2.0, sy / total - image.height() / 2.0};
}

// Puts the folder back in its destructor, so the next test starts without this one's folder even
// when an ASSERT leaves early.
struct ResourcesFolderReset {
    ~ResourcesFolderReset() { setBundleResourcesFolder(QString()); }
};

} // namespace

TEST(BundlePictures, AllNineLoadOnceAndEachArrowPointsItsWay) {
    ResourcesFolderReset reset;
    setBundleResourcesFolder(kSource);
    for (const auto& [file, accessor] : kPictures) {
        const QPixmap first = accessor();
        ASSERT_FALSE(first.isNull()) << file;
        // An equal cache key shows the second call handed back the kept pixmap instead of reading
        // the file again.
        EXPECT_EQ(accessor().cacheKey(), first.cacheKey()) << file << " was read again";
    }
    EXPECT_EQ(KTR().size(), QSize(128, 128));
    for (int d = 0; d < kDirectionCount; ++d) {
        const QPixmap arrow = arrowPicture(d);
        // Index d + 1 because entry 0 is KTR and the arrows follow it in direction order.
        EXPECT_EQ(arrow.cacheKey(), kPictures[static_cast<std::size_t>(d) + 1].second().cacheKey());
        // The head carries more ink than the tail, so the ink leans the arrow's way.
        const QPointF ink = inkOffset(arrow.toImage());
        const double angle = std::atan2(ink.y(), ink.x());
        const double wanted =
            std::atan2(kDirY[static_cast<std::size_t>(d)], kDirX[static_cast<std::size_t>(d)]);
        // std::remainder wraps the difference into [-pi, pi], so angles just either side of pi
        // still compare as close; 0.2 radians is the tolerance.
        EXPECT_NEAR(std::remainder(angle - wanted, 2 * M_PI), 0.0, 0.2) << "direction " << d;
    }
    EXPECT_TRUE(arrowPicture(8).isNull());
    EXPECT_TRUE(arrowPicture(-1).isNull());
}

TEST(BundlePictures, MissingFileGivesNoPictureUntilItAppears) {
    ResourcesFolderReset reset;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(
        QFile::copy(QDir(kSource).filePath("KTR.png"), QDir(dir.path()).filePath("KTR.png")));
    QFile damaged(QDir(dir.path()).filePath("rtarrow.png"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a picture");
    damaged.close();
    // The folder holds only KTR and a damaged right arrow; uparrow.png is not there yet.
    setBundleResourcesFolder(dir.path());

    EXPECT_FALSE(KTR().isNull());
    EXPECT_TRUE(uparrow().isNull());
    EXPECT_TRUE(arrowPicture(2).isNull()); // the right arrow
    ASSERT_TRUE(QFile::copy(QDir(kSource).filePath("uparrow.png"),
                            QDir(dir.path()).filePath("uparrow.png")));
    EXPECT_FALSE(uparrow().isNull()); // tried again on the next call

    // The down arrow was never loaded before, so a folder that does not exist leaves it null.
    setBundleResourcesFolder(QDir(dir.path()).filePath("no such folder"));
    EXPECT_TRUE(arrowPicture(4).isNull()); // the down arrow
}

// Only checks that the files exist in the runtime folder; nothing is loaded here.
TEST(BundlePictures, BuildTreeHoldsThePicturesBesideTheProgram) {
    for (const auto& picture : kPictures) {
        EXPECT_TRUE(
            QFile::exists(QDir(QStringLiteral(KESTRANE_RUNTIME_RESOURCES)).filePath(picture.first)))
            << picture.first;
    }
}
