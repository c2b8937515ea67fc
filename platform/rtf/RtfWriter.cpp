#include "Rtf.h"

#include "RtfCommon.h"
#include "platform/Codepage.h"
#include "platform/DocumentModel.h"
#include "platform/DocumentStructure.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace tarvik {
namespace {

using namespace tarvik::doc;

class RtfWriter {
public:
    explicit RtfWriter(const QTextDocument& document)
        : m_document(document), m_formats(document.allFormats()) {
        addFont(rtf::songTi(), kCharsetGb2312);
        addFont(rtf::timesNewRoman(), kCharsetAnsi);
        m_colours.push_back(QColor(Qt::black).rgb());
    }

    QByteArray write() {
        writeFrame(*m_document.rootFrame());
        // The tables are known only once the body has been written.
        QByteArray body = std::move(m_out);
        m_out.clear();
        writeHeader();
        m_out += body;
        m_out += "}\n";
        return m_out;
    }

private:
    struct Font {
        QString name;
        int charset;
    };

    // A run as it is written: its format words and the text that shares them, or a picture.
    struct Run {
        QByteArray words;
        bool scripted = false;
        bool cp936 = false;
        QString text;
        bool isPicture = false;
        QTextImageFormat picture;
    };

    // ---- elements ----

    // How a paragraph is written where it stands: in the body, in a table cell or in a field
    // result (where breaks have no place), and which word ends it.
    struct Place {
        bool inTable = false;
        bool inField = false;
        const char* end = "par";
    };

    void writeFrame(const QTextFrame& frame) {
        for (auto it = frame.begin(); !it.atEnd(); ++it) {
            if (const QTextFrame* child = it.currentFrame()) {
                writeChildFrame(*child);
            } else if (it.currentBlock().isValid()) {
                writeParagraph(it.currentBlock(), {});
            }
        }
    }

    void writeChildFrame(const QTextFrame& frame) {
        if (const auto* table = qobject_cast<const QTextTable*>(&frame)) {
            writeTable(*table);
        } else if (frame.frameFormat().hasProperty(TocInstructionProperty)) {
            writeTableOfContents(frame);
        } else {
            writeFrame(frame);
        }
    }

    // ---- tables ----

    // Each row states its cells afresh, as word processors expect. A merged cell is a cell
    // at each place of the grid it covers, flagged as the first or a continuation, so that
    // the grid reads back column for column; every place carries the merged cell's format.
    void writeTable(const QTextTable& table) {
        QList<double> widths = columnWidthsPoints(table, m_document);
        QTextTableFormat format = table.format();
        int gap = rtf::pointsToTwips(
            pixelsToPoints(format.hasProperty(QTextFormat::TableCellLeftPadding)
                               ? format.doubleProperty(QTextFormat::TableCellLeftPadding)
                               : format.cellPadding()));
        gap = std::clamp(gap, 0, rtf::kMaxTwips);
        std::vector<int> rights;
        int right = -gap;
        for (double width : widths) {
            right += std::clamp(rtf::pointsToTwips(width), 1, rtf::kMaxTwips);
            rights.push_back(right);
        }
        for (int row = 0; row < table.rows(); ++row) {
            word("trowd");
            word("trgaph", gap);
            word("trleft", -gap);
            if (const int height = rowHeight(table, row); height != 0) {
                word("trrh", height);
            }
            for (int column = 0; column < table.columns(); ++column) {
                writeCellDefinition(table.cellAt(row, column), row, column,
                                    rights[static_cast<std::size_t>(column)]);
            }
            newline();
            for (int column = 0; column < table.columns(); ++column) {
                QTextTableCell cell = table.cellAt(row, column);
                if (cell.row() == row && cell.column() == column) {
                    writeCellContent(cell);
                } else {
                    word("pard");
                    word("intbl");
                    word("cell");
                    newline();
                }
            }
            word("row");
            newline();
        }
    }

    // The row's height as the first cell that starts in it keeps it; 0 when none does.
    static int rowHeight(const QTextTable& table, int row) {
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            if (cell.row() == row && cell.column() == column) {
                const QTextFormat format = cell.format();
                if (format.hasProperty(RowHeightProperty)) {
                    return std::clamp(format.intProperty(RowHeightProperty), -rtf::kMaxTwips,
                                      rtf::kMaxTwips);
                }
            }
        }
        return 0;
    }

    void writeCellDefinition(const QTextTableCell& cell, int row, int column, int right) {
        if (cell.column() == column && cell.columnSpan() > 1) {
            word("clmgf");
        } else if (cell.column() < column) {
            word("clmrg");
        }
        if (cell.row() == row && cell.rowSpan() > 1) {
            word("clvmgf");
        } else if (cell.row() < row) {
            word("clvmrg");
        }
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        if (format.verticalAlignment() == QTextCharFormat::AlignMiddle) {
            word("clvertalc");
        } else if (format.verticalAlignment() == QTextCharFormat::AlignBottom) {
            word("clvertalb");
        }
        const std::pair<CellEdge, const char*> edges[] = {{CellEdge::Top, "clbrdrt"},
                                                          {CellEdge::Left, "clbrdrl"},
                                                          {CellEdge::Bottom, "clbrdrb"},
                                                          {CellEdge::Right, "clbrdrr"}};
        for (auto [edge, name] : edges) {
            CellBorder border = cellBorder(format, edge);
            if (border.line == BorderLine::None) {
                continue;
            }
            word(name);
            word(border.line == BorderLine::Double ? "brdrdb" : "brdrs");
            // A word processor draws at most 75 twips.
            word("brdrw", std::clamp(rtf::pointsToTwips(border.widthPoints), 1, 75));
        }
        word("cellx", right);
    }

    // A nested table is written flat, its cells as paragraphs of the outer cell.
    static void collectBlocks(QTextFrame::iterator it, std::vector<QTextBlock>& blocks) {
        for (; !it.atEnd(); ++it) {
            if (const QTextFrame* child = it.currentFrame()) {
                if (const auto* nested = qobject_cast<const QTextTable*>(child)) {
                    for (const QTextTableCell& cell : cellsOf(*nested)) {
                        collectBlocks(cell.begin(), blocks);
                    }
                } else {
                    collectBlocks(child->begin(), blocks);
                }
            } else if (it.currentBlock().isValid()) {
                blocks.push_back(it.currentBlock());
            }
        }
    }

    void writeCellContent(const QTextTableCell& cell) {
        std::vector<QTextBlock> blocks;
        collectBlocks(cell.begin(), blocks);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            writeParagraph(blocks[i], {true, false, i + 1 == blocks.size() ? "cell" : "par"});
        }
        if (blocks.empty()) {
            word("pard");
            word("intbl");
            word("cell");
            newline();
        }
    }

    // ---- table of contents ----

    // A field whose result is the list as it stands: a word processor shows it and can update
    // it from the instruction.
    void writeTableOfContents(const QTextFrame& frame) {
        // The field opens a paragraph of its own: without this, readers give that paragraph
        // the format of the one before, and a page break before it makes an empty page.
        word("pard");
        m_out += "{";
        word("field");
        m_out += "{\\*";
        word("fldinst");
        // An instruction is words between blanks: tabs and fixed spaces would become control
        // words, which an instruction does not hold.
        QString instruction = frame.frameFormat().property(TocInstructionProperty).toString();
        std::replace_if(
            instruction.begin(), instruction.end(), [](QChar ch) { return ch.isSpace(); }, u' ');
        writeText(instruction, false);
        m_out += "}{";
        word("fldrslt");
        newline();
        std::vector<QTextBlock> blocks;
        collectBlocks(frame.begin(), blocks);
        for (const QTextBlock& block : blocks) {
            writeParagraph(block, {false, true, "par"});
        }
        m_out += "}}";
        newline();
    }

    void writeParagraph(const QTextBlock& block, const Place& place) {
        writeParagraphFormat(block.blockFormat(), block, place);
        // Fragments that differ only in what RTF does not keep make one run, so that the file
        // does not depend on how the document happens to be cut into fragments.
        std::vector<Run> runs;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            if (formatAt(fragment.charFormatIndex()).isImageFormat()) {
                // One object character per picture.
                const QTextImageFormat picture = fragment.charFormat().toImageFormat();
                for (int i = 0; i < fragment.length(); ++i) {
                    runs.push_back(Run{{}, false, false, {}, true, picture});
                }
                continue;
            }
            QString text = fragment.text();
            text.removeIf([](QChar ch) { return rtf::isStructuralCharacter(ch.unicode()); });
            if (text.isEmpty()) {
                continue;
            }
            const RunFormat& format = runFormat(fragment.charFormatIndex());
            if (!runs.empty() && !runs.back().isPicture && runs.back().words == format.words) {
                runs.back().text += text;
            } else {
                runs.push_back(
                    Run{format.words, format.scripted, format.cp936, std::move(text), false, {}});
            }
        }
        // Each paragraph states its formats afresh.
        m_currentFormat.clear();
        for (const Run& run : runs) {
            writeRun(run);
        }
        // The paragraph mark has a format of its own: an empty line is as high as its font.
        // It is never raised or lowered, for the reason writeRun gives.
        const QByteArray& mark = markWords(block.charFormatIndex());
        if (mark != m_currentFormat) {
            m_out += mark;
            m_delimit = true;
        }
        word(place.end);
        newline();
    }

    // A sub- or superscript run is a group of its own: some readers hold back whatever
    // follows \super until its group ends, in case it turns out to be a footnote mark.
    void writeRun(const Run& run) {
        if (run.isPicture) {
            writePicture(run.picture);
            return;
        }
        if (run.scripted) {
            m_out += '{';
            m_out += run.words;
            m_delimit = true;
            beginText();
            writeText(run.text, run.cp936);
            m_out += '}';
            m_delimit = false;
            return;
        }
        if (run.words != m_currentFormat) {
            m_out += run.words;
            m_currentFormat = run.words;
            m_delimit = true;
            beginText();
        }
        writeText(run.text, run.cp936);
    }

    void writeParagraphFormat(const QTextBlockFormat& format, const QTextBlock& block,
                              const Place& place) {
        // A next-page section ends the one before; the first paragraph has none before it.
        const bool breaks = !place.inTable && !place.inField;
        bool section = breaks && startsSection(format) && block.position() > 0;
        if (section) {
            word("sect");
            word("sectd");
            word("sbknxtpg");
            newline();
        }
        word("pard");
        if (int style = headingStyle(format); style >= 1 && style <= 9) {
            word("s", style);
            m_headingStyles.insert(style);
        }
        if (place.inTable) {
            word("intbl");
        } else if (breaks && !section && breaksPageBefore(format)) {
            word("pagebb");
        }
        if (format.hasProperty(OutlineLevelProperty)) {
            if (int level = outlineLevel(format); level >= 1 && level <= 9) {
                word("outlinelevel", level - 1);
            }
        }
        Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
        if (alignment & Qt::AlignHCenter) {
            word("qc");
        } else if (alignment & Qt::AlignJustify) {
            word("qj");
        } else if (alignment & Qt::AlignRight) {
            word("qr");
        } else {
            word("ql");
        }
        writeNonZero("fi", rtf::pointsToTwips(firstLineIndentPoints(format)));
        writeNonZero("li", rtf::pointsToTwips(leftIndentPoints(format)));
        writeNonZero("ri", rtf::pointsToTwips(rightIndentPoints(format)));
        writeLineSpacing(format);
        writeTabStops(format);
    }

    void writeTabStops(const QTextBlockFormat& format) {
        static const char* const leaders[] = {nullptr, "tldot", "tlhyph", "tlul", "tlth", "tlmdot"};
        const auto leader = static_cast<std::size_t>(tabLeader(format));
        for (const QTextOption::Tab& tab : format.tabPositions()) {
            if (tab.type == QTextOption::RightTab) {
                word("tqr");
            } else if (tab.type == QTextOption::CenterTab) {
                word("tqc");
            }
            if (leader < std::size(leaders) && leaders[leader] != nullptr) {
                word(leaders[leader]);
            }
            // RTF measures tab stops from the margin, Qt from the paragraph's indent.
            word("tx", std::clamp(rtf::pointsToTwips(pixelsToPoints(tab.position) +
                                                     leftIndentPoints(format)),
                                  0, rtf::kMaxTwips));
        }
    }

    // Every rule is written, single spacing too: a reader's own default might differ.
    void writeLineSpacing(const QTextBlockFormat& format) {
        int twips = rtf::kSingleLineTwips;
        bool multiple = true;
        double value = lineSpacingValue(format);
        switch (lineSpacingRule(format)) {
        case LineSpacingRule::Single:
            break;
        case LineSpacingRule::OneAndHalf:
            twips = rtf::kSingleLineTwips * 3 / 2;
            break;
        case LineSpacingRule::Double:
            twips = rtf::kSingleLineTwips * 2;
            break;
        case LineSpacingRule::AtLeast:
            if (rtf::pointsToTwips(value) > 0) {
                twips = rtf::pointsToTwips(value);
                multiple = false;
            }
            break;
        case LineSpacingRule::Exactly:
            // A negative height means "exactly" in RTF.
            if (rtf::pointsToTwips(value) > 0) {
                twips = -rtf::pointsToTwips(value);
                multiple = false;
            }
            break;
        case LineSpacingRule::Multiple:
            // The value counts twentieths of a line, RTF 240ths.
            if (double multiple240 = std::round(value * 12);
                multiple240 > 0 && multiple240 <= std::numeric_limits<int>::max()) {
                twips = static_cast<int>(multiple240);
            }
            break;
        }
        word("sl", twips);
        word("slmult", multiple ? 1 : 0);
    }

    // What a character format of the document comes to in the file, worked out once per
    // format: a report has a few dozen formats over thousands of fragments. The first use
    // of a format adds its font and colour to the tables, in the order the text uses them.
    struct RunFormat {
        QByteArray words;
        bool scripted = false;
        bool cp936 = false;
    };

    const QTextFormat& formatAt(int index) const {
        static const QTextFormat none;
        return index >= 0 && index < m_formats.size() ? m_formats[index] : none;
    }
    QTextCharFormat charFormatAt(int index) const { return formatAt(index).toCharFormat(); }

    const RunFormat& runFormat(int index) {
        auto known = m_runFormats.constFind(index);
        if (known != m_runFormats.cend()) {
            return *known;
        }
        const QTextCharFormat format = charFormatAt(index);
        RunFormat run{formatWords(format, true), script(format) != Script::Normal,
                      usesCp936(format)};
        return *m_runFormats.insert(index, std::move(run));
    }

    const QByteArray& markWords(int index) {
        auto known = m_markWords.constFind(index);
        if (known != m_markWords.cend()) {
            return *known;
        }
        return *m_markWords.insert(index, formatWords(charFormatAt(index), false));
    }

    // Each run states all of its format after \plain, so no run depends on the one before.
    QByteArray formatWords(const QTextCharFormat& format, bool withScript) {
        QByteArray words = "\\plain\\f" + QByteArray::number(fontIndex(format));
        double halfPoints = std::round(fontSizePoints(format) * 2);
        if (halfPoints >= rtf::kMinHalfPoints && halfPoints <= rtf::kMaxHalfPoints) {
            words += "\\fs" + QByteArray::number(static_cast<int>(halfPoints));
        }
        words += "\\cf" + QByteArray::number(colourIndex(textColor(format)));
        if (isBold(format)) {
            words += "\\b";
        }
        if (format.fontItalic()) {
            words += "\\i";
        }
        if (format.fontUnderline()) {
            words += "\\ul";
        }
        if (format.fontStrikeOut()) {
            words += "\\strike";
        }
        if (withScript && script(format) == Script::Superscript) {
            words += "\\super";
        } else if (withScript && script(format) == Script::Subscript) {
            words += "\\sub";
        }
        return words;
    }

    // Text of a font with the Chinese character set goes out as code page 936 bytes. Other
    // fonts get every non-ASCII character as \u: word processors decode \'xx by the font's
    // character set, and code page 936 bytes under a Western font would show as Latin letters.
    void writeText(const QString& text, bool cp936) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar ch = text[i];
            char16_t unit = ch.unicode();
            if (cp936 && isPlainWide(unit)) {
                // A stretch of Chinese text is converted at once; converting it a character
                // at a time costs most of the writing.
                qsizetype end = i + 1;
                while (end < text.size() && isPlainWide(text[end].unicode())) {
                    ++end;
                }
                writeCp936(QStringView(text).sliced(i, end - i));
                i = end - 1;
            } else if (unit == u'\t') {
                word("tab");
            } else if (unit == QChar::LineSeparator) {
                word("line");
            } else if (unit == QChar::Nbsp) {
                symbol('~');
            } else if (rtf::isStructuralCharacter(unit)) {
                continue;
            } else if (unit == u'\\' || unit == u'{' || unit == u'}') {
                symbol(static_cast<char>(unit));
            } else if (unit < 0x80) {
                literal(static_cast<char>(unit));
            } else if (cp936 && !ch.isSurrogate() && writeCp936(ch)) {
                continue;
            } else {
                // A surrogate pair becomes two \u, each a signed 16-bit number.
                word("u", static_cast<int16_t>(unit));
                literal('?');
            }
        }
    }

    // Characters that go out as code page 936 bytes where the code page has them: beyond
    // ASCII, and none with a control word or a symbol of its own.
    static bool isPlainWide(char16_t unit) {
        return unit >= 0x80 && unit != QChar::LineSeparator && unit != QChar::Nbsp &&
               !rtf::isStructuralCharacter(unit) && !QChar::isSurrogate(unit);
    }

    // Each character in code page 936 bytes, or as \u where the code page lacks it. No byte
    // of the code page's characters beyond ASCII is a '?', which therefore only stands for a
    // character it lacks.
    void writeCp936(QStringView text) {
        const QByteArray bytes = toCp936(text.toString());
        if (!bytes.contains('?')) {
            for (char byte : bytes) {
                hexByte(static_cast<unsigned char>(byte));
            }
            return;
        }
        for (QChar ch : text) {
            if (!writeCp936(ch)) {
                word("u", static_cast<int16_t>(ch.unicode()));
                literal('?');
            }
        }
    }

    // False when code page 936 lacks the character.
    bool writeCp936(QChar ch) {
        QByteArray bytes = toCp936(QString(ch));
        if (bytes == "?") {
            return false;
        }
        for (char byte : bytes) {
            hexByte(static_cast<unsigned char>(byte));
        }
        return true;
    }

    void writePicture(const QTextImageFormat& format) {
        Picture picture = pictureOf(format);
        if (picture.data.isEmpty()) {
            picture.data = encodedResource(format);
            picture.type = QStringLiteral("png");
        }
        writePicture(picture);
    }

    void writePicture(Picture picture) {
        if (picture.type != QLatin1String("jpeg") && picture.type != QLatin1String("png")) {
            picture.type = pictureType(picture.data);
        }
        if (picture.data.isEmpty() || picture.type.isEmpty()) {
            return; // nothing a reader could show
        }
        const EncodedPicture encoded = encodedPicture(picture.data);
        QSize pixels = encoded.pixels;
        int widthTwips = rtf::pointsToTwips(picture.widthPoints);
        int heightTwips = rtf::pointsToTwips(picture.heightPoints);
        if (!pixels.isValid()) {
            pixels = QSize(std::max(widthTwips, 0) / 15, std::max(heightTwips, 0) / 15);
        }
        // A picture without a size of its own is shown at 96 pixels per inch.
        if (widthTwips <= 0 || heightTwips <= 0) {
            widthTwips = rtf::pointsToTwips(pixelsToPoints(pixels.width()));
            heightTwips = rtf::pointsToTwips(pixelsToPoints(pixels.height()));
        }
        m_out += '{';
        m_delimit = false;
        word("pict");
        word(picture.type == QLatin1String("jpeg") ? "jpegblip" : "pngblip");
        word("picw", pixels.width());
        word("pich", pixels.height());
        word("picwgoal", widthTwips);
        word("pichgoal", heightTwips);
        m_out += encoded.hexLines;
        m_out += '}';
        m_delimit = false;
    }

    // A picture's size in pixels and its bytes as the file writes them.
    struct EncodedPicture {
        QByteArray data; // kept, so that the bytes it was made from stay where they are
        QSize pixels;
        QByteArray hexLines;
    };

    // Reports show the same few pictures again and again, their bytes shared from one place;
    // each is measured and turned into hexadecimal once per thread.
    EncodedPicture encodedPicture(const QByteArray& data) {
        // A large picture is rarely one of those, and is not worth holding on to.
        constexpr qsizetype kLargestKept = 512 * 1024;
        if (data.size() > kLargestKept) {
            return encode(data);
        }
        static thread_local std::vector<EncodedPicture> encoded;
        for (const EncodedPicture& known : encoded) {
            if (known.data.constData() == data.constData() && known.data.size() == data.size()) {
                return known;
            }
        }
        constexpr size_t kKept = 32;
        if (encoded.size() >= kKept) {
            encoded.erase(encoded.begin());
        }
        encoded.push_back(encode(data));
        return encoded.back();
    }

    EncodedPicture encode(const QByteArray& data) {
        return EncodedPicture{data, QImageReader(&pictureBuffer(data)).size(), hexLines(data)};
    }

    // The bytes in hexadecimal, 64 to a line, each line after a line end.
    static QByteArray hexLines(const QByteArray& data) {
        static const char digits[] = "0123456789abcdef";
        constexpr qsizetype kBytesPerLine = 64;
        const qsizetype lines = (data.size() + kBytesPerLine - 1) / kBytesPerLine;
        QByteArray result(data.size() * 2 + lines, Qt::Uninitialized);
        char* out = result.data();
        qsizetype at = 0;
        for (qsizetype i = 0; i < data.size(); ++i) {
            if (i % kBytesPerLine == 0) {
                out[at++] = '\n';
            }
            const auto byte = static_cast<unsigned char>(data[i]);
            out[at++] = digits[byte >> 4];
            out[at++] = digits[byte & 0xF];
        }
        return result;
    }

    // A picture the editor added without keeping its file: its image, saved as PNG.
    QByteArray encodedResource(const QTextImageFormat& format) const {
        QVariant resource = m_document.resource(QTextDocument::ImageResource, QUrl(format.name()));
        QImage image = resource.value<QImage>();
        QByteArray data;
        if (!image.isNull()) {
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        return data;
    }

    QBuffer& pictureBuffer(const QByteArray& data) {
        m_pictureBuffer.close();
        m_pictureBuffer.setData(data);
        m_pictureBuffer.open(QIODevice::ReadOnly);
        return m_pictureBuffer;
    }

    // ---- header ----

    void writeHeader() {
        m_out += "{\\rtf1\\ansi\\ansicpg936\\deff0";
        newline();
        m_out += "{\\fonttbl";
        for (std::size_t i = 0; i < m_fonts.size(); ++i) {
            m_out += '{';
            m_delimit = false;
            word("f", static_cast<int>(i));
            word("fnil");
            word("fcharset", m_fonts[i].charset);
            beginText();
            writeFontName(m_fonts[i].name, usesCp936(m_fonts[i].charset));
            m_out += ";}";
            m_delimit = false;
        }
        m_out += '}';
        newline();
        m_out += "{\\colortbl;";
        for (QRgb colour : m_colours) {
            m_out += QByteArray("\\red") + QByteArray::number(qRed(colour)) + "\\green" +
                     QByteArray::number(qGreen(colour)) + "\\blue" +
                     QByteArray::number(qBlue(colour)) + ';';
        }
        m_out += '}';
        newline();
        writeStylesheet();
        m_delimit = false;
        PageMargins margins = pageMargins(m_document);
        word("paperw", rtf::kPaperWidthTwips);
        word("paperh", rtf::kPaperHeightTwips);
        auto margin = [](double points) {
            return std::clamp(rtf::pointsToTwips(points), 0, rtf::kMaxTwips);
        };
        word("margl", margin(margins.left));
        word("margr", margin(margins.right));
        word("margt", margin(margins.top));
        word("margb", margin(margins.bottom));
        word("uc", 1);
        newline();
        writePagePicture(PagePart::Header, "header");
        writePagePicture(PagePart::Footer, "footer");
    }

    // A page header or footer that holds one centred picture.
    void writePagePicture(PagePart part, const char* destination) {
        std::optional<Picture> picture = pagePicture(m_document, part);
        if (!picture) {
            return;
        }
        m_out += '{';
        word(destination);
        word("pard");
        word("plain");
        word("qc");
        writePicture(*picture);
        word("par");
        m_out += '}';
        m_delimit = false;
        newline();
    }

    // The built-in heading styles the paragraphs use, by the names every word processor knows
    // them by whatever the language of its interface.
    void writeStylesheet() {
        if (m_headingStyles.empty()) {
            return;
        }
        m_out += "{\\stylesheet{\\s0 Normal;}";
        for (int style : m_headingStyles) {
            m_out += '{';
            word("s", style);
            word("outlinelevel", style - 1);
            m_out += " heading " + QByteArray::number(style) + ";}";
        }
        m_out += '}';
        newline();
    }

    // Like text, but nothing in a name may become a control word: the font table knows none.
    void writeFontName(const QString& name, bool cp936) {
        for (QChar ch : name) {
            char16_t unit = ch.unicode();
            if (unit == u'\\' || unit == u'{' || unit == u'}') {
                symbol(static_cast<char>(unit));
            } else if (unit < 0x80) {
                literal(static_cast<char>(unit));
            } else if (!(cp936 && !ch.isSurrogate() && writeCp936(ch))) {
                word("u", static_cast<int16_t>(unit));
                literal('?');
            }
        }
    }

    // ---- tables ----

    // A run without a font of its own is in the document's default font.
    int fontIndex(const QTextCharFormat& format) {
        QString name = rtf::cleanFontName(fontName(format));
        if (name.isEmpty()) {
            return 0;
        }
        int set = charset(format);
        auto known = m_fontIndex.constFind({name, set});
        return known != m_fontIndex.cend() ? *known : addFont(name, set);
    }

    int addFont(const QString& name, int set) {
        int index = static_cast<int>(m_fonts.size());
        m_fonts.push_back({name, set});
        m_fontIndex.insert({name, set}, index);
        return index;
    }

    bool usesCp936(const QTextCharFormat& format) {
        return usesCp936(m_fonts[static_cast<std::size_t>(fontIndex(format))].charset);
    }
    static bool usesCp936(int charset) { return rtf::codePageOfCharset(charset) == 936; }

    // Colour 0 stays "automatic"; the table proper starts at 1.
    int colourIndex(const QColor& colour) {
        QRgb rgb = colour.rgb() | 0xFF000000u;
        for (std::size_t i = 0; i < m_colours.size(); ++i) {
            if (m_colours[i] == rgb) {
                return static_cast<int>(i + 1);
            }
        }
        m_colours.push_back(rgb);
        return static_cast<int>(m_colours.size());
    }

    // ---- output ----

    void word(const char* name) {
        m_out += '\\';
        m_out += name;
        m_delimit = true;
    }
    void word(const char* name, int value) {
        word(name);
        m_out += QByteArray::number(value);
    }
    void writeNonZero(const char* name, int value) {
        if (value != 0) {
            word(name, value);
        }
    }
    void symbol(char ch) {
        m_out += '\\';
        m_out += ch;
        m_delimit = false;
    }
    void hexByte(unsigned char byte) {
        static const char digits[] = "0123456789abcdef";
        m_out += "\\'";
        m_out += digits[byte >> 4];
        m_out += digits[byte & 0xF];
        m_delimit = false;
    }
    // A control word swallows one space after it and would run on into letters, digits or a
    // hyphen.
    void literal(char ch) {
        if (m_delimit && (std::isalnum(static_cast<unsigned char>(ch)) || ch == ' ' || ch == '-')) {
            m_out += ' ';
        }
        m_out += ch;
        m_delimit = false;
    }
    // Ends a row of control words before text, for people reading the file.
    void beginText() {
        if (m_delimit) {
            m_out += ' ';
            m_delimit = false;
        }
    }
    // Line ends in RTF are not text; they keep the file readable.
    void newline() {
        m_out += '\n';
        m_delimit = false;
    }

    const QTextDocument& m_document;
    const QList<QTextFormat> m_formats; // the document's, by the index fragments give
    QHash<int, RunFormat> m_runFormats;
    QHash<int, QByteArray> m_markWords;
    std::vector<Font> m_fonts;
    QHash<std::pair<QString, int>, int> m_fontIndex; // a document may use thousands of fonts
    std::vector<QRgb> m_colours;
    QByteArray m_out;
    bool m_delimit = false;
    QByteArray m_currentFormat; // the format words in force in the paragraph
    std::set<int> m_headingStyles;
    QBuffer m_pictureBuffer;
};

} // namespace

QByteArray writeRtf(const QTextDocument& document) {
    return RtfWriter(document).write();
}

} // namespace tarvik
