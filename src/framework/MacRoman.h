#pragma once

#include <QByteArrayView>
#include <QString>

// Mac Roman, the text encoding of files written on older Macs.
namespace framework {

// The text the bytes stand for in Mac Roman. Every byte maps to one character: the lower
// half is ASCII, byte 0xDB is the euro sign and byte 0xF0 the Apple logo (U+F8FF, private use).
QString fromMacRoman(QByteArrayView bytes);

// The character one byte stands for.
char16_t macRomanChar(unsigned char byte);

} // namespace framework
