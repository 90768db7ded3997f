#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Builds a plain RTF document: paragraphs of text in a few fonts and sizes, all black.
// Every text it is given stays text: backslashes, braces and control characters are
// escaped, and characters beyond ASCII are written as Unicode escapes, so no word or font
// name can add control words or groups. The document is pure ASCII.
class RtfWriter {
public:
    // The index of the font of that name in the font table; a name already there keeps
    // its index.
    int font(const QString& name);
    // The text that follows is in this font at this size in points; a size below 1 leaves
    // the reader's default size.
    void setStyle(int fontIndex, int pointSize);
    void appendText(const QString& text);
    // Ends the current paragraph.
    void endParagraph();

    // The whole document: header, font table, colour table and the body so far.
    QByteArray document() const;

    // text as RTF text. Inside a font table entry a ";" would end the name: inFontTable
    // escapes it too.
    static QByteArray escaped(const QString& text, bool inFontTable = false);

private:
    QStringList fonts_;
    QByteArray body_;
};
