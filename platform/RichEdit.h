// The rich-text editor the report writer appends to, over a document the caller owns.
#pragma once

class QTextDocument;

namespace tarvik {

class RichEdit {
public:
    explicit RichEdit(QTextDocument& document) : m_document(&document) {}

    QTextDocument& document() const { return *m_document; }

private:
    QTextDocument* m_document;
};

} // namespace tarvik
