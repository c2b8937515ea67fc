#include "Rtf.h"

#include "RtfCommon.h"
#include "RtfTokenizer.h"
#include "platform/DocumentModel.h"
#include "platform/DocumentStructure.h"
#include "platform/Error.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// How damage is met:
// - Input that does not start with "{\rtf", a bad \'xx escape, a number beyond 32 bits, \bin
//   data past the end or above 32 MiB, picture data that is not hexadecimal or above 32 MiB,
//   a picture that does not decode, a picture above 40 megapixels, pictures that together
//   pass the budget for decoded pictures and groups nested deeper than 256 raise an Error
//   naming the byte where the damage starts.
// - A file whose closing braces are missing is read as far as it goes when it ends in the
//   document's text: tools that cut files lose the braces first, word processors open such
//   files, and nothing read so far is in doubt. A file that ends inside the font table, the
//   colour table, a picture or another group whose end is needed raises an Error instead:
//   what would follow it is missing, not just its braces.
// - Tables past kMaxTableColumns columns or the document's kMaxTableCells raise an Error; a
//   row never closed keeps the cells it has, a continued merge without a start is a cell of
//   its own, and nested tables are read flat into the cell that holds them.
// - Whatever follows the brace that closes the outermost group is ignored.
// - On any error the document is left empty, never half read.

namespace tarvik {
namespace {

using namespace tarvik::doc;
using rtf::Token;

enum class Destination {
    Text,             // the document's text
    FontTable,        // \fonttbl
    ColourTable,      // \colortbl
    Picture,          // \pict
    StyleSheet,       // \stylesheet: only which styles are the built-in headings
    FieldInstruction, // \fldinst: what a field computes
    Skip,             // anything that is not shown: document information, unknown \*
};

// The character format of the state: what the control words say, not yet a QTextCharFormat.
// What \dbch associates with Chinese, Japanese and Korean characters through \af, \afs,
// \ab and \ai; a word processor may give them a font, size and weight of their own. -1 and
// 0 leave the run's own property in force.
struct DoubleByteProps {
    int font = -1;
    int halfPoints = 0;
    int bold = -1;
    int italic = -1;

    bool operator==(const DoubleByteProps&) const = default;
};

struct CharProps {
    int font = -1;      // the \f number; -1 is the document's default font
    int halfPoints = 0; // 0 when no size was given
    int colour = 0;     // index into the colour table; 0 is automatic
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false; // \v: not shown, so not read
    Script script = Script::Normal;
    DoubleByteProps doubleByte;

    bool operator==(const CharProps&) const = default;

    // The properties of characters of either kind, each with nothing left to associate.
    CharProps forSingleByte() const {
        CharProps props = *this;
        props.doubleByte = DoubleByteProps();
        return props;
    }
    CharProps forDoubleByte() const {
        CharProps props = forSingleByte();
        if (doubleByte.font >= 0) {
            props.font = doubleByte.font;
        }
        if (doubleByte.halfPoints > 0) {
            props.halfPoints = doubleByte.halfPoints;
        }
        if (doubleByte.bold >= 0) {
            props.bold = doubleByte.bold != 0;
        }
        if (doubleByte.italic >= 0) {
            props.italic = doubleByte.italic != 0;
        }
        return props;
    }
};

// Characters a word processor counts as double-byte: the scripts of China, Japan and Korea,
// their punctuation and full-width forms, and whatever lies beyond the basic plane.
bool isDoubleByteCharacter(char16_t unit) {
    return (unit >= 0x2E80 && unit <= 0x9FFF) || (unit >= 0xAC00 && unit <= 0xD7AF) ||
           (unit >= 0xD800 && unit <= 0xDFFF) || (unit >= 0xF900 && unit <= 0xFAFF) ||
           (unit >= 0xFE30 && unit <= 0xFE4F) || (unit >= 0xFF00 && unit <= 0xFFEF);
}

struct TabStop {
    int twips = 0;
    QTextOption::TabType type = QTextOption::LeftTab;
};

struct ParaProps {
    Qt::Alignment alignment = Qt::AlignLeft;
    int firstLineTwips = 0;
    int leftTwips = 0;
    int rightTwips = 0;
    int lineSpacing = 0; // \sl: 0 is automatic, negative is "exactly"
    bool lineMultiple = false;
    bool inTable = false;     // \intbl
    bool breakBefore = false; // \pagebb
    int outlineLevel = 0;     // 1 to 9; 0 for body text
    int style = 0;            // \s
    std::vector<TabStop> tabs;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    TabLeader tabLeader = TabLeader::Spaces;
};

// A paragraph held back until the table or field that holds it is complete.
struct Piece {
    QString text; // one object character for a picture
    QTextCharFormat format;
};
struct HeldParagraph {
    QTextBlockFormat block;
    QTextCharFormat mark;
    std::vector<Piece> pieces;
};
using HeldText = std::vector<HeldParagraph>;

// What \cellx defines of one cell of the row.
struct CellDefinition {
    int right = 0;            // twips
    bool mergesFirst = false; // \clmgf
    bool mergesNext = false;  // \clmrg
    bool mergesDown = false;  // \clvmgf
    bool mergesAbove = false; // \clvmrg
    QTextCharFormat::VerticalAlignment alignment = QTextCharFormat::AlignTop;
    std::array<CellBorder, 4> borders; // by CellEdge
};

struct RowDefinition {
    int gap = 108;  // \trgaph: half the space between cells
    int left = 0;   // \trleft
    int height = 0; // \trrh: at least (positive) or exactly (negative), twips; 0 as high as needed
    std::vector<CellDefinition> cells;
};

struct TableRow {
    RowDefinition definition;
    std::vector<HeldText> cells;
};

struct TableInProgress {
    std::vector<TableRow> rows;
    std::vector<HeldText> cells; // of the row not yet ended
    HeldText cell;               // the cell being read
};

struct Field {
    std::size_t depth; // of the group \field opened
    QString instruction;
};

struct ContentsInProgress {
    std::size_t depth; // of the group \fldrslt opened
    QString instruction;
    HeldText text;
};

// Everything a group inherits from its parent and loses when it closes.
struct GroupState {
    Destination destination = Destination::Text;
    bool beginsDestination = false; // the destination ends when this group closes
    QByteArrayView destinationWord; // for messages
    CharProps chars;
    ParaProps para;
    int unicodeSkip = 1;               // \uc
    bool associatesDoubleByte = false; // \dbch came after \loch, \hich, \ltrch and \rtlch
};

struct Font {
    QString name;
    int charset = kCharsetAnsi;
    int codePage = 0; // \cpg; 0 to follow the character set
};

// A font table entry while its words and name arrive.
struct FontEntry {
    bool open = false;
    int number = 0;
    Font font;
};

struct PictureData {
    QString type; // "jpeg", "png", or empty for kinds that are not read
    QByteArray bytes;
    int highNibble = -1;
    int widthGoal = 0; // twips
    int heightGoal = 0;
    int scaleX = 100; // percent
    int scaleY = 100;
    qsizetype offset = 0;
};

class RtfReader;
using Handler = void (*)(RtfReader&, const Token&);
using KeywordTable = std::unordered_map<std::string_view, Handler>;

std::string_view view(QByteArrayView bytes) {
    return {bytes.data(), static_cast<std::size_t>(bytes.size())};
}

bool toggle(const Token& token) {
    return !token.hasParameter || token.parameter != 0;
}
int parameterOr(const Token& token, int fallback) {
    return token.hasParameter ? token.parameter : fallback;
}

class RtfReader {
public:
    RtfReader(QByteArrayView input, QTextDocument& document)
        : m_tokens(input), m_document(document), m_cursor(&document) {}

    void read() {
        for (;;) {
            Token token = m_tokens.next();
            if (token.kind != Token::Kind::Text && token.kind != Token::Kind::HexByte) {
                flushBytes();
            }
            if (token.kind == Token::Kind::End) {
                endOfInput();
                return;
            }
            m_tokenOffset = token.offset;
            bool atGroupStart = std::exchange(m_atGroupStart, false);
            bool ignorable = std::exchange(m_ignorable, false);
            if (token.kind == Token::Kind::GroupStart || token.kind == Token::Kind::GroupEnd) {
                m_fallbackLeft = 0;
            } else if (m_fallbackLeft > 0 && skipFallback(token)) {
                continue;
            }
            if (token.kind == Token::Kind::ControlSymbol && token.symbol == '*') {
                m_ignorable = true;
                m_atGroupStart = atGroupStart;
                continue;
            }
            if (ignorable) {
                ignorableDestination(token, atGroupStart);
            }
            switch (token.kind) {
            case Token::Kind::GroupStart:
                openGroup(token);
                break;
            case Token::Kind::GroupEnd:
                if (!closeGroup()) {
                    return;
                }
                break;
            case Token::Kind::ControlWord:
                controlWord(token, atGroupStart);
                break;
            case Token::Kind::ControlSymbol:
                controlSymbol(token);
                break;
            case Token::Kind::HexByte:
                bytes(QByteArrayView(&token.byte, 1), token.offset);
                break;
            case Token::Kind::Text:
                bytes(token.data, token.offset);
                break;
            case Token::Kind::Binary:
                binary(token);
                break;
            case Token::Kind::End:
                break;
            }
        }
    }

private:
    GroupState& state() { return m_groups.back(); }
    Destination destination() const { return m_groups.back().destination; }

    // ---- groups and destinations ----

    void openGroup(const Token& token) {
        if (m_groups.size() >= static_cast<std::size_t>(rtf::kMaxGroupDepth)) {
            throw Error(QStringLiteral("The RTF nests groups more than %1 deep at byte %2")
                            .arg(rtf::kMaxGroupDepth)
                            .arg(token.offset));
        }
        GroupState child = m_groups.empty() ? GroupState() : state();
        child.beginsDestination = false;
        m_groups.push_back(child);
        m_atGroupStart = true;
        m_groupStartOffset = token.offset;
    }

    // False once the outermost group has closed.
    bool closeGroup() {
        if (m_groups.empty()) {
            return false;
        }
        const GroupState& closing = state();
        if (closing.destination == Destination::FontTable) {
            commitFont(); // entries may leave out the final ';'
        }
        if (closing.destination == Destination::StyleSheet) {
            commitStyle();
        }
        if (m_contents && m_contents->depth == m_groups.size()) {
            finishContents();
        }
        if (!m_fields.empty() && m_fields.back().depth == m_groups.size()) {
            m_fields.pop_back();
        }
        if (closing.beginsDestination && closing.destination == Destination::Picture) {
            insertPicture();
        }
        if (m_groups.size() == 1) {
            finishDocument();
            m_groups.pop_back();
            return false;
        }
        m_groups.pop_back();
        return true;
    }

    // The words that open a destination. Text keeps the group in the destination it is in,
    // so that "\*" in front of it does not hide what it holds.
    static const std::unordered_map<std::string_view, Destination>& destinations() {
        static const std::unordered_map<std::string_view, Destination> table = {
            {"fonttbl", Destination::FontTable},
            {"colortbl", Destination::ColourTable},
            {"pict", Destination::Picture},
            {"stylesheet", Destination::StyleSheet},
            {"fldinst", Destination::FieldInstruction},
            // the visible part of pictures, fields, objects and shapes
            {"shppict", Destination::Text},
            {"field", Destination::Text},
            {"fldrslt", Destination::Text},
            {"result", Destination::Text},
            {"shprslt", Destination::Text},
            // numbers of list paragraphs as text, for readers without lists
            {"listtext", Destination::Text},
            {"pntext", Destination::Text},
            // not shown, or shown some other way
            {"nonshppict", Destination::Skip},
            {"nonesttables", Destination::Skip}, // a flat copy of nested tables
            {"nesttableprops", Destination::Skip},
            {"info", Destination::Skip},
            {"header", Destination::Skip},
            {"headerl", Destination::Skip},
            {"headerr", Destination::Skip},
            {"headerf", Destination::Skip},
            {"footer", Destination::Skip},
            {"footerl", Destination::Skip},
            {"footerr", Destination::Skip},
            {"footerf", Destination::Skip},
            {"footnote", Destination::Skip},
            {"annotation", Destination::Skip},
            {"pn", Destination::Skip},
            {"listtable", Destination::Skip},
            {"listoverridetable", Destination::Skip},
            {"revtbl", Destination::Skip},
            {"rsidtbl", Destination::Skip},
            {"filetbl", Destination::Skip},
            {"generator", Destination::Skip},
            {"xmlnstbl", Destination::Skip},
            {"objdata", Destination::Skip},
            {"shpinst", Destination::Skip},
            {"bkmkstart", Destination::Skip},
            {"bkmkend", Destination::Skip},
            {"xe", Destination::Skip},
            {"tc", Destination::Skip},
            {"template", Destination::Skip},
        };
        return table;
    }

    void beginDestination(Destination target, QByteArrayView word) {
        GroupState& current = state();
        if (current.destination == Destination::Skip || target == Destination::Text) {
            return;
        }
        // Tables and pictures only mean something in the text; elsewhere they are noise.
        if (current.destination != Destination::Text) {
            target = Destination::Skip;
        }
        current.destination = target;
        current.beginsDestination = true;
        current.destinationWord = word;
        if (target == Destination::Picture) {
            m_picture = PictureData();
            m_picture.offset = m_groupStartOffset;
        } else if (target == Destination::ColourTable) {
            m_colours.clear();
            m_colourComponents = {-1, -1, -1};
        } else if (target == Destination::FieldInstruction && !m_fields.empty() &&
                   m_fields.back().depth + 1 == m_groups.size()) {
            m_fields.back().instruction.clear();
        }
    }

    // After \*: a destination this reader does not know is skipped with all it holds.
    void ignorableDestination(const Token& token, bool atGroupStart) {
        if (token.kind == Token::Kind::ControlWord) {
            auto known = destinations().find(view(token.word));
            if (known != destinations().end() && atGroupStart) {
                return; // controlWord begins it
            }
        }
        beginDestination(Destination::Skip, token.word);
    }

    void endOfInput() {
        for (const GroupState& group : m_groups) {
            if (group.destination != Destination::Text) {
                throw Error(QStringLiteral("The RTF file is cut short: it ends inside %1")
                                .arg(destinationName(group)));
            }
        }
        if (!m_groups.empty()) {
            finishDocument();
        }
    }

    static QString destinationName(const GroupState& group) {
        switch (group.destination) {
        case Destination::FontTable:
            return QStringLiteral("the font table");
        case Destination::ColourTable:
            return QStringLiteral("the colour table");
        case Destination::Picture:
            return QStringLiteral("a picture");
        default:
            return QStringLiteral("the group \\%1")
                .arg(QString::fromLatin1(group.destinationWord.data(),
                                         group.destinationWord.size()));
        }
    }

    // ---- control words and symbols ----

    void controlWord(const Token& token, bool atGroupStart) {
        auto known = destinations().find(view(token.word));
        if (known != destinations().end()) {
            if (atGroupStart) {
                beginDestination(known->second, token.word);
                if (destination() == Destination::Text && token.word == "field") {
                    m_fields.push_back({m_groups.size(), {}});
                } else if (destination() == Destination::Text && token.word == "fldrslt") {
                    beginFieldResult();
                }
            }
            return;
        }
        // Unicode characters and their fallbacks work the same in every destination.
        if (token.word == "uc") {
            state().unicodeSkip = std::max(parameterOr(token, 1), 0);
            return;
        }
        if (token.word == "u") {
            unicodeCharacter(token);
            return;
        }
        const KeywordTable* table = nullptr;
        switch (destination()) {
        case Destination::Text:
            table = &textWords();
            break;
        case Destination::FontTable:
            table = &fontTableWords();
            break;
        case Destination::ColourTable:
            table = &colourTableWords();
            break;
        case Destination::Picture:
            table = &pictureWords();
            break;
        case Destination::StyleSheet:
            table = &styleSheetWords();
            break;
        case Destination::FieldInstruction:
        case Destination::Skip:
            return;
        }
        auto handler = table->find(view(token.word));
        if (handler != table->end()) {
            handler->second(*this, token);
        }
    }

    void controlSymbol(const Token& token) {
        if (destination() != Destination::Text) {
            return;
        }
        switch (token.symbol) {
        case '~':
            text(QString(QChar::Nbsp));
            break;
        case '_':
            text(QString(QChar(0x2011)));
            break;
        case '\n':
            endParagraph();
            break;
        default:
            break; // \- optional hyphens, \: index entries, \| formulas
        }
    }

    void unicodeCharacter(const Token& token) {
        int value = token.parameter;
        if (value < 0) {
            value += 0x10000; // written as a signed 16-bit number
        }
        char16_t unit = value >= 0 && value <= 0xFFFF ? static_cast<char16_t>(value) : u'\xFFFD';
        text(QString(QChar(unit)));
        m_fallbackLeft = state().unicodeSkip;
    }

    // The characters that stand in for a \u character are skipped; every token counts as one
    // of them, every byte of text too.
    bool skipFallback(Token& token) {
        if (token.kind == Token::Kind::Text) {
            qsizetype skipped = std::min<qsizetype>(m_fallbackLeft, token.data.size());
            m_fallbackLeft -= static_cast<int>(skipped);
            token.data = token.data.sliced(skipped);
            token.offset += skipped;
            return token.data.isEmpty();
        }
        --m_fallbackLeft;
        return true;
    }

    static const KeywordTable& textWords() {
        static const KeywordTable table = {
            // header
            {"ansicpg", [](RtfReader& r, const Token& t) { r.m_ansiCodePage = t.parameter; }},
            {"deff", [](RtfReader& r, const Token& t) { r.m_defaultFont = t.parameter; }},
            // paragraphs
            {"par", [](RtfReader& r, const Token&) { r.endParagraph(); }},
            // tables; nested ones are read flat
            {"cell", [](RtfReader& r, const Token& t) { r.endCell(t); }},
            {"row", [](RtfReader& r, const Token& t) { r.endRow(t); }},
            {"nestcell", [](RtfReader& r, const Token&) { r.endParagraph(); }},
            {"nestrow", [](RtfReader& r, const Token&) { r.endParagraph(); }},
            {"intbl", [](RtfReader& r, const Token& t) { r.state().para.inTable = toggle(t); }},
            {"itap", [](RtfReader& r, const Token& t) { r.state().para.inTable = t.parameter > 0; }},
            {"trowd", [](RtfReader& r, const Token&) { r.m_rowDefinition = RowDefinition(); }},
            {"trgaph",
             [](RtfReader& r, const Token& t) {
                 r.m_rowDefinition.gap = std::clamp(t.parameter, 0, rtf::kMaxTwips);
             }},
            {"trleft",
             [](RtfReader& r, const Token& t) {
                 r.m_rowDefinition.left = std::clamp(t.parameter, -rtf::kMaxTwips, rtf::kMaxTwips);
             }},
            {"trrh",
             [](RtfReader& r, const Token& t) {
                 r.m_rowDefinition.height = std::clamp(t.parameter, -rtf::kMaxTwips, rtf::kMaxTwips);
             }},
            {"cellx", [](RtfReader& r, const Token& t) { r.defineCell(t); }},
            {"clmgf", [](RtfReader& r, const Token&) { r.m_cell.mergesFirst = true; }},
            {"clmrg", [](RtfReader& r, const Token&) { r.m_cell.mergesNext = true; }},
            {"clvmgf", [](RtfReader& r, const Token&) { r.m_cell.mergesDown = true; }},
            {"clvmrg", [](RtfReader& r, const Token&) { r.m_cell.mergesAbove = true; }},
            {"clvertalt",
             [](RtfReader& r, const Token&) { r.m_cell.alignment = QTextCharFormat::AlignTop; }},
            {"clvertalc",
             [](RtfReader& r, const Token&) { r.m_cell.alignment = QTextCharFormat::AlignMiddle; }},
            {"clvertalb",
             [](RtfReader& r, const Token&) { r.m_cell.alignment = QTextCharFormat::AlignBottom; }},
            {"clbrdrl", [](RtfReader& r, const Token&) { r.borderOf(CellEdge::Left); }},
            {"clbrdrt", [](RtfReader& r, const Token&) { r.borderOf(CellEdge::Top); }},
            {"clbrdrr", [](RtfReader& r, const Token&) { r.borderOf(CellEdge::Right); }},
            {"clbrdrb", [](RtfReader& r, const Token&) { r.borderOf(CellEdge::Bottom); }},
            {"brdrs", [](RtfReader& r, const Token&) { r.borderLine(BorderLine::Single); }},
            {"brdrdb", [](RtfReader& r, const Token&) { r.borderLine(BorderLine::Double); }},
            {"brdrnone", [](RtfReader& r, const Token&) { r.borderLine(BorderLine::None); }},
            {"brdrnil", [](RtfReader& r, const Token&) { r.borderLine(BorderLine::None); }},
            {"brdrtbl", [](RtfReader& r, const Token&) { r.borderLine(BorderLine::None); }},
            {"brdrw",
             [](RtfReader& r, const Token& t) {
                 if (r.m_border != nullptr) {
                     r.m_border->widthPoints = rtf::twipsToPoints(std::clamp(t.parameter, 1, 75));
                 }
             }},
            // pages, sections and headings
            {"page", [](RtfReader& r, const Token&) { r.pageBreak(); }},
            {"pagebb", [](RtfReader& r, const Token& t) { r.state().para.breakBefore = toggle(t); }},
            {"sect", [](RtfReader& r, const Token&) { r.sectionBreak(); }},
            {"sectd", [](RtfReader& r, const Token&) { r.m_sectionBreaksPage = true; }},
            {"sbknxtpg", [](RtfReader& r, const Token&) { r.m_sectionBreaksPage = true; }},
            {"sbkpage", [](RtfReader& r, const Token&) { r.m_sectionBreaksPage = true; }},
            {"sbkodd", [](RtfReader& r, const Token&) { r.m_sectionBreaksPage = true; }},
            {"sbkeven", [](RtfReader& r, const Token&) { r.m_sectionBreaksPage = true; }},
            {"sbknone", [](RtfReader& r, const Token&) { r.m_sectionBreaksPage = false; }},
            {"sbkcol", [](RtfReader& r, const Token&) { r.m_sectionBreaksPage = false; }},
            {"outlinelevel",
             [](RtfReader& r, const Token& t) {
                 // 0-based; 9 is body text
                 r.state().para.outlineLevel =
                     t.parameter >= 0 && t.parameter <= 8 ? t.parameter + 1 : 0;
             }},
            {"s", [](RtfReader& r, const Token& t) { r.state().para.style = t.parameter; }},
            {"margl", [](RtfReader& r, const Token& t) { r.margin(r.m_margins.left, t); }},
            {"margr", [](RtfReader& r, const Token& t) { r.margin(r.m_margins.right, t); }},
            {"margt", [](RtfReader& r, const Token& t) { r.margin(r.m_margins.top, t); }},
            {"margb", [](RtfReader& r, const Token& t) { r.margin(r.m_margins.bottom, t); }},
            // tab stops
            {"tqr",
             [](RtfReader& r, const Token&) { r.state().para.nextTabType = QTextOption::RightTab; }},
            {"tqc",
             [](RtfReader& r, const Token&) { r.state().para.nextTabType = QTextOption::CenterTab; }},
            {"tldot", [](RtfReader& r, const Token&) { r.state().para.tabLeader = TabLeader::Dots; }},
            {"tlhyph",
             [](RtfReader& r, const Token&) { r.state().para.tabLeader = TabLeader::Dashes; }},
            {"tlul", [](RtfReader& r, const Token&) { r.state().para.tabLeader = TabLeader::Lines; }},
            {"tlth", [](RtfReader& r, const Token&) { r.state().para.tabLeader = TabLeader::Heavy; }},
            {"tlmdot",
             [](RtfReader& r, const Token&) { r.state().para.tabLeader = TabLeader::MiddleDot; }},
            {"tx", [](RtfReader& r, const Token& t) { r.tabStop(t); }},
            {"line", [](RtfReader& r, const Token&) { r.text(QString(QChar::LineSeparator)); }},
            {"tab", [](RtfReader& r, const Token&) { r.text(QStringLiteral("\t")); }},
            {"pard", [](RtfReader& r, const Token&) { r.state().para = ParaProps(); }},
            // borders of rows and paragraphs are not kept; what follows them is not a cell's
            {"trbrdrl", [](RtfReader& r, const Token&) { r.m_border = nullptr; }},
            {"trbrdrt", [](RtfReader& r, const Token&) { r.m_border = nullptr; }},
            {"trbrdrr", [](RtfReader& r, const Token&) { r.m_border = nullptr; }},
            {"trbrdrb", [](RtfReader& r, const Token&) { r.m_border = nullptr; }},
            {"trbrdrh", [](RtfReader& r, const Token&) { r.m_border = nullptr; }},
            {"trbrdrv", [](RtfReader& r, const Token&) { r.m_border = nullptr; }},
            {"brdrt", [](RtfReader& r, const Token&) { r.m_border = nullptr; }},
            {"brdrl", [](RtfReader& r, const Token&) { r.m_border = nullptr; }},
            {"brdrb", [](RtfReader& r, const Token&) { r.m_border = nullptr; }},
            {"brdrr", [](RtfReader& r, const Token&) { r.m_border = nullptr; }},
            {"box", [](RtfReader& r, const Token&) { r.m_border = nullptr; }},
            {"ql", [](RtfReader& r, const Token&) { r.state().para.alignment = Qt::AlignLeft; }},
            {"qc", [](RtfReader& r, const Token&) { r.state().para.alignment = Qt::AlignHCenter; }},
            {"qr", [](RtfReader& r, const Token&) { r.state().para.alignment = Qt::AlignRight; }},
            {"qj", [](RtfReader& r, const Token&) { r.state().para.alignment = Qt::AlignJustify; }},
            {"qd", [](RtfReader& r, const Token&) { r.state().para.alignment = Qt::AlignJustify; }},
            {"fi",
             [](RtfReader& r, const Token& t) { r.state().para.firstLineTwips = t.parameter; }},
            {"li", [](RtfReader& r, const Token& t) { r.state().para.leftTwips = t.parameter; }},
            {"lin", [](RtfReader& r, const Token& t) { r.state().para.leftTwips = t.parameter; }},
            {"ri", [](RtfReader& r, const Token& t) { r.state().para.rightTwips = t.parameter; }},
            {"rin", [](RtfReader& r, const Token& t) { r.state().para.rightTwips = t.parameter; }},
            {"sl", [](RtfReader& r, const Token& t) { r.state().para.lineSpacing = t.parameter; }},
            {"slmult",
             [](RtfReader& r, const Token& t) { r.state().para.lineMultiple = toggle(t); }},
            // characters
            {"plain", [](RtfReader& r, const Token&) { r.state().chars = CharProps(); }},
            {"f", [](RtfReader& r, const Token& t) { r.state().chars.font = t.parameter; }},
            {"fs",
             [](RtfReader& r, const Token& t) {
                 int size = parameterOr(t, 24);
                 r.state().chars.halfPoints =
                     size >= rtf::kMinHalfPoints && size <= rtf::kMaxHalfPoints ? size : 0;
             }},
            {"cf", [](RtfReader& r, const Token& t) { r.state().chars.colour = t.parameter; }},
            // associated properties: only those of double-byte characters are kept
            {"dbch", [](RtfReader& r, const Token&) { r.state().associatesDoubleByte = true; }},
            {"loch", [](RtfReader& r, const Token&) { r.state().associatesDoubleByte = false; }},
            {"hich", [](RtfReader& r, const Token&) { r.state().associatesDoubleByte = false; }},
            {"ltrch", [](RtfReader& r, const Token&) { r.state().associatesDoubleByte = false; }},
            {"rtlch", [](RtfReader& r, const Token&) { r.state().associatesDoubleByte = false; }},
            {"af",
             [](RtfReader& r, const Token& t) {
                 if (r.state().associatesDoubleByte) {
                     r.state().chars.doubleByte.font = std::max(t.parameter, 0);
                 }
             }},
            {"afs",
             [](RtfReader& r, const Token& t) {
                 if (r.state().associatesDoubleByte) {
                     int size = parameterOr(t, 24);
                     r.state().chars.doubleByte.halfPoints =
                         size >= rtf::kMinHalfPoints && size <= rtf::kMaxHalfPoints ? size : 0;
                 }
             }},
            {"ab",
             [](RtfReader& r, const Token& t) {
                 if (r.state().associatesDoubleByte) {
                     r.state().chars.doubleByte.bold = toggle(t) ? 1 : 0;
                 }
             }},
            {"ai",
             [](RtfReader& r, const Token& t) {
                 if (r.state().associatesDoubleByte) {
                     r.state().chars.doubleByte.italic = toggle(t) ? 1 : 0;
                 }
             }},
            {"b", [](RtfReader& r, const Token& t) { r.state().chars.bold = toggle(t); }},
            {"i", [](RtfReader& r, const Token& t) { r.state().chars.italic = toggle(t); }},
            {"strike", [](RtfReader& r, const Token& t) { r.state().chars.strike = toggle(t); }},
            {"v", [](RtfReader& r, const Token& t) { r.state().chars.hidden = toggle(t); }},
            {"striked", [](RtfReader& r, const Token& t) { r.state().chars.strike = toggle(t); }},
            {"ul", [](RtfReader& r, const Token& t) { r.state().chars.underline = toggle(t); }},
            {"ulnone", [](RtfReader& r, const Token&) { r.state().chars.underline = false; }},
            {"super",
             [](RtfReader& r, const Token&) { r.state().chars.script = Script::Superscript; }},
            {"sub", [](RtfReader& r, const Token&) { r.state().chars.script = Script::Subscript; }},
            {"nosupersub",
             [](RtfReader& r, const Token&) { r.state().chars.script = Script::Normal; }},
            // special characters
            {"emdash", [](RtfReader& r, const Token&) { r.text(QString(QChar(0x2014))); }},
            {"endash", [](RtfReader& r, const Token&) { r.text(QString(QChar(0x2013))); }},
            {"emspace", [](RtfReader& r, const Token&) { r.text(QString(QChar(0x2003))); }},
            {"enspace", [](RtfReader& r, const Token&) { r.text(QString(QChar(0x2002))); }},
            {"qmspace", [](RtfReader& r, const Token&) { r.text(QString(QChar(0x2005))); }},
            {"bullet", [](RtfReader& r, const Token&) { r.text(QString(QChar(0x2022))); }},
            {"lquote", [](RtfReader& r, const Token&) { r.text(QString(QChar(0x2018))); }},
            {"rquote", [](RtfReader& r, const Token&) { r.text(QString(QChar(0x2019))); }},
            {"ldblquote", [](RtfReader& r, const Token&) { r.text(QString(QChar(0x201C))); }},
            {"rdblquote", [](RtfReader& r, const Token&) { r.text(QString(QChar(0x201D))); }},
        };
        // The other kinds of underline are still underlines.
        static const KeywordTable withUnderlines = [] {
            KeywordTable all = table;
            for (std::string_view word :
                 {"uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth",
                  "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw",
                  "ulwave"}) {
                all.emplace(word, all.at("ul"));
            }
            return all;
        }();
        return withUnderlines;
    }

    static const KeywordTable& fontTableWords() {
        static const KeywordTable table = {
            {"f",
             [](RtfReader& r, const Token& t) {
                 r.commitFont();
                 r.m_fontEntry.open = true;
                 r.m_fontEntry.number = t.parameter;
             }},
            {"fcharset",
             [](RtfReader& r, const Token& t) { r.m_fontEntry.font.charset = t.parameter; }},
            {"cpg",
             [](RtfReader& r, const Token& t) { r.m_fontEntry.font.codePage = t.parameter; }},
        };
        return table;
    }

    static const KeywordTable& colourTableWords() {
        static const KeywordTable table = {
            {"red", [](RtfReader& r, const Token& t) { r.m_colourComponents[0] = t.parameter; }},
            {"green", [](RtfReader& r, const Token& t) { r.m_colourComponents[1] = t.parameter; }},
            {"blue", [](RtfReader& r, const Token& t) { r.m_colourComponents[2] = t.parameter; }},
        };
        return table;
    }

    static const KeywordTable& styleSheetWords() {
        static const KeywordTable table = {
            {"s",
             [](RtfReader& r, const Token& t) {
                 r.commitStyle();
                 r.m_styleNumber = t.parameter;
             }},
            // character, section and table styles are no paragraph's heading
            {"cs", [](RtfReader& r, const Token&) { r.commitStyle(); }},
            {"ds", [](RtfReader& r, const Token&) { r.commitStyle(); }},
            {"ts", [](RtfReader& r, const Token&) { r.commitStyle(); }},
        };
        return table;
    }

    static const KeywordTable& pictureWords() {
        static const KeywordTable table = [] {
            KeywordTable words = {
                {"jpegblip",
                 [](RtfReader& r, const Token&) { r.m_picture.type = QStringLiteral("jpeg"); }},
                {"pngblip",
                 [](RtfReader& r, const Token&) { r.m_picture.type = QStringLiteral("png"); }},
                {"picwgoal",
                 [](RtfReader& r, const Token& t) { r.m_picture.widthGoal = t.parameter; }},
                {"pichgoal",
                 [](RtfReader& r, const Token& t) { r.m_picture.heightGoal = t.parameter; }},
                {"picscalex",
                 [](RtfReader& r, const Token& t) { r.m_picture.scaleX = t.parameter; }},
                {"picscaley",
                 [](RtfReader& r, const Token& t) { r.m_picture.scaleY = t.parameter; }},
            };
            // Metafiles, device bitmaps and the like are not shown.
            for (std::string_view word :
                 {"emfblip", "wmetafile", "macpict", "pmmetafile", "dibitmap", "wbitmap"}) {
                words.emplace(word, [](RtfReader& r, const Token&) { r.m_picture.type.clear(); });
            }
            return words;
        }();
        return table;
    }

    // ---- bytes and text ----

    void bytes(QByteArrayView data, qsizetype offset) {
        switch (destination()) {
        case Destination::Text:
        case Destination::FontTable:
        case Destination::StyleSheet:
        case Destination::FieldInstruction:
            m_pendingBytes.append(data);
            break;
        case Destination::ColourTable:
            for (char ch : data) {
                if (ch == ';') {
                    commitColour();
                }
            }
            break;
        case Destination::Picture:
            pictureHex(data, offset);
            break;
        case Destination::Skip:
            break;
        }
    }

    void binary(const Token& token) {
        if (destination() == Destination::Picture) {
            appendPictureBytes(token.data, token.offset);
        }
    }

    // Bytes wait until a control word or group ends them: a double-byte character may come
    // as two \'xx escapes, or as one escape and a literal byte.
    void flushBytes() {
        if (m_pendingBytes.isEmpty()) {
            return;
        }
        QString decoded = rtf::decodeCodePage(m_pendingBytes, codePage());
        m_pendingBytes.clear();
        text(decoded);
    }

    int codePage() const {
        int page = 0;
        if (destination() == Destination::FontTable) {
            page = fontCodePage(m_fontEntry.font);
        } else {
            const CharProps& chars = m_groups.back().chars;
            auto font = m_fonts.find(chars.font >= 0 ? chars.font : m_defaultFont);
            if (font != m_fonts.end()) {
                page = fontCodePage(font->second);
            }
        }
        return page != 0 ? page : m_ansiCodePage;
    }

    static int fontCodePage(const Font& font) {
        return font.codePage != 0 ? font.codePage : rtf::codePageOfCharset(font.charset);
    }

    void text(const QString& decoded) {
        switch (destination()) {
        case Destination::Text:
            runText(decoded);
            break;
        case Destination::FontTable:
            for (QChar ch : decoded) {
                if (ch == u';') {
                    commitFont();
                } else if (m_fontEntry.open) {
                    m_fontEntry.font.name += ch;
                }
            }
            break;
        case Destination::StyleSheet:
            for (QChar ch : decoded) {
                if (ch == u';') {
                    commitStyle();
                } else if (m_styleNumber >= 0 && m_styleName.size() < 256) {
                    m_styleName += ch;
                }
            }
            break;
        case Destination::FieldInstruction:
            if (!m_fields.empty() &&
                m_fields.back().instruction.size() + decoded.size() <= rtf::kMaxFieldInstruction) {
                m_fields.back().instruction += decoded;
            }
            break;
        default:
            break;
        }
    }

    // A style named "heading N" is the built-in heading style N, whatever its number.
    void commitStyle() {
        if (m_styleNumber >= 0) {
            static const QRegularExpression heading(QStringLiteral("^heading ([1-9])$"),
                                                    QRegularExpression::CaseInsensitiveOption);
            // a style may carry aliases after its name, in the language of the writer's
            // interface
            for (const QString& name : m_styleName.split(u',')) {
                QRegularExpressionMatch match = heading.match(name.trimmed());
                if (match.hasMatch()) {
                    m_headingStyles[m_styleNumber] = match.captured(1).toInt();
                    break;
                }
            }
        }
        m_styleNumber = -1;
        m_styleName.clear();
    }

    // ---- font and colour tables ----

    void commitFont() {
        if (!m_fontEntry.open) {
            return;
        }
        m_fontEntry.font.name = rtf::cleanFontName(m_fontEntry.font.name);
        m_fonts[m_fontEntry.number] = m_fontEntry.font;
        m_fontEntry = FontEntry();
    }

    void commitColour() {
        auto [red, green, blue] = m_colourComponents;
        if (red < 0 && green < 0 && blue < 0) {
            m_colours.push_back(QColor()); // automatic
        } else {
            auto component = [](int value) { return std::clamp(value, 0, 255); };
            m_colours.push_back(QColor(component(red), component(green), component(blue)));
        }
        m_colourComponents = {-1, -1, -1};
    }

    // ---- pictures ----

    void pictureHex(QByteArrayView data, qsizetype offset) {
        QByteArray decoded;
        decoded.reserve(data.size() / 2 + 1);
        for (qsizetype i = 0; i < data.size(); ++i) {
            char ch = data[i];
            int value = rtf::hexDigit(ch);
            if (value < 0) {
                if (ch == ' ' || ch == '\t') {
                    continue;
                }
                throw Error(QStringLiteral("The RTF picture data at byte %1 holds a character "
                                           "that is not a hexadecimal digit")
                                .arg(offset + i));
            }
            if (m_picture.highNibble < 0) {
                m_picture.highNibble = value;
            } else {
                decoded += static_cast<char>(m_picture.highNibble * 16 + value);
                m_picture.highNibble = -1;
            }
        }
        appendPictureBytes(decoded, offset);
    }

    void appendPictureBytes(QByteArrayView data, qsizetype offset) {
        if (m_picture.bytes.size() + data.size() > rtf::kMaxPictureBytes) {
            throw Error(
                QStringLiteral("The RTF picture at byte %1 is larger than 32 MiB").arg(offset));
        }
        m_picture.bytes.append(data);
    }

    void insertPicture() {
        if (m_picture.type.isEmpty() || m_picture.bytes.isEmpty()) {
            return;
        }
        Picture picture;
        picture.data = std::move(m_picture.bytes);
        // Trust the bytes over the word when they disagree.
        QString detected = pictureType(picture.data);
        picture.type = detected.isEmpty() ? m_picture.type : detected;
        auto size = [](int goal, int scale) {
            return goal > 0 ? rtf::twipsToPoints(goal) * (scale > 0 ? scale : 100) / 100.0 : 0.0;
        };
        picture.widthPoints = size(m_picture.widthGoal, m_picture.scaleX);
        picture.heightPoints = size(m_picture.heightGoal, m_picture.scaleY);
        auto unreadable = [this](const Error& error) {
            return Error(QStringLiteral("The RTF picture at byte %1 cannot be read: %2")
                             .arg(m_picture.offset)
                             .arg(error.message()));
        };
        qint64 decodedBytes = 0;
        try {
            decodedBytes = decodedPictureBytes(picture);
        } catch (const Error& error) {
            throw unreadable(error);
        }
        // Checked before decoding, so that the refused picture costs nothing either.
        if (decodedBytes > kPictureBudgetBytes - m_decodedPictureBytes) {
            throw Error(QStringLiteral("The RTF picture at byte %1 would make the file's pictures "
                                       "take more than %2 MiB once decoded")
                            .arg(m_picture.offset)
                            .arg(kPictureBudgetBytes >> 20));
        }
        m_decodedPictureBytes += decodedBytes;
        QTextImageFormat format;
        try {
            format = pictureFormat(m_document, picture);
        } catch (const Error& error) {
            throw unreadable(error);
        }
        startParagraph();
        commitRun();
        insertImage(format);
    }

    // ---- the document ----

    // Where paragraphs go: into the document at the cursor, or held back for the table cell
    // or the table of contents being read.
    HeldText* heldText() {
        if (m_contents) {
            return &m_contents->text;
        }
        if (m_table) {
            return &m_table->cell;
        }
        return nullptr;
    }
    bool holdsText() const { return m_contents || m_table; }

    void newBlock() {
        if (HeldText* held = heldText()) {
            held->emplace_back();
        } else {
            m_cursor.insertBlock();
        }
    }

    void insertText(const QString& text, const QTextCharFormat& format) {
        if (HeldText* held = heldText()) {
            held->back().pieces.push_back({text, format});
        } else {
            m_cursor.insertText(text, format);
        }
    }

    void insertImage(const QTextImageFormat& format) {
        if (HeldText* held = heldText()) {
            held->back().pieces.push_back({QString(QChar::ObjectReplacementCharacter), format});
        } else {
            m_cursor.insertImage(format);
        }
    }

    void setParagraphFormats() {
        QTextBlockFormat block = blockFormat(state().para);
        QTextCharFormat mark = charFormat(state().chars);
        if (HeldText* held = heldText()) {
            held->back().block = block;
            held->back().mark = mark;
        } else {
            if (m_blockBreaksPage) {
                setBreaksPageBefore(block, true);
            }
            if (m_blockStartsSection) {
                setStartsSection(block, true);
            }
            m_cursor.setBlockFormat(block);
            m_cursor.setBlockCharFormat(mark);
        }
    }

    // A paragraph's block is made when something goes into it, so that the \par of the last
    // paragraph leaves no empty block behind. Its first content also says whether a table
    // starts or ends before it. A cell's end belongs to a table even without \intbl.
    void startParagraph(bool inTable = false) {
        if (!m_contents && !m_paragraphHasContent) {
            if ((inTable || state().para.inTable) && !m_table) {
                openTable();
            } else if (!inTable && !state().para.inTable && m_table) {
                closeTable();
            }
        }
        if (m_paragraphEnded) {
            newBlock();
            m_paragraphEnded = false;
        }
        if (!m_paragraphHasContent && heldText() == nullptr) {
            m_blockBreaksPage = std::exchange(m_pageBreakPending, false);
            m_blockStartsSection = std::exchange(m_sectionPending, false) && m_sectionBreaksPage;
        }
        m_paragraphHasContent = true;
    }

    void runText(const QString& decoded) {
        const CharProps& chars = state().chars;
        if (chars.hidden) {
            return;
        }
        CharProps singleByte = chars.forSingleByte();
        CharProps doubleByte = chars.forDoubleByte();
        for (QChar ch : decoded) {
            if (!rtf::isStructuralCharacter(ch.unicode())) {
                runCharacter(ch, isDoubleByteCharacter(ch.unicode()) ? doubleByte : singleByte);
            }
        }
    }

    void runCharacter(QChar ch, const CharProps& props) {
        startParagraph();
        if (!m_run.isEmpty() && !(m_runChars == props)) {
            commitRun();
        }
        m_runChars = props;
        m_run += ch;
    }

    void commitRun() {
        if (!m_run.isEmpty()) {
            insertText(m_run, charFormat(m_runChars));
            m_run.clear();
        }
    }

    // The properties in force at \par are the paragraph's.
    void endParagraph(bool inTable = false) {
        startParagraph(inTable);
        commitRun();
        setParagraphFormats();
        m_paragraphEnded = true;
        m_paragraphHasContent = false;
    }

    // A paragraph that ends without \par, where its table, field or document does.
    void completeParagraph() {
        commitRun();
        if (m_paragraphHasContent) {
            setParagraphFormats();
        }
    }

    // Held text starts with one empty paragraph, as a table cell or a frame does.
    void beginHeldText(HeldText& held) {
        held.assign(1, HeldParagraph());
        m_paragraphEnded = false;
        m_paragraphHasContent = false;
    }

    // After a table or a frame the cursor is in the paragraph that follows it, still empty.
    void continueAfter(int position) {
        m_cursor.setPosition(position);
        m_paragraphEnded = false;
        m_paragraphHasContent = false;
    }

    static void insertHeldText(QTextCursor& cursor, const HeldText& held) {
        for (std::size_t i = 0; i < held.size(); ++i) {
            if (i > 0) {
                cursor.insertBlock(held[i].block, held[i].mark);
            } else {
                // The first block's character format is a table cell's own format too.
                cursor.setBlockFormat(held[i].block);
                cursor.mergeBlockCharFormat(held[i].mark);
            }
            for (const Piece& piece : held[i].pieces) {
                if (piece.format.isImageFormat()) {
                    cursor.insertImage(piece.format.toImageFormat());
                } else {
                    cursor.insertText(piece.text, piece.format);
                }
            }
        }
    }

    static bool isEmpty(const HeldText& held) {
        return held.size() <= 1 && (held.empty() || held.front().pieces.empty());
    }

    // ---- breaks, sections, margins, tab stops ----

    // A break in the middle of a paragraph ends it; the next paragraph starts the new page.
    void pageBreak() {
        closeTableBetweenRows();
        if (heldText() != nullptr) {
            return; // no page breaks in cells or in a table of contents
        }
        if (m_paragraphHasContent) {
            endParagraph();
        }
        m_pageBreakPending = true;
    }

    void sectionBreak() {
        closeTableBetweenRows();
        if (heldText() != nullptr) {
            return;
        }
        if (m_paragraphHasContent) {
            endParagraph();
        }
        m_sectionPending = true;
    }

    // A break between two rows ends the table: tables do not run across breaks.
    void closeTableBetweenRows() {
        if (m_table && !m_paragraphHasContent && m_table->cells.empty() && isEmpty(m_table->cell)) {
            closeTable();
        }
    }

    void margin(double& points, const Token& token) {
        points = rtf::twipsToPoints(std::clamp(token.parameter, 0, rtf::kMaxTwips));
        m_marginsSet = true;
    }

    void tabStop(const Token& token) {
        ParaProps& para = state().para;
        if (para.tabs.size() < static_cast<std::size_t>(rtf::kMaxTabStops)) {
            para.tabs.push_back({std::clamp(token.parameter, 0, rtf::kMaxTwips), para.nextTabType});
        }
        para.nextTabType = QTextOption::LeftTab;
    }

    // ---- tables ----

    void openTable() {
        if (m_paragraphHasContent) {
            endParagraph();
        }
        m_table.emplace();
        m_tableOffset = m_tokenOffset;
        beginHeldText(m_table->cell);
    }

    void defineCell(const Token& token) {
        if (m_rowDefinition.cells.size() >= static_cast<std::size_t>(rtf::kMaxTableColumns)) {
            throw Error(QStringLiteral("The RTF table row at byte %1 defines more than %2 cells")
                            .arg(token.offset)
                            .arg(rtf::kMaxTableColumns));
        }
        m_cell.right = std::clamp(token.parameter, -rtf::kMaxCellEdge, rtf::kMaxCellEdge);
        m_rowDefinition.cells.push_back(m_cell);
        m_cell = CellDefinition();
        m_border = nullptr;
    }

    void borderOf(CellEdge edge) {
        m_border = &m_cell.borders[static_cast<std::size_t>(edge)];
        *m_border = CellBorder();
        m_border->line = BorderLine::Single; // until a style word says otherwise
    }

    void borderLine(BorderLine line) {
        if (m_border != nullptr) {
            m_border->line = line;
        }
    }

    void endCell(const Token& token) {
        if (m_contents) {
            endParagraph();
            return;
        }
        if (!m_table) {
            openTable();
        }
        endParagraph(true);
        if (m_table->cells.size() >= static_cast<std::size_t>(rtf::kMaxTableColumns)) {
            throw Error(QStringLiteral("The RTF table row at byte %1 has more than %2 cells")
                            .arg(token.offset)
                            .arg(rtf::kMaxTableColumns));
        }
        m_table->cells.push_back(std::move(m_table->cell));
        beginHeldText(m_table->cell);
    }

    void endRow(const Token& token) {
        if (m_contents) {
            endParagraph();
            return;
        }
        if (!m_table) {
            return;
        }
        if (m_paragraphHasContent || m_table->cell.size() > 1) {
            endCell(token); // the last cell's text without its \cell
        }
        finishRow();
    }

    void finishRow() {
        TableInProgress& table = *m_table;
        table.rows.push_back({m_rowDefinition, std::move(table.cells)});
        table.cells.clear();
        beginHeldText(table.cell);
    }

    // One cell of a row as it lands on the table's grid.
    struct GridCell {
        int right = 0;
        int first = 0; // columns
        int last = 0;
        CellDefinition definition;
        HeldText text;
        int rowSpan = 1;
        bool covered = false; // continues the merged cell above
    };

    // Rows may cut their cells differently: the table's columns are all the cells' right
    // edges together, and a cell spans the columns between its left and right edge.
    void closeTable() {
        completeParagraph();
        TableInProgress table = std::move(*m_table);
        m_table.reset();
        if (m_paragraphHasContent || !isEmpty(table.cell) || !table.cells.empty()) {
            // a row never closed keeps what it has
            table.cells.push_back(std::move(table.cell));
            table.rows.push_back({m_rowDefinition, std::move(table.cells)});
        }
        m_paragraphEnded = false;
        m_paragraphHasContent = false;
        if (table.rows.empty()) {
            return;
        }
        std::vector<std::vector<GridCell>> grid;
        std::set<int> rights;
        for (TableRow& row : table.rows) {
            std::vector<GridCell> cells;
            const std::size_t count = std::max(row.cells.size(), row.definition.cells.size());
            int right = row.definition.left;
            for (std::size_t i = 0; i < count; ++i) {
                CellDefinition definition;
                if (i < row.definition.cells.size()) {
                    definition = row.definition.cells[i];
                } else {
                    definition.right = right + 1440; // an inch, as a cell without \cellx
                }
                // cells whose edges do not move right get a sliver of their own
                right = std::max(std::min(definition.right, rtf::kMaxCellEdge), right + 1);
                HeldText text = i < row.cells.size() ? std::move(row.cells[i]) : HeldText();
                // a merged cell's inner edges stay columns of the grid
                rights.insert(right);
                if (definition.mergesNext && !cells.empty()) {
                    cells.back().right = right;
                    append(cells.back().text, std::move(text));
                    continue;
                }
                cells.push_back({right, 0, 0, definition, std::move(text)});
            }
            if (rights.size() > static_cast<std::size_t>(rtf::kMaxTableColumns)) {
                throw Error(QStringLiteral("The RTF table at byte %1 has more than %2 columns")
                                .arg(m_tableOffset)
                                .arg(rtf::kMaxTableColumns));
            }
            grid.push_back(std::move(cells));
        }
        const std::vector<int> columns(rights.begin(), rights.end());
        const auto columnCount = static_cast<qint64>(columns.size());
        m_tableCells += columnCount * static_cast<qint64>(grid.size());
        if (m_tableCells > rtf::kMaxTableCells) {
            throw Error(
                QStringLiteral(
                    "The RTF table at byte %1 makes the file's tables hold more than %2 cells")
                    .arg(m_tableOffset)
                    .arg(rtf::kMaxTableCells));
        }
        auto columnOf = [&columns](int right) {
            return static_cast<int>(std::lower_bound(columns.begin(), columns.end(), right) -
                                    columns.begin());
        };
        // the merged cell that may continue downwards, by its first column
        std::map<int, std::pair<std::size_t, std::size_t>> open;
        for (std::size_t r = 0; r < grid.size(); ++r) {
            int first = 0;
            for (std::size_t c = 0; c < grid[r].size(); ++c) {
                GridCell& cell = grid[r][c];
                cell.first = first;
                cell.last = columnOf(cell.right);
                first = cell.last + 1;
                auto above = open.find(cell.first);
                if (cell.definition.mergesAbove && above != open.end()) {
                    GridCell& top = grid[above->second.first][above->second.second];
                    if (top.last == cell.last &&
                        above->second.first + static_cast<std::size_t>(top.rowSpan) == r) {
                        ++top.rowSpan;
                        append(top.text, std::move(cell.text));
                        cell.covered = true;
                        continue;
                    }
                }
                if (cell.definition.mergesDown) {
                    open[cell.first] = {r, c};
                } else {
                    open.erase(cell.first);
                }
            }
        }

        const RowDefinition& firstRow = table.rows.front().definition;
        QList<double> widths;
        int left = firstRow.left;
        for (int right : columns) {
            widths.append(rtf::twipsToPoints(std::max(right - left, 1)));
            left = right;
        }
        QTextTable* qtable = doc::insertTable(m_cursor, static_cast<int>(grid.size()), widths,
                                              rtf::twipsToPoints(firstRow.gap));
        for (std::size_t r = 0; r < grid.size(); ++r) {
            for (GridCell& cell : grid[r]) {
                if (cell.covered) {
                    continue;
                }
                int row = static_cast<int>(r);
                if (cell.rowSpan > 1 || cell.last > cell.first) {
                    qtable->mergeCells(row, cell.first, cell.rowSpan, cell.last - cell.first + 1);
                }
                QTextTableCell qcell = qtable->cellAt(row, cell.first);
                QTextTableCellFormat format;
                for (std::size_t edge = 0; edge < cell.definition.borders.size(); ++edge) {
                    setCellBorder(format, static_cast<CellEdge>(edge),
                                  cell.definition.borders[edge]);
                }
                if (cell.definition.alignment != QTextCharFormat::AlignTop) {
                    format.setVerticalAlignment(cell.definition.alignment);
                }
                if (const int height = table.rows[r].definition.height; height != 0) {
                    format.setProperty(RowHeightProperty, height);
                }
                qcell.setFormat(format);
                if (!cell.text.empty()) {
                    QTextCursor cursor = qcell.firstCursorPosition();
                    insertHeldText(cursor, cell.text);
                }
            }
        }
        continueAfter(qtable->lastPosition() + 1);
    }

    // What a merged cell covers is kept in it, paragraph after paragraph.
    static void append(HeldText& into, HeldText&& text) {
        if (isEmpty(text)) {
            return;
        }
        if (isEmpty(into)) {
            into = std::move(text);
            return;
        }
        for (HeldParagraph& paragraph : text) {
            into.push_back(std::move(paragraph));
        }
    }

    // ---- table of contents ----

    // The result of a TOC field is the list as its writer last computed it: it becomes the
    // frame that marks a table of contents. Inside a table it stays plain text.
    void beginFieldResult() {
        if (m_fields.empty() || m_contents) {
            return;
        }
        if (m_table) {
            if (m_paragraphHasContent || state().para.inTable) {
                return;
            }
            closeTable(); // the field follows the table
        }
        QString instruction = m_fields.back().instruction;
        QStringList words = instruction.split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty() || words.front().compare(QLatin1String("TOC"), Qt::CaseInsensitive)) {
            return;
        }
        if (m_paragraphHasContent) {
            endParagraph();
        }
        m_contents.emplace();
        m_contents->depth = m_groups.size();
        m_contents->instruction = instruction;
        beginHeldText(m_contents->text);
    }

    void finishContents() {
        completeParagraph();
        ContentsInProgress contents = std::move(*m_contents);
        m_contents.reset();
        QTextFrameFormat format;
        format.setProperty(TocInstructionProperty, contents.instruction);
        TabLeader leader =
            contents.text.empty() ? TabLeader::Spaces : tabLeader(contents.text.front().block);
        if (leader != TabLeader::Spaces) {
            format.setProperty(TabLeaderProperty, static_cast<int>(leader));
        }
        if (m_paragraphEnded) {
            // the paragraph before the field has ended: the frame follows it
            m_paragraphEnded = false;
        }
        QTextFrame* frame = m_cursor.insertFrame(format);
        insertHeldText(m_cursor, contents.text);
        continueAfter(frame->lastPosition() + 1);
    }

    void finishDocument() {
        if (m_contents) {
            finishContents();
        }
        if (m_table) {
            closeTable();
        }
        completeParagraph();
        if (m_marginsSet) {
            setPageMargins(m_document, m_margins);
        }
    }

    QTextCharFormat charFormat(const CharProps& chars) const {
        QTextCharFormat format;
        auto font = m_fonts.find(chars.font >= 0 ? chars.font : m_defaultFont);
        if (font != m_fonts.end() && !font->second.name.isEmpty()) {
            setFontName(format, font->second.name);
            setCharset(format, font->second.charset);
        }
        if (chars.halfPoints > 0) {
            format.setFontPointSize(chars.halfPoints / 2.0);
        }
        if (chars.colour > 0 && static_cast<std::size_t>(chars.colour) < m_colours.size() &&
            m_colours[static_cast<std::size_t>(chars.colour)].isValid()) {
            format.setForeground(m_colours[static_cast<std::size_t>(chars.colour)]);
        }
        if (chars.bold) {
            format.setFontWeight(QFont::Bold);
        }
        if (chars.italic) {
            format.setFontItalic(true);
        }
        if (chars.underline) {
            format.setFontUnderline(true);
        }
        if (chars.strike) {
            format.setFontStrikeOut(true);
        }
        if (chars.script != Script::Normal) {
            setScript(format, chars.script);
        }
        return format;
    }

    QTextBlockFormat blockFormat(const ParaProps& para) const {
        QTextBlockFormat format;
        format.setAlignment(para.alignment);
        if (para.breakBefore && !holdsText()) {
            setBreaksPageBefore(format, true);
        }
        if (para.outlineLevel > 0) {
            setOutlineLevel(format, para.outlineLevel);
        }
        if (auto heading = m_headingStyles.find(para.style); heading != m_headingStyles.end()) {
            setHeadingStyle(format, heading->second);
        }
        if (!para.tabs.empty()) {
            QList<QTextOption::Tab> tabs;
            for (const TabStop& tab : para.tabs) {
                // RTF measures tab stops from the margin, Qt from the paragraph's indent.
                tabs.append(QTextOption::Tab(
                    pointsToPixels(rtf::twipsToPoints(std::max(tab.twips - para.leftTwips, 0))),
                    tab.type));
            }
            format.setTabPositions(tabs);
            setTabLeader(format, para.tabLeader);
        }
        setIndentsPoints(format, rtf::twipsToPoints(para.firstLineTwips),
                         rtf::twipsToPoints(para.leftTwips), rtf::twipsToPoints(para.rightTwips));
        int spacing = para.lineSpacing;
        if (spacing < 0) {
            setLineSpacing(format, LineSpacingRule::Exactly, -(spacing / 20.0));
        } else if (spacing > 0 && !para.lineMultiple) {
            setLineSpacing(format, LineSpacingRule::AtLeast, rtf::twipsToPoints(spacing));
        } else if (spacing == rtf::kSingleLineTwips) {
            setLineSpacing(format, LineSpacingRule::Single);
        } else if (spacing == rtf::kSingleLineTwips * 3 / 2) {
            setLineSpacing(format, LineSpacingRule::OneAndHalf);
        } else if (spacing == rtf::kSingleLineTwips * 2) {
            setLineSpacing(format, LineSpacingRule::Double);
        } else if (spacing > 0) {
            // The rule's value counts twentieths of a line, RTF 240ths.
            setLineSpacing(format, LineSpacingRule::Multiple, spacing / 12.0);
        }
        return format;
    }

    rtf::Tokenizer m_tokens;
    QTextDocument& m_document;
    QTextCursor m_cursor;

    std::vector<GroupState> m_groups;
    bool m_atGroupStart = false;
    bool m_ignorable = false;
    qsizetype m_groupStartOffset = 0;
    qsizetype m_tokenOffset = 0; // of the token being read
    int m_fallbackLeft = 0;
    QByteArray m_pendingBytes;

    int m_ansiCodePage = 1252;
    int m_defaultFont = 0;
    std::map<int, Font> m_fonts;
    FontEntry m_fontEntry;
    std::vector<QColor> m_colours; // index 0 of the table is m_colours[0]
    std::array<int, 3> m_colourComponents = {-1, -1, -1};
    PictureData m_picture;
    qint64 m_decodedPictureBytes = 0;

    QString m_run;
    CharProps m_runChars;
    bool m_paragraphEnded = false;
    bool m_paragraphHasContent = false;

    bool m_pageBreakPending = false;
    bool m_sectionPending = false;
    bool m_sectionBreaksPage = true;
    bool m_blockBreaksPage = false;
    bool m_blockStartsSection = false;
    PageMargins m_margins;
    bool m_marginsSet = false;

    std::map<int, int> m_headingStyles; // \s number to heading level
    int m_styleNumber = -1;             // the stylesheet entry being read
    QString m_styleName;

    RowDefinition m_rowDefinition;  // rows repeat it or inherit it
    CellDefinition m_cell;          // what the next \cellx defines
    CellBorder* m_border = nullptr; // the edge the border words describe
    std::optional<TableInProgress> m_table;
    qsizetype m_tableOffset = 0;
    qint64 m_tableCells = 0;

    std::vector<Field> m_fields;
    std::optional<ContentsInProgress> m_contents;
};

} // namespace

void readRtf(const QByteArray& rtf, QTextDocument& document) {
    bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    // One edit block for the whole read: otherwise every insert lays its paragraph out anew
    // (to place the cursor), which makes a long paragraph cost its length squared.
    QTextCursor block(&document);
    block.beginEditBlock();
    try {
        if (!rtf.startsWith("{\\rtf")) {
            throw Error(QStringLiteral("The file is not RTF: it does not start with {\\rtf"));
        }
        RtfReader(rtf, document).read();
    } catch (...) {
        document.clear();
        block.endEditBlock();
        document.setUndoRedoEnabled(undo);
        throw;
    }
    block.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

} // namespace tarvik
