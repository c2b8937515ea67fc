// Reports a host writes into files: how one is made and told finished or not, and the name each
// gets in a folder of reports.
#pragma once

#include <tarvik/tarvik.h>

#include <QString>

class QTextDocument;

namespace tarvik::hostlib {

class Plugin;

// A report the plug-in could not finish says why in a paragraph of its own, and is still
// written so that the user sees it. Its text, or empty for a finished report; a report whose
// checks fail is finished.
QString incompleteReason(const QTextDocument& document);

// Has the item write its report into the document; the reason it is incomplete, empty when it
// is finished. Raises an Error with the plug-in's reports when the plug-in failed without the
// report saying so: such a document must not be taken for a finished report.
QString writeItemReport(Plugin& plugin, IKxObj& item, QTextDocument& document);

// "N-caption.format", N zero-padded to width digits; the caption made fit for a file name and
// cut so that the whole name stays within kMaxReportNameBytes.
QString reportFileName(int number, int width, const QString& caption, const QString& format);

// File systems allow 255 bytes for a name, and a save first writes a temporary file whose name
// is longer than the final one; the caption gives way so that the number in front, which keeps
// the names apart, and the extension survive.
constexpr int kMaxReportNameBytes = 200;

} // namespace tarvik::hostlib
