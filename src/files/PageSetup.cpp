// The page setup's text form and the page area the print blocks lay out in.
#include "PageSetup.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>
#include <QUrl>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace {

// These are the short names the text form gives each page-layout unit, read both ways by unitName
// and readUnit. A unit not listed is written as "pt".
constexpr std::array<std::pair<QPageLayout::Unit, const char*>, 6> kUnits{{
    {QPageLayout::Millimeter, "mm"},
    {QPageLayout::Point, "pt"},
    {QPageLayout::Inch, "in"},
    {QPageLayout::Pica, "pc"},
    {QPageLayout::Didot, "dd"},
    {QPageLayout::Cicero, "cc"},
}};

// Beyond any sheet a printer takes: 200 inches.
constexpr double kLargestSide = 200.0 * 72.0;

// This word marks a size given by its sides rather than by a named page size.
const QString kCustom = QStringLiteral("custom");

QString number(double v) {
    // Ten significant digits let a margin such as 12.7 or a side such as 595.28 read back as
    // written.
    return QString::number(v, 'g', 10);
}

// Text that is not a number is refused, and so are NaN, infinity, a negative value and anything
// above largest. Zero passes, so a margin may be 0.
std::optional<double> readNumber(const QString& text, double largest) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0 || v > largest) {
        return std::nullopt;
    }
    return v;
}

QString sizeText(const QPageSize& size) {
    // Named sizes are written by their page-size key, such as "A4". Custom sizes are written in
    // points, such as "custom 612x1008".
    if (size.id() != QPageSize::Custom) {
        return QPageSize::key(size.id());
    }
    const QSizeF points = size.size(QPageSize::Point);
    return kCustom + u' ' + number(points.width()) + u'x' + number(points.height());
}

std::optional<QPageSize> readSize(const QString& text) {
    if (text.startsWith(kCustom + u' ')) {
        const QStringList sides = text.mid(kCustom.size() + 1).split(u'x');
        if (sides.size() != 2) {
            return std::nullopt;
        }
        const auto w = readNumber(sides[0], kLargestSide);
        const auto h = readNumber(sides[1], kLargestSide);
        // Each side must lie between 1 and 14,400 points, so "custom 0x500" and "custom 612" are
        // both refused.
        if (!w || !h || *w < 1 || *h < 1) {
            return std::nullopt;
        }
        return QPageSize(QSizeF(*w, *h), QPageSize::Point);
    }
    // Any other text is matched against every named size's key. Custom is skipped because it has
    // no fixed sides to build from.
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto pageId = static_cast<QPageSize::PageSizeId>(id);
        if (pageId != QPageSize::Custom && QPageSize::key(pageId) == text) {
            return QPageSize(pageId);
        }
    }
    return std::nullopt;
}

const char* unitName(QPageLayout::Unit unit) {
    for (const auto& [u, name] : kUnits) {
        if (u == unit) {
            return name;
        }
    }
    return "pt";
}

std::optional<QPageLayout::Unit> readUnit(const QString& text) {
    for (const auto& [u, name] : kUnits) {
        if (text == QLatin1StringView(name)) {
            return u;
        }
    }
    return std::nullopt;
}

// The text must hold four numbers, in order left, top, right and bottom, each in the layout's own
// units and no more than 14,400.
std::optional<QMarginsF> readMargins(const QString& text) {
    const QStringList sides = text.split(u',');
    if (sides.size() != 4) {
        return std::nullopt;
    }
    std::array<double, 4> v{};
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto side = readNumber(sides[static_cast<qsizetype>(i)], kLargestSide);
        if (!side) {
            return std::nullopt;
        }
        v[i] = *side;
    }
    return QMarginsF(v[0], v[1], v[2], v[3]);
}

} // namespace

// The result looks like "size=A4;orientation=portrait;units=mm;margins=10,10,10,10;printer=",
// which applySettings reads back.
QString PageSetup::settingsString(const QPrinter& printer) {
    const QPageLayout layout = printer.pageLayout();
    const QMarginsF m = layout.margins();
    QStringList fields;
    fields << QStringLiteral("size=") + sizeText(layout.pageSize());
    fields << QStringLiteral("orientation=") + (layout.orientation() == QPageLayout::Landscape
                                                    ? QStringLiteral("landscape")
                                                    : QStringLiteral("portrait"));
    fields << QStringLiteral("units=") + QLatin1StringView(unitName(layout.units()));
    fields << QStringLiteral("margins=") + number(m.left()) + u',' + number(m.top()) + u',' +
                  number(m.right()) + u',' + number(m.bottom());
    // A file or the PDF writer is no printer to come back to.
    const QString name =
        printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
    // Percent-encoding keeps a ';' or '=' in a printer name from splitting the fields.
    fields << QStringLiteral("printer=") + QString::fromLatin1(QUrl::toPercentEncoding(name));
    return fields.join(u';');
}

bool PageSetup::applySettings(QPrinter& printer, const QString& settings) {
    std::map<QString, QString> fields;
    // Empty fields are skipped. A field with no '=', an empty key or a repeated key refuses the
    // whole string, while unknown keys are ignored.
    for (const QString& field : settings.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = field.indexOf(u'=');
        if (eq <= 0 || !fields.emplace(field.left(eq), field.mid(eq + 1)).second) {
            return false;
        }
    }
    const auto field = [&fields](const char* name) -> std::optional<QString> {
        const auto it = fields.find(QString::fromLatin1(name));
        return it == fields.end() ? std::nullopt : std::optional<QString>(it->second);
    };
    const auto sizeField = field("size");
    const auto orientationField = field("orientation");
    const auto unitsField = field("units");
    const auto marginsField = field("margins");
    // Size, orientation, units and margins are required. The printer field is optional and may be
    // empty.
    if (!sizeField || !orientationField || !unitsField || !marginsField) {
        return false;
    }
    const auto size = readSize(*sizeField);
    const auto units = readUnit(*unitsField);
    const auto margins = readMargins(*marginsField);
    std::optional<QPageLayout::Orientation> orientation;
    if (*orientationField == QLatin1StringView("portrait")) {
        orientation = QPageLayout::Portrait;
    } else if (*orientationField == QLatin1StringView("landscape")) {
        orientation = QPageLayout::Landscape;
    }
    if (!size || !units || !margins || !orientation) {
        return false;
    }
    const QPageLayout layout(*size, *orientation, *margins, *units);
    // A layout whose margins leave no paint area, such as side margins wider than the page, is
    // refused before the printer is touched.
    if (!layout.isValid() || layout.paintRectPoints().isEmpty()) {
        return false;
    }

    const QPageLayout before = printer.pageLayout();
    const QString name = QUrl::fromPercentEncoding(field("printer").value_or(QString()).toLatin1());
    // The printer is switched only when the name is given, differs from the current one and is
    // available now. Otherwise the layout goes to the current printer.
    if (!name.isEmpty() && name != printer.printerName() &&
        QPrinterInfo::availablePrinterNames().contains(name)) {
        printer.setPrinterName(name);
    }
    // The printer keeps what it had when the layout does not fit it (margins below its least).
    if (!printer.setPageLayout(layout)) {
        printer.setPageLayout(before);
        return false;
    }
    return true;
}

// The paint area's width and height are whole points, taken from an integer rectangle, with the
// full sheet's width in points beside them.
PageArea pageArea(const QPrinter& printer) {
    const QPageLayout layout = printer.pageLayout();
    const QRect paint = layout.paintRectPoints();
    return {paint.width(), paint.height(), layout.fullRectPoints().width()};
}
