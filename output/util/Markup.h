// The markup of report and document lines: text between two "$" is a subscript run, between
// two "#" a superscript run and, where a caller asks for it, between two "&" a red run. Every
// marker character is a marker (there is no escape); a marker without its partner makes no
// run but is still removed.
#pragma once

#include <QString>

#include <vector>

namespace tarvik {

enum class MarkupKind { Subscript, Superscript, Red };

struct MarkupRun {
    int start = 0;  // position in the plain text
    int length = 0; // characters between the two markers, once every marker is removed
    MarkupKind kind = MarkupKind::Subscript;
};

struct MarkedText {
    QString plain;               // the text without its markers
    std::vector<MarkupRun> runs; // subscript runs first, then superscript, then red ones
};

enum class MarkupMarkers {
    Scripts,       // "$" and "#"
    ScriptsAndRed, // "$", "#" and "&"
};

// Splits marked text into its plain text and its runs. Each kind of marker pairs up on its
// own, so runs of different kinds may overlap ("&a#b#&": a red run over "ab" and a superscript
// run over "b").
MarkedText parseMarkup(const QString& text, MarkupMarkers markers = MarkupMarkers::Scripts);

} // namespace tarvik
