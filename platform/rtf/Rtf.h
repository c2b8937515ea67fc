// Rich text files: a QTextDocument (as DocumentModel.h lays it out) to RTF and back.
#pragma once

#include <QByteArray>

class QTextDocument;

namespace tarvik {

// The whole document as RTF that common word processors open with everything visible: code
// page 936 text, the fonts, colours, sizes, bold/italic/underline/strike-out, sub- and
// superscripts, alignment, indents, line spacing and pictures.
QByteArray writeRtf(const QTextDocument& document);

// Replaces the document's content with the RTF, in time linear in its size, and leaves no
// undo history. Raises an Error with a clear message for input that is not RTF or is damaged
// beyond reading, and for pictures past the limits of doc::kMaxPicturePixels and
// doc::kPictureBudgetBytes; never crashes on any input.
void readRtf(const QByteArray& rtf, QTextDocument& document);

} // namespace tarvik
