// The writers of the construction-scheme document: headings typed straight into the word
// processor, body lines collected in a scratch editor until the next heading moves them over,
// chapter templates merged with the project's values, and the calculation report as the last
// chapter. Rich text moves between the editors and the word processor through RichTransfer,
// never through the user's clipboard.
#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTextCharFormat;

namespace tarvik {

class RichEdit;
class TKxObj;
class TSteelBracket;
class WordApplication;

// Style codes of WriteSchemeLine. Headings go straight into the word processor; every other
// code is a body style of the scratch editor.
constexpr int kSchemeHeadingTitle = 0;       // 22 pt, outline level 1
constexpr int kSchemeHeadingChapter = 12;    // 16 pt, outline level 2
constexpr int kSchemeHeadingSubsection = 11; // 14 pt, outline level 3
constexpr int kSchemeDocumentTitle = 13;     // body: 22 pt bold black

// The first word-processor version whose headings are found by outline level rather than by
// the built-in heading styles, and whose contents table takes twelve arguments.
constexpr int kFirstWordWithOutlineLevels = 10;

bool isSchemeHeading(int style);

// A file the scheme cannot be written without (the template archive, the cover) is missing or
// unreadable. The scheme action tells the user which file and stops; it is not a program fault.
class SchemeFileError : public Error {
public:
    SchemeFileError(const QString& path, const QString& reason);
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// What the user is told about a file the scheme could not read.
QString unreadableFileMessage(const QString& path);

// The body style on a format: 宋体 (GB2312), not bold, then the code's colour, size and weight;
// codes without a row of their own leave the size and colour as they were.
void SetRichStyle(QTextCharFormat& format, int style);
// The indent code's leading spaces.
QString schemeIndent(int indent);
// Appends the text as a paragraph in the caret's format after the indent code's spaces; "$"
// marks a subscript run, "#" a superscript run (both black) and "&" a red run. The caret ends
// after it, no longer sub- or superscript.
void AppendStyledLine(RichEdit& editor, const QString& text, int indent);
// No indents, one and a half lines apart.
void ResetParagraph(RichEdit& editor);

// A value as text of an RTF file in code page 936: characters of the code page as \'XX bytes,
// other characters as \uN escapes, backslashes and braces escaped, line breaks as \line, other
// control characters left out. Nothing in a value can become markup.
QByteArray EscapeRtf(const QString& text);

// The support's columns and beams in one sentence of the method chapter.
QString DescribeSupport(const TSteelBracket& item);

// Copies the whole of source to target's caret; the caret ends after it, nothing selected, and
// nothing is left held for a later paste.
void PasteInto(RichEdit& source, RichEdit& target);

// The state of one scheme action: the word processor and its version, the scratch editor
// that collects body lines, the hidden editor templates are merged in, and the folder the
// chapter templates were extracted into.
class SchemeWriter {
public:
    SchemeWriter(WordApplication& wordApp, int wordVersion, RichEdit& scratch,
                 RichEdit& templateEditor, const QString& templateFolder);

    WordApplication& wordApp() const { return m_wordApp; }
    RichEdit& scratch() const { return m_scratch; }
    int wordVersion() const { return m_wordVersion; }
    const QString& templateFolder() const { return m_templateFolder; }

    // A heading code moves the collected body lines into the document and types the text as
    // a heading; a body code appends the text as a line of the scratch editor.
    void WriteSchemeLine(const QString& text, int indent, int style);
    // The typing format of a heading: outline levels from version 10, heading styles before.
    void SetWordHeading(int style);
    void TypeWordHeading(const QString& text);

    // Writes chapter n with its heading: chapters 1, 2 and 4 from their templates with the
    // project's values (a missing template leaves the heading alone), any other from its
    // ".rtf" template, or its ".doc" template on a new page, or not at all.
    int WriteTemplateSection(int n, RichEdit& editor, const QString& title,
                             const TSteelBracket& item);
    // Puts the chapter template of key into editor, its placeholders replaced by the values in
    // the order "Scheme.ini" lists their keys. Does nothing without the template.
    void MergeTemplate(RichEdit& editor, QStringList values, const QString& key);
    // Holds the whole of a word-processor document for the next paste; false (the user told,
    // nothing held) when it cannot be read.
    bool ReadWordDoc(const QString& file);
    // The calculation chapter: its heading, the item's caption and its report in scheme mode.
    void WriteCalcSection(RichEdit& editor, TKxObj& item, int n);

    // Moves the editor's whole content to the word processor's selection.
    void moveIntoWord(RichEdit& editor);

private:
    QString templatePath(const QString& key, const char* extension) const;
    QString chapterHeading(int n, const QString& title) const;

    WordApplication& m_wordApp;
    int m_wordVersion;
    RichEdit& m_scratch;
    RichEdit& m_templateEditor;
    QString m_templateFolder;
};

// The contents table before the chapters, on a page of its own, in the argument form of the
// version.
void AddSchemeContents(WordApplication& wordApp, int wordVersion);
// The cover document on a page of its own before everything.
void InsertSchemeCover(WordApplication& wordApp, const QString& coverFile);

} // namespace tarvik
