#pragma once

// PDF files looked at as a reader sees them: each page rendered by pdftoppm (poppler-utils) at
// 72 dots per inch, so a pixel is one page unit, and the text pdftotext finds, with the box of
// each word.

#include "support/HangGuard.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace testsupport {

inline QString runTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    const bool ran = tool.waitForFinished(hang::kLimitMs);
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
    files.sort(); // pdftoppm pads the page numbers to one width, so they sort as text
    for (const QString& file : files) {
        pages.push_back(QImage(QDir(dir.path()).filePath(file)));
    }
    return pages;
}

inline QString pdfText(const QString& pdf, int page) {
    const QString n = QString::number(page);
    return runTool(QStringLiteral("pdftotext"), {"-f", n, "-l", n, pdf, "-"});
}

// A word as pdftotext -bbox finds it: its text and its box in page units from the sheet's top
// left corner.
struct PdfWord {
    QString text;
    QRectF box;
};

struct PdfPage {
    QSizeF size;
    std::vector<PdfWord> words;
};

// Every page of a PDF file with the words on it, in the order pdftotext reads them.
inline std::vector<PdfPage> pdfWords(const QString& pdf) {
    const QString html = runTool(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"});
    static const QRegularExpression tag(
        QStringLiteral(R"re(<page width="([0-9.]+)" height="([0-9.]+)">|)re"
                       R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" )re"
                       R"re(yMax="([-0-9.]+)">([^<]*)</word>)re"));
    std::vector<PdfPage> pages;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            pages.push_back({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}});
            continue;
        }
        EXPECT_FALSE(pages.empty()) << "a word before the first page";
        if (pages.empty()) {
            continue;
        }
        // Ligatures as the letters they join.
        QString text = m.captured(7).normalized(QString::NormalizationForm_KC);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        const QPointF topLeft(m.captured(3).toDouble(), m.captured(4).toDouble());
        const QPointF bottomRight(m.captured(5).toDouble(), m.captured(6).toDouble());
        pages.back().words.push_back({text, QRectF(topLeft, bottomRight)});
    }
    return pages;
}

// Each line of text on a page, top to bottom, as "top: left word left word ...", the words
// left to right, positions in page units to a hundredth.
inline QStringList textLines(const PdfPage& page) {
    std::multimap<std::pair<double, double>, QString> words; // by top, then left
    for (const PdfWord& w : page.words) {
        words.emplace(std::pair(std::round(w.box.top() * 100), std::round(w.box.left() * 100)),
                      w.text);
    }
    QStringList lines;
    double top = -1;
    for (const auto& [at, text] : words) {
        const QString word = QString::number(at.second / 100, 'f', 2) + u' ' + text;
        if (at.first != top) {
            top = at.first;
            lines << QString::number(top / 100, 'f', 2) + u':';
        }
        lines.back() += u' ' + word;
    }
    return lines;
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
