// The selection of a stand-in document (see WordApplication.h): the automation interface's
// Selection with its Font, ParagraphFormat, Style and Find. With nothing selected, font
// changes apply to the text typed next, as in the word processor; paragraph changes apply to
// every paragraph the selection touches.
#pragma once

#include "WordRange.h"

#include <QColor>
#include <QString>

namespace tarvik {

class WordSelection;

// Selection.Font
class WordFont {
public:
    // Font.Reset: back to the paragraph style's font (no bold, black, no sub/superscript).
    void Reset();
    // Font.Name
    QString Name() const;
    void SetName(const QString& name);
    // Font.Size, in points
    double Size() const;
    void SetSize(double points);
    // Font.Bold
    bool Bold() const;
    void SetBold(bool bold);
    // Font.Color
    QColor Color() const;
    void SetColor(const QColor& color);

private:
    friend class WordSelection;
    explicit WordFont(word::DocumentState* document) : m_document(document) {}
    word::DocumentState* m_document;
};

// Selection.ParagraphFormat
class WordParagraphFormat {
public:
    // ParagraphFormat.Alignment: 0 left, 1 centre, 2 right, 3 justified (WordConstants.h).
    int Alignment() const;
    void SetAlignment(int alignment);
    // ParagraphFormat.LineSpacingRule, numbered as doc::LineSpacingRule.
    int LineSpacingRule() const;
    void SetLineSpacingRule(int rule);
    // ParagraphFormat.OutlineLevel: 1 to 9, or 10 for body text.
    int OutlineLevel() const;
    void SetOutlineLevel(int level);

private:
    friend class WordSelection;
    explicit WordParagraphFormat(word::DocumentState* document) : m_document(document) {}
    word::DocumentState* m_document;
};

// Find.Replacement
class WordReplacement {
public:
    // Replacement.Text
    QString Text() const;
    void SetText(const QString& text);
    // Replacement.ClearFormatting: the replacement takes the found text's format.
    void ClearFormatting();

private:
    friend class WordFind;
    explicit WordReplacement(word::DocumentState* document) : m_document(document) {}
    word::DocumentState* m_document;
};

// Selection.Find
class WordFind {
public:
    // Find.Text
    QString Text() const;
    void SetText(const QString& text);
    // Find.ClearFormatting: the search matches text in any format.
    void ClearFormatting();
    // Find.Replacement
    WordReplacement Replacement();
    // Find.Execute(Replace, Forward): searches from the selection's end to the document's end
    // (forward) or from its start back to the document's start, ignoring letter case as the
    // word processor does unless told otherwise. Replace 0
    // selects the first match, 1 replaces the first match, 2 replaces every match; the
    // selection ends on the last match found or replaced. Returns whether anything matched.
    bool Execute(int replace, bool forward = true);

private:
    friend class WordSelection;
    explicit WordFind(word::DocumentState* document) : m_document(document) {}
    word::DocumentState* m_document;
};

class WordSelection {
public:
    // Selection.Start, Selection.End
    int Start() const;
    int End() const;
    // Selection.HomeKey(Unit) / Selection.EndKey(Unit): to the start or end of the paragraph
    // (unit 5, a line) or of the whole document (unit 6); the selection collapses there.
    void HomeKey(int unit = 5);
    void EndKey(int unit = 5);
    // Selection.TypeText(Text): replaces the selection with the text in the typing format; a
    // "\r" starts a new paragraph in the current paragraph's format.
    void TypeText(const QString& text);
    // Selection.InsertFile(FileName, Range, ConfirmConversions, Link, Attachment): inserts the
    // whole content of a rich-text file (".doc" files hold rich text too; the file is read by
    // its content), tables and pictures included, at the selection; the selection ends after
    // it. Raises an Error naming the file when it cannot be read. Only an empty Range (the
    // whole file) is supported; the flags are accepted and mean nothing here.
    void InsertFile(const QString& fileName, const QString& range = QString(),
                    bool confirmConversions = false, bool link = false, bool attachment = false);
    // Selection.InsertBreak(Type): 7 a page break, 2 a section break starting a new page;
    // the selection ends at the start of the new page.
    void InsertBreak(int type = 7);
    // Selection.Paste: replaces the selection with the rich text RichTransfer holds.
    void Paste();
    // Selection.Copy: RichTransfer takes a copy of the selection.
    void Copy();
    // Selection.Font
    WordFont Font();
    // Selection.ParagraphFormat
    WordParagraphFormat ParagraphFormat();
    // Selection.Style = "正文" (the normal style, by its name) or a built-in style constant
    // (-1 normal, -2 to -4 headings 1 to 3). Raises an Error for a style the stand-in does
    // not have.
    void SetStyle(const QString& name);
    void SetStyle(int builtInStyle);
    // Selection.Find
    WordFind Find();
    // Selection.Range
    WordRange Range() const;
    // Selection.InlineShapes: the pictures of the selection's range.
    WordInlineShapes InlineShapes() const;

private:
    friend class WordApplication;
    explicit WordSelection(word::DocumentState* document) : m_document(document) {}
    word::DocumentState* m_document;
};

} // namespace tarvik
