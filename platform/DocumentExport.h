// Saving a report document as a file. The format follows the file name's extension: ".rtf",
// ".pdf" (A4 with the report's margins, drawn in the faces of Typefaces.h, numbered pages, the
// document's title and subject, the program and version as creator), ".html" (pictures inside
// the file), ".odt" and ".txt" (plain text in UTF-8, a paragraph a line). Every save is
// atomic: a failed save leaves no partial file and an existing file as it was.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QTextDocument;

namespace tarvik {

// The extensions saveDocument knows, lower case without the dot.
QStringList documentFormats();

// Raises an Error naming the file for an unknown extension or a failed write.
void saveDocument(const QTextDocument& document, const QString& path);

// The bytes saveDocument would write for a format ("rtf", "pdf", "html", "odt", "txt").
QByteArray documentBytes(const QTextDocument& document, const QString& format);

// Lays a copy of the document out on the device's pages (its page layout gives paper and
// margins) and draws them in the faces of Typefaces.h, each with its number in the bottom
// margin: the same look on a printer as in a PDF file.
void drawDocumentPages(const QTextDocument& document, QPagedPaintDevice& device);

// A PDF drawn in those faces, with text that copies and searches as written (PdfFixes.h).
QByteArray withCopyableText(const QByteArray& pdf);
// The same for a PDF file a printer wrote; the file is replaced atomically.
void makePdfTextCopyable(const QString& path);

} // namespace tarvik
