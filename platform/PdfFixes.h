// Mends, on the bytes, what Qt's PDF writer leaves out or gets wrong. Each function takes a
// file as that writer lays it out (one cross-reference table of 20-byte entries at the end)
// and returns it unchanged when the file is not laid out so.
#pragma once

#include <QByteArray>
#include <QString>

class QRawFont;

namespace tarvik::pdf {

// The file with the subject in its document information; the writer has no field for it.
QByteArray withSubject(QByteArray pdf, const QString& subject);

// The file naming the program that made it as its producer, in place of the writer's own name.
QByteArray withProducer(QByteArray pdf, const QString& producer);

// The file whose text maps back to ideographs where the face draws a radical and an ideograph
// with one glyph (支 and the Kangxi radical ⽀ in the Noto and Source Han faces): the writer
// maps each glyph to its lowest code point, so copied or searched text would hold radicals
// that look the same but are other characters.
QByteArray withIdeographsForRadicals(QByteArray pdf, const QRawFont& face);

} // namespace tarvik::pdf
