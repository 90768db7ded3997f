// The geometry of a drawn puzzle: letter font, cell size, picture size, where letters and a
// backdrop go.
#include "DrawGeometry.h"

#include "framework/Errors.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

namespace {

// Beyond these a picture is refused rather than attempted.
constexpr std::int64_t kMaxPictureSide = 32767;
constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 27; // 512 MB

} // namespace

QFont letterFont(const QString& family, int pixelSize) {
    QFont font(family);
    if (pixelSize > 0) {
        font.setPixelSize(pixelSize);
    }
    return font;
}

int cellSize(int textHeight, int fontSpacing, int fontSize) {
    const std::int64_t t = std::int64_t{textHeight} + fontSpacing - fontSize;
    if (t < std::numeric_limits<int>::min() || t > std::numeric_limits<int>::max()) {
        throw framework::OutOfBoundsException(QStringLiteral("cell size %1").arg(t));
    }
    return static_cast<int>(t);
}

QPointF letterCentre(const QFont& font, const QPaintDevice* device, int t) {
    const QFontMetricsF metrics(font, device);
    double width = 0;
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        width += metrics.horizontalAdvance(QChar(c));
    }
    width /= 26.0;
    double height = metrics.capHeight();
    if (height <= 0) {
        height = metrics.ascent() - metrics.descent(); // a font that gives no capital height
    }
    // The baseline is the one drawGrid uses: the whole-pixel ascent below the cell's top.
    return {(kLetterLeft - 1.0) * t + width / 2.0,
            QFontMetrics(font, device).ascent() - height / 2.0};
}

QSize pictureSize(int width, int height, int tSize) {
    if (width < 1 || height < 1 || tSize < 1) {
        return {};
    }
    const std::int64_t w = (std::int64_t{width} + 2) * tSize;
    const std::int64_t h = (std::int64_t{height} + 2) * tSize;
    if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels) {
        return {};
    }
    return {static_cast<int>(w), static_cast<int>(h)};
}

int letterCellSize(const QString& family, int fontSize, int fontSpacing) {
    // Measured as the window's picture measures: on a picture.
    QImage picture(QSize(1, 1), kPictureFormat);
    if (picture.isNull()) {
        throw std::bad_alloc();
    }
    picture.fill(Qt::white);
    const QFontMetrics metrics(letterFont(family, fontSize), &picture);
    return cellSize(metrics.height(), fontSpacing, fontSize);
}

bool fitsOnScreen(int width, int height, int tSize) {
    return !pictureSize(width, height, tSize).isEmpty();
}

QString tooLargeToShow(int width, int height, int letterSize, int tSize) {
    if (tSize < 1) {
        return {};
    }
    return tooLargeToShow(width, height, letterSize,
                          [tSize](int w, int h) { return fitsOnScreen(w, h, tSize); });
}

QString tooLargeToShow(int width, int height, int letterSize,
                       const std::function<bool(int width, int height)>& fits) {
    if (width < 1 || height < 1 || fits(width, height)) {
        return {};
    }
    const QString grid = QStringLiteral("%1 \u00D7 %2");
    QString text = QStringLiteral("A grid of %1 is too large to show at letter size %2.")
                       .arg(grid.arg(width).arg(height))
                       .arg(letterSize);
    // The largest grid of the same shape that still fits, found along its longer side: the
    // fit only gets harder as the grid grows.
    const int longer = std::max(width, height);
    const auto scaled = [longer](int side, int along) {
        return std::max(1, static_cast<int>(std::int64_t{side} * along / longer));
    };
    int low = 0;
    int high = longer;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (!fits(scaled(width, mid), scaled(height, mid))) {
            high = mid - 1;
        } else {
            low = mid;
        }
    }
    if (low > 0) {
        text += QStringLiteral(" The largest grid of its shape that fits is %1.")
                    .arg(grid.arg(scaled(width, low)).arg(scaled(height, low)));
    }
    return text;
}

int puzzleBottom(int y0, int height, int tSize) {
    return truncToInt(static_cast<double>(y0) + (static_cast<double>(height) + 2.0) * tSize);
}

int truncToInt(double v) {
    // Casting a real outside the Int32 range (or not a number) is undefined.
    if (!std::isfinite(v) || v <= -2147483649.0 || v >= 2147483648.0) {
        throw framework::OutOfBoundsException(
            QStringLiteral("%1 is outside the integer range").arg(v));
    }
    return static_cast<int>(v);
}

QRect backdropRect(QSize picture, double areaLeft, double areaTop, double areaWidth,
                   double areaHeight, int picScale) {
    if (picture.isEmpty() || !(areaWidth > 0) || !(areaHeight > 0)) {
        throw framework::OutOfBoundsException(QStringLiteral("empty backdrop or grid area"));
    }
    const double w = picture.width();
    const double h = picture.height();
    const double m = std::max(w / areaWidth, h / areaHeight);
    const double dw = (w / m) * (picScale / 100.0);
    const double dh = (h / m) * (picScale / 100.0);
    const int x = truncToInt((areaWidth - dw) / 2.0 + areaLeft);
    const int y = truncToInt((areaHeight - dh) / 2.0 + areaTop);
    return {x, y, truncToInt(dw), truncToInt(dh)};
}
