// Saving a report document as a file; the format follows the file name's extension.
#pragma once

#include <QString>

class QTextDocument;

namespace tarvik {

void saveDocument(const QTextDocument& document, const QString& path);

} // namespace tarvik
