#pragma once

// PDF files looked at as a reader sees them: each page rendered by pdftoppm (poppler-utils) at
// 72 dots per inch, so a pixel is one page unit, and the text pdftotext finds.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace testsupport {

inline QString runTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    const bool ran = tool.waitForFinished(60000);
    EXPECT_TRUE(ran && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0)
        << program.toStdString()
        << " failed (is poppler-utils installed?): " << tool.readAllStandardError().toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The pages of a PDF file, in grey, one pixel per page unit.
inline std::vector<QImage> renderPdf(const QString& pdf) {
    QTemporaryDir dir;
    const QString prefix = QDir(dir.path()).filePath(QStringLiteral("page"));
    runTool(QStringLiteral("pdftoppm"), {"-r", "72", "-gray", pdf, prefix});
    std::vector<QImage> pages;
    QStringList files = QDir(dir.path()).entryList({QStringLiteral("page-*.pgm")}, QDir::Files);
    files.sort(); // fewer than ten pages: the numbers sort as text
    for (const QString& file : files) {
        pages.push_back(QImage(QDir(dir.path()).filePath(file)));
    }
    return pages;
}

inline QString pdfText(const QString& pdf, int page) {
    const QString n = QString::number(page);
    return runTool(QStringLiteral("pdftotext"), {"-f", n, "-l", n, pdf, "-"});
}

inline bool inked(const QImage& page, int x, int y) {
    return qGray(page.pixel(x, y)) < 160;
}

// Inked pixels within area.
inline int inkIn(const QImage& page, const QRect& area) {
    const QRect r = area & page.rect();
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            n += inked(page, x, y) ? 1 : 0;
        }
    }
    return n;
}

// The smallest rectangle holding every inked pixel; empty for a blank page.
inline QRect inkBounds(const QImage& page) {
    QRect bounds;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (inked(page, x, y)) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// Pixels inked on b and not on a (pages of one size).
inline int inkAdded(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            n += (inked(b, x, y) && !inked(a, x, y)) ? 1 : 0;
        }
    }
    return n;
}

} // namespace testsupport
