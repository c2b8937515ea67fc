// Documents with tables, breaks, headings, margins and a table of contents, and the structure
// of a document as text, so that two documents compare by what a reader of them would see.
#pragma once

#include "RtfTestSupport.h"

#include "platform/DocumentStructure.h"

#include <QTextFrame>
#include <QTextTable>

namespace tarvik::test {

inline QString describeBorders(const QTextTableCellFormat& format) {
    using namespace tarvik::doc;
    QString out;
    const std::pair<CellEdge, char> edges[] = {{CellEdge::Left, 'l'},
                                               {CellEdge::Top, 't'},
                                               {CellEdge::Right, 'r'},
                                               {CellEdge::Bottom, 'b'}};
    for (auto [edge, name] : edges) {
        CellBorder border = cellBorder(format, edge);
        if (border.line != BorderLine::None) {
            out += QStringLiteral(" %1=%2%3")
                       .arg(QChar::fromLatin1(name))
                       .arg(border.line == BorderLine::Double ? QStringLiteral("double")
                                                              : QStringLiteral("single"))
                       .arg(border.widthPoints);
        }
    }
    return out;
}

inline void describeFrame(const QTextFrame& frame, const QString& indent, QString& out);

inline void describeBlock(const QTextBlock& block, const QString& indent, QString& out) {
    using namespace tarvik::doc;
    QTextBlockFormat format = block.blockFormat();
    out += indent + QStringLiteral("P");
    if (startsSection(format)) {
        out += QStringLiteral(" section");
    } else if (breaksPageBefore(format)) {
        out += QStringLiteral(" page");
    }
    if (format.hasProperty(OutlineLevelProperty)) {
        out += QStringLiteral(" outline=%1").arg(outlineLevel(format));
    }
    if (headingStyle(format) > 0) {
        out += QStringLiteral(" heading=%1").arg(headingStyle(format));
    }
    for (const QTextOption::Tab& tab : format.tabPositions()) {
        out += QStringLiteral(" tab=%1%2/%3")
                   .arg(tab.type == QTextOption::RightTab ? QStringLiteral("right") : QString())
                   .arg(std::round(pixelsToPoints(tab.position) * 10) / 10)
                   .arg(static_cast<int>(tabLeader(format)));
    }
    QString text = block.text();
    text.replace(QChar::ObjectReplacementCharacter, QStringLiteral("[picture]"));
    text.replace(u'\t', QStringLiteral("<tab>"));
    out += QStringLiteral(" \"%1\"\n").arg(text);
}

inline void describeFrame(const QTextFrame& frame, const QString& indent, QString& out) {
    using namespace tarvik::doc;
    for (auto it = frame.begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child)) {
                QStringList widths;
                for (double width : columnWidthsPoints(*table, *frame.document())) {
                    widths += QString::number(std::round(width * 10) / 10);
                }
                out += indent + QStringLiteral("Table %1x%2 widths=%3\n")
                                    .arg(table->rows())
                                    .arg(table->columns())
                                    .arg(widths.join(u','));
                for (const QTextTableCell& cell : cellsOf(*table)) {
                    QTextTableCellFormat format = cell.format().toTableCellFormat();
                    out +=
                        indent + QStringLiteral("  Cell %1,%2 span=%3x%4%5%6\n")
                                     .arg(cell.row())
                                     .arg(cell.column())
                                     .arg(cell.rowSpan())
                                     .arg(cell.columnSpan())
                                     .arg(describeBorders(format))
                                     .arg(format.verticalAlignment() == QTextCharFormat::AlignMiddle
                                              ? QStringLiteral(" middle")
                                              : QString());
                    for (auto inner = cell.begin(); !inner.atEnd(); ++inner) {
                        describeBlock(inner.currentBlock(), indent + QStringLiteral("    "), out);
                    }
                }
            } else {
                out += indent +
                       QStringLiteral("Frame %1\n")
                           .arg(child->frameFormat().property(TocInstructionProperty).toString());
                describeFrame(*child, indent + QStringLiteral("  "), out);
            }
        } else {
            describeBlock(it.currentBlock(), indent, out);
        }
    }
}

inline std::string describeStructure(const QTextDocument& document) {
    QString out;
    doc::PageMargins margins = doc::pageMargins(document);
    out += QStringLiteral("Margins %1 %2 %3 %4\n")
               .arg(margins.left)
               .arg(margins.right)
               .arg(margins.top)
               .arg(margins.bottom);
    describeFrame(*document.rootFrame(), QString(), out);
    return out.toStdString();
}

// Adds a paragraph of 宋体 text with the given block format.
inline void addParagraph(QTextCursor& cursor, const QString& text,
                         const QTextBlockFormat& format = QTextBlockFormat(), bool first = false) {
    QTextCharFormat chars;
    doc::setFontName(chars, kSong);
    doc::setCharset(chars, doc::kCharsetGb2312);
    chars.setFontPointSize(12);
    if (first) {
        cursor.setBlockFormat(format);
        cursor.setBlockCharFormat(chars);
    } else {
        cursor.insertBlock(format, chars);
    }
    cursor.insertText(text, chars);
}

inline QTextBlockFormat headingFormat(int outline, int style) {
    QTextBlockFormat format;
    doc::setOutlineLevel(format, outline);
    doc::setHeadingStyle(format, style);
    return format;
}

// A table of four columns and three rows: the header merged over two columns, a cell merged
// over two rows, double outer and single inner borders, a superscript and a picture in cells.
inline QTextTable* addTable(QTextDocument& document, QTextCursor& cursor) {
    using namespace tarvik::doc;
    QTextTable* table = insertTable(cursor, 3, {60, 90, 60, 90});
    table->mergeCells(0, 0, 1, 2);
    table->mergeCells(1, 3, 2, 1);
    const char* texts[3][4] = {{"工程名称", "", "部位", "支架"},
                               {"参数", "q=1.2", "简图", "合格"},
                               {"材料", "Q235", "结论", ""}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            QTextTableCell cell = table->cellAt(row, column);
            if (cell.row() != row || cell.column() != column) {
                continue;
            }
            QTextTableCellFormat format;
            for (CellEdge edge :
                 {CellEdge::Left, CellEdge::Top, CellEdge::Right, CellEdge::Bottom}) {
                bool outer = (edge == CellEdge::Left && column == 0) ||
                             (edge == CellEdge::Top && row == 0) ||
                             (edge == CellEdge::Right &&
                              cell.column() + cell.columnSpan() == table->columns()) ||
                             (edge == CellEdge::Bottom && cell.row() + cell.rowSpan() == 3);
                setCellBorder(format, edge,
                              outer ? CellBorder{BorderLine::Double, 0.75}
                                    : CellBorder{BorderLine::Single, 0.5});
            }
            if (row == 1 && column == 3) {
                format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            }
            cell.setFormat(format);
            QTextCursor inCell = cell.firstCursorPosition();
            QTextCharFormat chars;
            setFontName(chars, kSong);
            setCharset(chars, kCharsetGb2312);
            chars.setFontPointSize(10.5);
            inCell.insertText(QString::fromUtf8(texts[row][column]), chars);
            if (row == 1 && column == 1) {
                QTextCharFormat super = chars;
                setScript(super, Script::Superscript);
                super.setForeground(kRed);
                inCell.insertText(QStringLiteral("2"), super);
                inCell.insertBlock();
                inCell.insertText(QStringLiteral("second line"), chars);
            }
            if (row == 1 && column == 2) {
                inCell.insertImage(pictureFormat(document, {encodedImage("PNG", 20, 10, kGreen),
                                                            QStringLiteral("png"), 30, 15}));
            }
        }
    }
    cursor.setPosition(table->lastPosition() + 1);
    return table;
}

// Cover, contents, a table, a page break, a next-page section and headings of three levels
// (by outline level and by heading style), on pages with margins of their own.
inline void buildStructuredDocument(QTextDocument& document) {
    using namespace tarvik::doc;
    setPageMargins(document, {71, 71, 72, 72});
    QTextCursor cursor(&document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    addParagraph(cursor, QStringLiteral("施工方案"), centred, true);
    cursor.insertBlock();
    insertTableOfContents(cursor, TocOptions());
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat pageBreak;
    setBreaksPageBefore(pageBreak, true);
    addParagraph(cursor, QStringLiteral("第一节  编制依据"), [] {
        QTextBlockFormat format = headingFormat(1, 0);
        setBreaksPageBefore(format, true);
        return format;
    }());
    addParagraph(cursor, QStringLiteral("正文一"));
    cursor.insertBlock();
    addTable(document, cursor);
    addParagraph(cursor, QStringLiteral("一、荷载"), headingFormat(2, 0), true);
    addParagraph(cursor, QStringLiteral("新的一页"), pageBreak);
    QTextBlockFormat section = headingFormat(0, 1);
    setStartsSection(section, true);
    addParagraph(cursor, QStringLiteral("第二节  工程概况"), section);
    addParagraph(cursor, QStringLiteral("二、材料"), headingFormat(0, 2));
    addParagraph(cursor, QStringLiteral("（一）钢材"), headingFormat(3, 3));
    addParagraph(cursor, QStringLiteral("第四级不列入"), headingFormat(4, 0));
    updateTablesOfContents(document);
}

} // namespace tarvik::test
