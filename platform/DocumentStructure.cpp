#include "DocumentStructure.h"

#include "Error.h"
#include "Typefaces.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace tarvik::doc {
namespace {

const char* const kMarginsProperty = "tarvikPageMargins";

// A4 in points, as word processors round it (11906 by 16838 twips).
constexpr double kA4WidthPoints = 595.3;
constexpr double kA4HeightPoints = 841.9;

// Where a table of contents indents its deeper levels, per level.
constexpr double kTocIndentPoints = 10.5;
constexpr double kTocFontPoints = 12;
constexpr double kTocTabInsetPoints = 0.5;

double textWidthPoints(const QTextDocument& document) {
    PageMargins margins = pageMargins(document);
    return std::max(kA4WidthPoints - margins.left - margins.right, 72.0);
}

bool isInTableOfContents(const QTextBlock& block) {
    for (QTextFrame* frame = block.document()->frameAt(block.position()); frame != nullptr;
         frame = frame->parentFrame()) {
        if (frame->frameFormat().hasProperty(TocInstructionProperty)) {
            return true;
        }
    }
    return false;
}

// The level at which a heading enters the table of contents; 0 when it stays out.
int tocLevel(const QTextBlockFormat& format, const TocOptions& options) {
    int level = 0;
    if (options.useHeadingStyles) {
        level = headingStyle(format);
    }
    if (options.useOutlineLevels) {
        if (format.hasProperty(OutlineLevelProperty)) {
            level = format.intProperty(OutlineLevelProperty);
        } else if (level == 0) {
            level = outlineLevel(format);
        }
    }
    return level >= options.upperLevel && level <= options.lowerLevel ? level : 0;
}

QString entryText(const QTextBlock& block) {
    QString text = block.text();
    text.remove(QChar::ObjectReplacementCharacter);
    text.replace(QChar::LineSeparator, u' ');
    text.replace(u'\t', u' ');
    return text.trimmed();
}

// Replaces the frame's content by one paragraph per heading, each with its page.
void fillTableOfContents(QTextFrame& frame, const QList<int>& pages) {
    QTextDocument& document = *frame.document();
    const TocOptions options =
        tocOptions(frame.frameFormat().property(TocInstructionProperty).toString());
    const QTextFormat frameFormat = frame.frameFormat();
    const auto leader = frameFormat.hasProperty(TabLeaderProperty)
                            ? static_cast<TabLeader>(frameFormat.intProperty(TabLeaderProperty))
                            : options.tabLeader;

    struct Entry {
        int level;
        QString text;
        int page;
    };
    QList<Entry> entries;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        int level = tocLevel(block.blockFormat(), options);
        if (level == 0 || isInTableOfContents(block)) {
            continue;
        }
        QString text = entryText(block);
        if (!text.isEmpty()) {
            entries.append({level, text, pages.value(block.blockNumber(), 1)});
        }
    }

    QTextCursor cursor(&document);
    cursor.setPosition(frame.firstPosition());
    cursor.setPosition(frame.lastPosition(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QTextCharFormat chars;
    setFontName(chars, QStringLiteral("宋体"));
    setCharset(chars, kCharsetGb2312);
    chars.setFontPointSize(kTocFontPoints);
    // Just inside the margin: a tab stop on the margin itself would push the number to a
    // line of its own.
    const double tabPixels = pointsToPixels(textWidthPoints(document) - kTocTabInsetPoints);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QTextBlockFormat format;
        setIndentsPoints(format, 0, (entries[i].level - options.upperLevel) * kTocIndentPoints, 0);
        if (options.includePageNumbers) {
            // Qt measures tab stops from the paragraph's indent.
            format.setTabPositions({QTextOption::Tab(
                tabPixels - pointsToPixels(leftIndentPoints(format)),
                options.rightAlignPageNumbers ? QTextOption::RightTab : QTextOption::LeftTab)});
            setTabLeader(format, leader);
        }
        if (i == 0) {
            cursor.setBlockFormat(format);
            cursor.setBlockCharFormat(chars);
        } else {
            cursor.insertBlock(format, chars);
        }
        QString line = entries[i].text;
        if (options.includePageNumbers) {
            line += u'\t' + QString::number(entries[i].page);
        }
        cursor.insertText(line, chars);
    }
}

// Qt pads cells by their own format only: a table's left and right padding is given to each
// of its cells that has none of its own.
void padCells(QTextFrame& root) {
    for (QTextFrame* child : root.childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            const QTextTableFormat format = table->format();
            for (QTextTableCell& cell : cellsOf(*table)) {
                QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                bool changed = false;
                for (auto side :
                     {QTextFormat::TableCellLeftPadding, QTextFormat::TableCellRightPadding}) {
                    if (format.hasProperty(side) && !cellFormat.hasProperty(side)) {
                        cellFormat.setProperty(side, format.property(side));
                        changed = true;
                    }
                }
                if (changed) {
                    cell.setFormat(cellFormat);
                }
            }
        }
        padCells(*child);
    }
}

QList<QTextFrame*> tablesOfContents(QTextFrame& root) {
    QList<QTextFrame*> found;
    for (QTextFrame* child : root.childFrames()) {
        if (child->frameFormat().hasProperty(TocInstructionProperty)) {
            found.append(child);
        } else {
            found += tablesOfContents(*child);
        }
    }
    return found;
}

// Filling a table of contents moves what follows it; a second pass sees the pages the first
// one caused.
void fillTablesOfContents(const QList<QTextFrame*>& frames) {
    if (frames.isEmpty()) {
        return;
    }
    QTextDocument& document = *frames.first()->document();
    for (int pass = 0; pass < 2; ++pass) {
        const QList<int> pages = blockPages(document);
        for (QTextFrame* frame : frames) {
            fillTableOfContents(*frame, pages);
        }
    }
}

constexpr QTextLength::Type fixed() {
    return QTextLength::FixedLength;
}

} // namespace

PageMargins pageMargins(const QTextDocument& document) {
    const QVariant stored = document.property(kMarginsProperty);
    if (!stored.isValid()) {
        return {};
    }
    const QList<QVariant> values = stored.toList();
    if (values.size() != 4) {
        return {};
    }
    return PageMargins{values[0].toDouble(), values[1].toDouble(), values[2].toDouble(),
                       values[3].toDouble()};
}

void setPageMargins(QTextDocument& document, const PageMargins& margins) {
    document.setProperty(kMarginsProperty,
                         QList<QVariant>{margins.left, margins.right, margins.top, margins.bottom});
}

namespace {
const char* pagePictureProperty(PagePart part) {
    return part == PagePart::Header ? "tarvikHeaderPicture" : "tarvikFooterPicture";
}
} // namespace

void setPagePicture(QTextDocument& document, PagePart part, const Picture& picture) {
    document.setProperty(
        pagePictureProperty(part),
        QList<QVariant>{picture.data, picture.type, picture.widthPoints, picture.heightPoints});
}

std::optional<Picture> pagePicture(const QTextDocument& document, PagePart part) {
    const QList<QVariant> values = document.property(pagePictureProperty(part)).toList();
    if (values.size() != 4) {
        return std::nullopt;
    }
    return Picture{values[0].toByteArray(), values[1].toString(), values[2].toDouble(),
                   values[3].toDouble()};
}

QPageLayout pageLayout(const QTextDocument& document) {
    PageMargins margins = pageMargins(document);
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(margins.left, margins.top, margins.right, margins.bottom),
                       QPageLayout::Point);
}

std::unique_ptr<QTextDocument> pagedCopy(const QTextDocument& document, QPagedPaintDevice& device) {
    useRenderingFaces();
    std::unique_ptr<QTextDocument> copy(document.clone());
    // Laid out for the device itself, so that lines break where they are drawn.
    copy->documentLayout()->setPaintDevice(&device);
    copy->setDocumentMargin(0);
    padCells(*copy->rootFrame());
    copy->setPageSize(device.pageLayout().paintRectPixels(device.logicalDpiY()).size());
    return copy;
}

bool breaksPageBefore(const QTextBlockFormat& format) {
    return (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
}

void setBreaksPageBefore(QTextBlockFormat& format, bool breaks) {
    auto policy = format.pageBreakPolicy();
    if (breaks) {
        policy |= QTextFormat::PageBreak_AlwaysBefore;
    } else {
        policy &= ~QTextFormat::PageBreakFlags(QTextFormat::PageBreak_AlwaysBefore);
    }
    format.setPageBreakPolicy(policy);
}

bool startsSection(const QTextBlockFormat& format) {
    return format.boolProperty(SectionBreakBeforeProperty);
}

void setStartsSection(QTextBlockFormat& format, bool starts) {
    if (starts) {
        format.setProperty(SectionBreakBeforeProperty, true);
        setBreaksPageBefore(format, true);
    } else {
        format.clearProperty(SectionBreakBeforeProperty);
    }
}

int outlineLevel(const QTextBlockFormat& format) {
    if (format.hasProperty(OutlineLevelProperty)) {
        return format.intProperty(OutlineLevelProperty);
    }
    return headingStyle(format);
}

void setOutlineLevel(QTextBlockFormat& format, int level) {
    if (level > 0) {
        format.setProperty(OutlineLevelProperty, level);
    } else {
        format.clearProperty(OutlineLevelProperty);
    }
}

int headingStyle(const QTextBlockFormat& format) {
    return format.hasProperty(HeadingStyleProperty) ? format.intProperty(HeadingStyleProperty) : 0;
}

void setHeadingStyle(QTextBlockFormat& format, int level) {
    if (level > 0) {
        format.setProperty(HeadingStyleProperty, level);
    } else {
        format.clearProperty(HeadingStyleProperty);
    }
}

TabLeader tabLeader(const QTextBlockFormat& format) {
    return format.hasProperty(TabLeaderProperty)
               ? static_cast<TabLeader>(format.intProperty(TabLeaderProperty))
               : TabLeader::Spaces;
}

void setTabLeader(QTextBlockFormat& format, TabLeader leader) {
    if (leader == TabLeader::Spaces) {
        format.clearProperty(TabLeaderProperty);
    } else {
        format.setProperty(TabLeaderProperty, static_cast<int>(leader));
    }
}

QTextTable* insertTable(QTextCursor& cursor, int rows, const QList<double>& columnWidthsPoints,
                        double cellPaddingPoints) {
    if (rows < 1 || columnWidthsPoints.isEmpty()) {
        throw Error(QStringLiteral("A table needs at least one row and one column"));
    }
    QTextTableFormat format;
    format.setBorderCollapse(true);
    format.setBorder(0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setMargin(0);
    format.setProperty(QTextFormat::TableCellLeftPadding, pointsToPixels(cellPaddingPoints));
    format.setProperty(QTextFormat::TableCellRightPadding, pointsToPixels(cellPaddingPoints));
    QList<QTextLength> widths;
    for (double points : columnWidthsPoints) {
        widths.append(QTextLength(fixed(), pointsToPixels(std::max(points, 0.0))));
    }
    format.setColumnWidthConstraints(widths);
    return cursor.insertTable(rows, static_cast<int>(columnWidthsPoints.size()), format);
}

QList<QTextTableCell> cellsOf(const QTextTable& table) {
    QList<QTextTableCell> cells;
    for (int row = 0; row < table.rows(); ++row) {
        for (int column = 0; column < table.columns(); ++column) {
            QTextTableCell cell = table.cellAt(row, column);
            if (cell.row() == row && cell.column() == column) {
                cells.append(cell);
            }
        }
    }
    return cells;
}

QList<double> columnWidthsPoints(const QTextTable& table, const QTextDocument& document) {
    const QList<QTextLength> constraints = table.format().columnWidthConstraints();
    const int columns = table.columns();
    double fixedPoints = 0;
    int open = 0;
    const double textWidth = textWidthPoints(document);
    // Fixed widths as they are, percentages of the text width; the other columns share what
    // is left.
    auto given = [&](int column) -> std::optional<double> {
        if (column >= constraints.size()) {
            return std::nullopt;
        }
        const QTextLength& length = constraints[column];
        if (length.type() == fixed()) {
            return pixelsToPoints(length.rawValue());
        }
        if (length.type() == QTextLength::PercentageLength) {
            return textWidth * length.rawValue() / 100;
        }
        return std::nullopt;
    };
    for (int column = 0; column < columns; ++column) {
        if (auto width = given(column)) {
            fixedPoints += *width;
        } else {
            ++open;
        }
    }
    const double share = open > 0 ? std::max(textWidth - fixedPoints, 0.0) / open : 0;
    QList<double> widths;
    for (int column = 0; column < columns; ++column) {
        widths.append(given(column).value_or(share));
    }
    return widths;
}

CellBorder cellBorder(const QTextTableCellFormat& format, CellEdge edge) {
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_None;
    double width = 0;
    switch (edge) {
    case CellEdge::Left:
        style = format.leftBorderStyle();
        width = format.leftBorder();
        break;
    case CellEdge::Top:
        style = format.topBorderStyle();
        width = format.topBorder();
        break;
    case CellEdge::Right:
        style = format.rightBorderStyle();
        width = format.rightBorder();
        break;
    case CellEdge::Bottom:
        style = format.bottomBorderStyle();
        width = format.bottomBorder();
        break;
    }
    if (width <= 0 || style == QTextFrameFormat::BorderStyle_None) {
        return {};
    }
    // Qt draws a double border as two lines in a third of the width each.
    bool isDouble = style == QTextFrameFormat::BorderStyle_Double;
    return {isDouble ? BorderLine::Double : BorderLine::Single,
            pixelsToPoints(isDouble ? width / 3 : width)};
}

void setCellBorder(QTextTableCellFormat& format, CellEdge edge, const CellBorder& border) {
    double width = 0;
    auto style = QTextFrameFormat::BorderStyle_None;
    if (border.line != BorderLine::None && border.widthPoints > 0) {
        bool isDouble = border.line == BorderLine::Double;
        width = pointsToPixels(isDouble ? border.widthPoints * 3 : border.widthPoints);
        style =
            isDouble ? QTextFrameFormat::BorderStyle_Double : QTextFrameFormat::BorderStyle_Solid;
    }
    switch (edge) {
    case CellEdge::Left:
        format.setLeftBorder(width);
        format.setLeftBorderStyle(style);
        format.setLeftBorderBrush(Qt::black);
        break;
    case CellEdge::Top:
        format.setTopBorder(width);
        format.setTopBorderStyle(style);
        format.setTopBorderBrush(Qt::black);
        break;
    case CellEdge::Right:
        format.setRightBorder(width);
        format.setRightBorderStyle(style);
        format.setRightBorderBrush(Qt::black);
        break;
    case CellEdge::Bottom:
        format.setBottomBorder(width);
        format.setBottomBorderStyle(style);
        format.setBottomBorderBrush(Qt::black);
        break;
    }
}

TocOptions tocOptions(const QString& instruction) {
    TocOptions options;
    static const QRegularExpression levels(QStringLiteral("\\\\o\\s*\"(\\d)-(\\d)\""));
    QRegularExpressionMatch match = levels.match(instruction);
    options.useHeadingStyles = match.hasMatch();
    if (match.hasMatch()) {
        options.upperLevel = std::clamp(match.captured(1).toInt(), 1, 9);
        options.lowerLevel = std::clamp(match.captured(2).toInt(), options.upperLevel, 9);
    }
    const QStringList words = instruction.split(u' ', Qt::SkipEmptyParts);
    auto has = [&words](const char* sw) {
        return words.contains(QLatin1String(sw), Qt::CaseInsensitive);
    };
    options.useOutlineLevels = has("\\u");
    options.useHyperlinks = has("\\h");
    options.includePageNumbers = !has("\\n");
    return options;
}

QString tocInstruction(const TocOptions& options) {
    QString instruction = QStringLiteral(" TOC");
    if (options.useHeadingStyles) {
        instruction += QStringLiteral(" \\o \"%1-%2\"")
                           .arg(std::clamp(options.upperLevel, 1, 9))
                           .arg(std::clamp(options.lowerLevel, 1, 9));
    }
    if (options.useHyperlinks) {
        instruction += QStringLiteral(" \\h");
    }
    instruction += QStringLiteral(" \\z");
    if (options.useOutlineLevels) {
        instruction += QStringLiteral(" \\u");
    }
    if (!options.includePageNumbers) {
        instruction += QStringLiteral(" \\n");
    }
    return instruction + u' ';
}

QList<int> blockPages(const QTextDocument& document) {
    QByteArray sink;
    QBuffer buffer(&sink);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(pageLayout(document));
    writer.setResolution(kPageResolution);
    std::unique_ptr<QTextDocument> copy = pagedCopy(document, writer);
    const double pageHeight = copy->pageSize().height();
    QAbstractTextDocumentLayout* layout = copy->documentLayout();
    QList<int> pages;
    pages.reserve(copy->blockCount());
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        double top = layout->blockBoundingRect(block).top();
        // A first line that did not fit was moved to the next page inside its block.
        if (block.layout() != nullptr && block.layout()->lineCount() > 0) {
            top += block.layout()->lineAt(0).y();
        }
        pages.append(pageHeight > 0 ? static_cast<int>(std::floor(top / pageHeight)) + 1 : 1);
    }
    return pages;
}

QTextFrame* insertTableOfContents(QTextCursor& cursor, const TocOptions& options) {
    QTextFrameFormat format;
    format.setProperty(TocInstructionProperty, tocInstruction(options));
    format.setProperty(TabLeaderProperty, static_cast<int>(options.tabLeader));
    QTextFrame* frame = cursor.insertFrame(format);
    fillTablesOfContents({frame});
    return frame;
}

void updateTablesOfContents(QTextDocument& document) {
    fillTablesOfContents(tablesOfContents(*document.rootFrame()));
}

} // namespace tarvik::doc
