// What the RTF reader and writer agree on: units, the fonts every report starts with, the
// character-set numbers of fonts and the code pages behind them, and the reader's limits.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace tarvik::rtf {

// The two fonts a report uses. They open every font table, in this order, so that \f0 is the
// Chinese body font the \deff0 of the header names.
inline QString songTi() {
    return QStringLiteral("宋体");
}
inline QString timesNewRoman() {
    return QStringLiteral("Times New Roman");
}

// The value of a hexadecimal digit; -1 for any other character.
inline int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    return -1;
}

// RTF lengths are twips, 1/20 point; a control word's number is a signed 32-bit integer.
int pointsToTwips(double points);
inline double twipsToPoints(int twips) {
    return twips / 20.0;
}

// A4 portrait with the margins a Chinese word processor starts a new document with.
constexpr int kPaperWidthTwips = 11906;
constexpr int kPaperHeightTwips = 16838;
constexpr int kMarginLeftRightTwips = 1800;
constexpr int kMarginTopBottomTwips = 1440;

// The longest length a word processor takes: 22 inches, its widest page.
constexpr int kMaxTwips = 31680;

// Line spacing as "multiple of a line" counts 240 for one line.
constexpr int kSingleLineTwips = 240;

// Font sizes a word processor accepts, in half points (1 pt to 1638 pt).
constexpr int kMinHalfPoints = 2;
constexpr int kMaxHalfPoints = 3276;

// What the reader accepts before it calls a file damaged: real documents stay far below.
constexpr int kMaxGroupDepth = 256;
constexpr qsizetype kMaxPictureBytes = qsizetype{32} << 20;
// Tables: a row's cells, a table's columns, and the cells of all tables of a document, counted
// on the grid they make (a merged cell counts each place it covers). Word processors allow 63
// columns.
constexpr int kMaxTableColumns = 256;
constexpr qint64 kMaxTableCells = 100'000;
// The furthest a cell's edge may lie: every column as wide as a page may be.
constexpr int kMaxCellEdge = (kMaxTableColumns + 1) * kMaxTwips;
// Tab stops of one paragraph; more are ignored.
constexpr int kMaxTabStops = 64;
// The longest field instruction kept; the rest is ignored.
constexpr qsizetype kMaxFieldInstruction = 1024;

// Characters the document model uses for its own structure (block and frame marks, the
// object character of a picture) and control characters other than the tab: they have no
// place in a run of text. The writer skips them and the reader drops them, so that what is
// written is what reads back.
inline bool isStructuralCharacter(char16_t unit) {
    return (unit < 0x20 && unit != u'\t') || unit == 0xFFFC || unit == 0x2029 || unit == 0xFDD0 ||
           unit == 0xFDD1;
}

// A font name as a font table can hold it: no control characters, no ';' (which ends the
// name), no blanks around it.
QString cleanFontName(const QString& name);

// The Windows code page of a font's character set; 0 for the ANSI and default character sets,
// which follow the document's \ansicpg.
int codePageOfCharset(int charset);
// Bytes of a code page as text; 0 and code pages not known here decode as code page 1252. A byte
// sequence the code page does not define becomes U+FFFD.
QString decodeCodePage(QByteArrayView bytes, int codePage);

} // namespace tarvik::rtf
