// The page setup's text in the preference: what it brings back and what it refuses.

#include "files/PageSetup.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <gtest/gtest.h>

namespace {

// Switches the printer to PDF output before anything is set on it or read from it, and hands the
// same printer back so a call can be chained on; both the printer that writes the text and the one
// that reads it get this.
QPrinter* pdfPrinter(QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    return &printer;
}

} // namespace

// Each layout is turned into text from one printer and applied to a fresh one. The three cover
// millimetres, inches and points, both orientations, and a custom 300 x 420 point sheet with zero
// margins.
TEST(PageSetupTest, ASetupComesBackAsItWasChosen) {
    const std::vector<QPageLayout> layouts = {
        {QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 12.5, 14, 16),
         QPageLayout::Millimeter},
        {QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(0.5, 0.25, 1, 0.75),
         QPageLayout::Inch},
        {QPageSize(QSizeF(300, 420), QPageSize::Point), QPageLayout::Portrait,
         QMarginsF(0, 0, 0, 0), QPageLayout::Point},
    };
    for (const QPageLayout& layout : layouts) {
        QPrinter chosen;
        pdfPrinter(chosen)->setPageLayout(layout);
        const QString text = PageSetup::settingsString(chosen);

        QPrinter seeded;
        ASSERT_TRUE(PageSetup::applySettings(*pdfPrinter(seeded), text)) << text.toStdString();
        const QPageLayout back = seeded.pageLayout();
        EXPECT_TRUE(back.pageSize().isEquivalentTo(layout.pageSize())) << text.toStdString();
        EXPECT_EQ(back.orientation(), layout.orientation());
        EXPECT_EQ(back.units(), layout.units());
        EXPECT_EQ(back.margins(), layout.margins());
        // Storing the restored printer again must give the very same text, so saving a setup that
        // was just loaded leaves it unchanged.
        EXPECT_EQ(PageSetup::settingsString(seeded), text) << "stable when stored again";
    }
}

TEST(PageSetupTest, AnUnreadableSetupCountsAsNoneAndChangesNothing) {
    const QString good =
        QStringLiteral("size=A5;orientation=landscape;units=mm;margins=5,5,5,5;printer=");
    // Each text differs from good in one part: an unknown size, orientation or unit, three
    // margins, a negative, NaN or huge margin, 400 mm of side margins on an A5 sheet 148 mm wide,
    // a custom size of zero width or with one dimension, no units, or the size given twice.
    const QStringList texts = {
        "",
        "garbage",
        QString(good).replace("size=A5", "size=Z9"),
        QString(good).replace("orientation=landscape", "orientation=sideways"),
        QString(good).replace("units=mm", "units=furlong"),
        QString(good).replace("margins=5,5,5,5", "margins=5,5,5"),
        QString(good).replace("margins=5,5,5,5", "margins=5,-1,5,5"),
        QString(good).replace("margins=5,5,5,5", "margins=5,nan,5,5"),
        QString(good).replace("margins=5,5,5,5", "margins=5,5,5,1e300"),
        QString(good).replace("margins=5,5,5,5", "margins=200,5,200,5"), // wider than the sheet
        QString(good).replace("size=A5", "size=custom 0x400"),
        QString(good).replace("size=A5", "size=custom 300"),
        QString(good).remove("units=mm;"),
        good + ";size=A4",
    };
    for (const QString& text : texts) {
        QPrinter printer;
        // before is taken after the switch to PDF, so the comparison sees only what applySettings
        // itself might change.
        const QPageLayout before = pdfPrinter(printer)->pageLayout();
        EXPECT_FALSE(PageSetup::applySettings(printer, text)) << text.toStdString();
        EXPECT_TRUE(printer.pageLayout().isEquivalentTo(before)) << text.toStdString();
    }
    // The unchanged good text is accepted and gives A5, so each refusal above comes from its one
    // change.
    QPrinter printer;
    EXPECT_TRUE(PageSetup::applySettings(*pdfPrinter(printer), good));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5);
}
