/*
 * Builds RTF in two parts: font and setStyle, appendText and endParagraph grow a font list and a
 * body, and document() wraps the body in a header, a font table and a colour table. All text
 * passes through escaped, so the writer's own control words are the only ones in the output.
 */
#include "RtfWriter.h"

#include <algorithm>
#include <cstdint>

namespace {

// RTF numeric parameters are signed 16-bit; \fs counts half-points.
constexpr int kLargestPointSize = 16383;

// Writes only the low byte as \'hh; callers pass codes below 0x80 here, e.g. tab 0x09 gives \'09.
void appendHexEscape(QByteArray& out, char16_t c) {
    static const char digits[] = "0123456789abcdef";
    out.append("\\'");
    out.append(digits[(c >> 4) & 0xF]);
    out.append(digits[c & 0xF]);
}

} // namespace

// The index is the name's position in fonts_, the same N that document() writes as \fN.
int RtfWriter::font(const QString& name) {
    const qsizetype at = fonts_.indexOf(name);
    if (at >= 0) {
        return static_cast<int>(at);
    }
    fonts_.append(name);
    return static_cast<int>(fonts_.size() - 1);
}

void RtfWriter::setStyle(int fontIndex, int pointSize) {
    body_.append("\\plain\\f");
    body_.append(QByteArray::number(fontIndex));
    if (pointSize > 0) {
        body_.append("\\fs");
        // The clamp keeps the half-points within signed 16 bits: 20000 points gives \fs32766. The
        // space after \cf1 ends that control word before the text.
        body_.append(QByteArray::number(2 * std::min(pointSize, kLargestPointSize)));
    }
    body_.append("\\cf1 ");
}

void RtfWriter::appendText(const QString& text) {
    body_.append(escaped(text));
}

void RtfWriter::endParagraph() {
    body_.append("\\par\n");
}

QByteArray RtfWriter::document() const {
    QByteArray out("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
    for (qsizetype i = 0; i < fonts_.size(); ++i) {
        out.append("{\\f");
        out.append(QByteArray::number(i));
        out.append("\\fnil\\fcharset0 ");
        out.append(escaped(fonts_.at(i), true));
        out.append(";}");
    }
    // Colour 0 is the reader's default and colour 1 is black, the one \cf1 picks.
    out.append("}\n{\\colortbl;\\red0\\green0\\blue0;}\n\\pard");
    out.append(body_);
    out.append("}\n");
    return out;
}

QByteArray RtfWriter::escaped(const QString& text, bool inFontTable) {
    QByteArray out;
    out.reserve(text.size());
    // UTF-16 units: a character beyond the first plane goes out as its surrogate pair, as
    // RTF readers expect.
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out.append('\\');
            out.append(static_cast<char>(c));
        } else if (c < 0x20 || c == 0x7F || (inFontTable && c == u';')) {
            appendHexEscape(out, c);
        } else if (c < 0x80) {
            out.append(static_cast<char>(c));
        } else {
            // \uN takes a signed 16-bit N; the "?" is what a reader without Unicode shows.
            out.append("\\u");
            out.append(QByteArray::number(static_cast<int>(static_cast<std::int16_t>(c))));
            out.append('?');
        }
    }
    return out;
}
