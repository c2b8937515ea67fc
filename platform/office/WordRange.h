// A stretch of a stand-in document (see WordApplication.h): the automation interface's Range.
// Positions count characters as RichEdit.h counts them, from 0; a table cell's range ends with
// the cell's end mark, which no edit removes. A range follows the edits made before it, as the
// word processor's ranges do.
#pragma once

#include <QString>

#include <memory>

namespace tarvik {

namespace word {
struct DocumentState;
struct RangeState;
} // namespace word

class WordRange;

// Range.InlineShapes: the pictures in a range.
class WordInlineShapes {
public:
    // InlineShapes.AddPicture(FileName, LinkToFile, SaveWithDocument): the JPEG or PNG file
    // replaces the range's text (a cell keeps its end mark), shrunk to the width of the cell
    // it lands in when it is wider. Raises an Error naming the file when it cannot be read or
    // holds no such picture; the picture is always saved with the document. While the view
    // shows the page header or footer (WordView), the picture (any format the platform reads;
    // other than JPEG and PNG kept as PNG) becomes the centred picture of every page's header
    // or footer instead.
    void AddPicture(const QString& fileName, bool linkToFile = false, bool saveWithDocument = true);

private:
    friend class WordRange;
    WordInlineShapes(std::shared_ptr<word::RangeState> range, word::DocumentState* document)
        : m_range(std::move(range)), m_document(document) {}
    std::shared_ptr<word::RangeState> m_range;
    word::DocumentState* m_document;
};

class WordRange {
public:
    // Range.Start, Range.End
    int Start() const;
    int End() const;
    // Range.Text: paragraph ends read as "\r"; a cell's end mark is not part of the text.
    QString Text() const;
    // Range.Text = ...: replaces the range's text ("\r" starts a paragraph); the range then
    // covers the new text.
    void SetText(const QString& text);
    // Range.Paste: replaces the range with the rich text RichTransfer holds; the range then
    // covers what was pasted (and a cell's end mark when it covered one before).
    void Paste();
    // Range.MoveEnd(Unit, Count): moves the end by count units (characters or paragraphs),
    // never before the start nor past the document's end; returns how far it moved.
    int MoveEnd(int unit, int count);
    // Range.Collapse(Direction): to its start (1) or its end (0).
    void Collapse(int direction);
    // Range.Delete(Unit, Count): deletes the range, or, when it is collapsed, count characters
    // after it (count > 0) or before it (count < 0). Paragraph ends a deletion removes join
    // their paragraphs, the joined paragraph keeping the later paragraph's format, as in the
    // word processor; a cell's end mark or a table's edge is never removed. Returns the number
    // of characters deleted.
    int Delete(int unit = 1, int count = 1);
    // Range.InlineShapes
    WordInlineShapes InlineShapes();
    // Range.Select: the document's selection becomes this range.
    void Select();

private:
    friend class WordDocument;
    friend class WordCell;
    friend class WordSelection;
    friend class WordRows;
    friend class WordTable;
    friend class WordTablesOfContents;
    WordRange(word::DocumentState* document, int start, int end);
    std::shared_ptr<word::RangeState> m_range;
    word::DocumentState* m_document;
};

} // namespace tarvik
