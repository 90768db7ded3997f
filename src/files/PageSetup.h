#pragma once

#include <QString>

class QPrinter;

// The page setup kept in the preference "PrinterSettings": our own small text of the page
// size, orientation, margins with their unit and the printer's name, so the value means the
// same whichever printer support plug-in wrote it.
namespace PageSetup {

// The text of the printer's page setup.
QString settingsString(const QPrinter& printer);

// Seeds printer from a text settingsString made. False, with the printer as it was, for an
// empty or unreadable text: it counts as no setup. A printer that is no longer installed is
// left out; the rest still applies.
bool applySettings(QPrinter& printer, const QString& settings);

} // namespace PageSetup

// What the print blocks lay a page out in: page units (72 to the inch) measured from the
// top left of the printable area.
struct PageArea {
    int printableWidth = 0;
    int printableHeight = 0;
    int fullWidth = 0; // the whole sheet, margins included
};

PageArea pageArea(const QPrinter& printer);
