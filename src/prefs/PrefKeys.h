/*
 * Names every preference the program stores, as the exact text written into the preferences file,
 * along with the default letter set and the helpers for flag strings. PrefContainer matches names
 * without regard to letter case, so only a change of spelling beyond letter case loses a value
 * already saved; the store then keeps whatever was set before the file was read.
 */
#pragma once

#include "PrefContainer.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// Preference names and the default values written before the file is read.
namespace PrefKeys {

// The 28 names SetDefaultPrefs writes, in the same order it writes them.
inline const QString ESBWords = QStringLiteral("ESBWords");
inline const QString Height = QStringLiteral("Height");
inline const QString Width = QStringLiteral("Width");
inline const QString FontSize = QStringLiteral("FontSize");
inline const QString FontSpacing = QStringLiteral("FontSpacing");
inline const QString UCase = QStringLiteral("UCase");
inline const QString LCase = QStringLiteral("LCase");
inline const QString MCase = QStringLiteral("MCase");
inline const QString FontName = QStringLiteral("FontName");
inline const QString Duplicates = QStringLiteral("Duplicates");
inline const QString ShowSolution = QStringLiteral("ShowSolution");
inline const QString PrintTitle = QStringLiteral("PrintTitle");
inline const QString PrintWords = QStringLiteral("PrintWords");
inline const QString PrintInstructions = QStringLiteral("PrintInstructions");
inline const QString WordFontSize = QStringLiteral("WordFontSize");
inline const QString WordFontName = QStringLiteral("WordFontName");
inline const QString TitleFontSize = QStringLiteral("TitleFontSize");
inline const QString TitleFontName = QStringLiteral("TitleFontName");
inline const QString InstructionFontSize = QStringLiteral("InstructionFontSize");
inline const QString InstructionFontName = QStringLiteral("InstructionFontName");
inline const QString Directions = QStringLiteral("Directions");
inline const QString Lengths = QStringLiteral("Lengths");
inline const QString WordLetters = QStringLiteral("WordLetters");
inline const QString FillLetters = QStringLiteral("FillLetters");
inline const QString UseAsFill = QStringLiteral("UseAsFill");
inline const QString OnlyWordLetters = QStringLiteral("OnlyWordLetters");
inline const QString OnlyFillLetters = QStringLiteral("OnlyFillLetters");
inline const QString PrinterSettings = QStringLiteral("PrinterSettings");

// These four get no default from SetDefaultPrefs; a Get before any Put returns an empty string.
inline const QString plainMacType = QStringLiteral("plainMacType");
inline const QString plainMacCreator = QStringLiteral("plainMacCreator");
inline const QString styledMacType = QStringLiteral("styledMacType");
inline const QString styledMacCreator = QStringLiteral("styledMacCreator");
// Followed by a block number from 0 to 15 through charsAllowedKey; allowedFillCharacters reads all
// sixteen blocks.
inline const QString CharsAllowedPrefix = QStringLiteral("CharsAllowed_");

// 62 characters: ten digits, then 26 lower-case and 26 upper-case letters; the default of both
// WordLetters and FillLetters.
inline const QString kDefaultLetters =
    QStringLiteral("1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");

// The name of the allowed-fill key for block i (0..15), e.g. "CharsAllowed_7".
QString charsAllowedKey(int i);

} // namespace PrefKeys

// Reads a flag string: flag k is on exactly when character k+1 (a code point) is "1".
std::vector<bool> readFlags(const QString& text, int count);
// One "1" or "0" per flag, so readFlags(writeFlags(v), v.size()) gives v back.
QString writeFlags(const std::vector<bool>& flags);

// The allowed fill characters of the "CharsAllowed_" keys, in ascending code order.
std::u32string allowedFillCharacters(const PrefContainer& prefs);
