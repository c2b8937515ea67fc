/*
 * Turns a small TeX-like markup into a tree of FormulaBox nodes, measures that tree and paints it
 * with QPainter. Formula's constructor runs the three stages in order: Parser builds the tree,
 * layout() fills each box's width, ascent and descent and each child's offset, and paint() later
 * walks the tree adding those offsets to reach each child's baseline origin. Every measure is in
 * pixels, with y growing downward from the baseline, so a box's ascent lies above its origin and
 * its descent below it. Font faces and sizes come from faceFont in both layout and painting, so
 * the measured and drawn glyphs match.
 */
#include "FormulaLayout.h"

#include "Sketch.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tarvik::pictures {
namespace {

using Box = FormulaBox;
using Kind = Box::Kind;
using Face = Box::Face;
using Class = Box::Class;
using Role = Box::Role;

// Scripts are set smaller than their base, as printed formulas do.
constexpr double kScriptScale = 0.7;

// A Times-like face with Greek letters and the maths signs, close to the report's own Latin
// face.
QString latinFamily() {
    // Looked up on the first call only and kept for every later formula.
    static const QString family =
        installedFamily(QStringLiteral("Liberation Serif"), "fonts-liberation2");
    return family;
}

// A Song-style face matches the report's text best; any Chinese face beats empty boxes.
QString songFamily() {
    // The CJK serif face is used when installed; otherwise whatever chineseFamily() returns.
    static const QString family = [] {
        const QString wanted = QStringLiteral("Noto Serif CJK SC");
        return QFontDatabase::families().contains(wanted) ? wanted : chineseFamily();
    }();
    return family;
}

QFont faceFont(Face face, double size) {
    QFont font(face == Face::Chinese ? songFamily() : latinFamily());
    // Pixel sizes are rounded and held to at least 1, so a size of 0.3 still gives a 1-pixel font.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    font.setItalic(face == Face::Italic);
    // Unhinted outlines keep the measured widths true at every size.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The ink of a text around its baseline origin, from the outlines themselves: the font
// metrics' tight rectangles are not exact on every platform.
QRectF inkOf(const QFont& font, const QString& text) {
    QPainterPath outline;
    outline.addText(0, 0, font, text);
    // In outline coordinates the baseline is y = 0 and ink above it is negative, so top() is minus
    // the ink's height above the baseline.
    return outline.boundingRect();
}

double ruleThickness(double size) {
    // One twentieth of the letter size, never under 1 pixel: 56 px letters give a 2.8 px rule.
    return std::max(1.0, size * 0.05);
}

double axisHeight(double size) {
    // The middle of the minus sign's ink is the maths axis; its y is negative above the baseline,
    // so it is negated to give a height above the baseline.
    return -inkOf(faceFont(Face::Upright, size), QString(QChar(0x2212))).center().y();
}

// ---- reading the markup ----

class Parser {
public:
    // The whole markup is read from m_pos = 0; m_size is the letter size of the outermost row.
    Parser(const QString& markup, double size) : m_text(markup), m_size(size) {}

    Box parseAll() { return parseRow(m_size, End::Text); }

private:
    // What is expected to close the row being read: the end of the markup, a "}" or a "\right".
    enum class End { Text, Brace, Right };

    [[noreturn]] void fail(const QString& what) const {
        // One arg() call, so that a "%" in the markup is never taken for a place holder.
        throw std::invalid_argument(QStringLiteral("formula \"%1\", at %2: %3")
                                        .arg(m_text, QString::number(m_pos), what)
                                        .toStdString());
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    // Callers check atEnd() first; peek() at the end would read past the text.
    QChar peek() const { return m_text.at(m_pos); }

    void skipBlanks() {
        while (!atEnd() && peek().isSpace()) {
            ++m_pos;
        }
    }

    // Called with m_pos just past the backslash; only ASCII letters form a name, so "\frac{" gives
    // "frac" and stops at the brace. A backslash at the very end gives an empty name, which
    // parseCommand rejects as unknown.
    QString readCommand() {
        const qsizetype start = m_pos;
        while (!atEnd() && peek().isLetter() && peek().unicode() < 128) {
            ++m_pos;
        }
        if (m_pos == start && !atEnd()) {
            ++m_pos; // a one-sign command such as "\,"
        }
        return m_text.mid(start, m_pos - start);
    }

    // A braced group, or the single sign that follows.
    Box parseArgument(double size) {
        skipBlanks();
        if (atEnd()) {
            fail(QStringLiteral("an argument is missing"));
        }
        if (peek() == QLatin1Char('{')) {
            ++m_pos;
            return parseRow(size, End::Brace);
        }
        // A bare argument is one item wrapped in a row, so "^2" and "_{2}" give the same shape; a
        // digit run counts as one item, so "_12" takes "12".
        Box row;
        row.kind = Kind::Row;
        row.size = size;
        if (!parseItem(row, size)) {
            fail(QStringLiteral("an argument is missing"));
        }
        return row;
    }

    // The letters are taken raw up to the first "}", with no nesting or commands: "\rm{max}" gives
    // "max", set upright.
    QString readLetters() {
        skipBlanks();
        if (atEnd() || peek() != QLatin1Char('{')) {
            fail(QStringLiteral("\\rm needs braces"));
        }
        ++m_pos;
        const qsizetype start = m_pos;
        while (!atEnd() && peek() != QLatin1Char('}')) {
            ++m_pos;
        }
        if (atEnd()) {
            fail(QStringLiteral("a brace is not closed"));
        }
        // The post-increment steps past the closing brace after the letters are cut out.
        return m_text.mid(start, m_pos++ - start);
    }

    QChar readBracket(const QString& allowed) {
        skipBlanks();
        if (atEnd() || !allowed.contains(peek())) {
            fail(QStringLiteral("a bracket of \"%1\" is expected").arg(allowed));
        }
        return m_text.at(m_pos++);
    }

    static Box text(const QString& s, Face face, Class cls, double size) {
        Box box;
        box.kind = Kind::Text;
        box.text = s;
        box.face = face;
        box.cls = cls;
        box.size = size;
        return box;
    }

    static bool isGreekLower(QChar c) { return c.unicode() >= 0x3B1 && c.unicode() <= 0x3C9; }
    static bool isGreekUpper(QChar c) { return c.unicode() >= 0x391 && c.unicode() <= 0x3A9; }
    static bool isChinese(QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; }

    // Adds one item to `row`; false at a closing brace, "\right" or the end.
    bool parseItem(Box& row, double size) {
        skipBlanks();
        if (atEnd()) {
            return false;
        }
        const QChar c = peek();
        if (c == QLatin1Char('}')) {
            return false;
        }
        if (c == QLatin1Char('_') || c == QLatin1Char('^')) {
            ++m_pos;
            attachScript(row, c == QLatin1Char('_') ? Role::Subscript : Role::Superscript, size);
            return true;
        }
        if (c == QLatin1Char('{')) {
            ++m_pos;
            row.children.push_back(parseRow(size, End::Brace));
            return true;
        }
        if (c == QLatin1Char('\\')) {
            const qsizetype start = m_pos++;
            const QString command = readCommand();
            if (command == QLatin1String("right")) {
                // Rewinding to the backslash lets parseRow(End::Right) find "\right" and consume
                // it.
                m_pos = start;
                return false;
            }
            row.children.push_back(parseCommand(command, size));
            return true;
        }
        // Digits and dots run together into one upright number, so "0.617" is one text box.
        if (c.isDigit() || c == QLatin1Char('.')) {
            const qsizetype start = m_pos;
            while (!atEnd() && (peek().isDigit() || peek() == QLatin1Char('.'))) {
                ++m_pos;
            }
            row.children.push_back(
                text(m_text.mid(start, m_pos - start), Face::Upright, Class::Ordinary, size));
            return true;
        }
        ++m_pos;
        const char16_t u = c.unicode();
        // Lowercase Greek and Latin letters are italic except π (0x3C0), which joins capital Greek
        // as upright; a hyphen is drawn as the true minus sign U+2212.
        if ((u < 128 && c.isLetter()) || (isGreekLower(c) && u != 0x3C0)) {
            row.children.push_back(text(c, Face::Italic, Class::Ordinary, size));
        } else if (u == 0x3C0 || isGreekUpper(c)) {
            row.children.push_back(text(c, Face::Upright, Class::Ordinary, size));
        } else if (u == '+' || u == 0x00D7 || u == 0x00B7) {
            row.children.push_back(text(c, Face::Upright, Class::Binary, size));
        } else if (u == '-' || u == 0x2212) {
            row.children.push_back(text(QChar(0x2212), Face::Upright, Class::Binary, size));
        } else if (u == '=' || u == '<' || u == '>' || u == 0x2264 || u == 0x2265) {
            row.children.push_back(text(c, Face::Upright, Class::Relation, size));
        } else if (u == '(' || u == '[') {
            row.children.push_back(text(c, Face::Upright, Class::Open, size));
        } else if (u == ')' || u == ']') {
            row.children.push_back(text(c, Face::Upright, Class::Close, size));
        } else if (u == 0x2211) {
            row.children.push_back(text(c, Face::Upright, Class::Operator, size));
        } else if (isChinese(c)) {
            row.children.push_back(text(c, Face::Chinese, Class::Word, size));
        } else {
            // Stepping back makes the error position point at the offending sign.
            --m_pos;
            fail(QStringLiteral("the sign \"%1\" has no place in a formula").arg(c));
        }
        return true;
    }

    // The base is the last item in the row; the first script turns it into a Scripts box whose
    // first child is that base, and a second script on the other side joins the same box, so
    // "f_t^w" gives base f, subscript t and superscript w. The Scripts box keeps the base's class,
    // so spacing still treats "≤_x" as a relation.
    void attachScript(Box& row, Role role, double size) {
        if (row.children.empty()) {
            fail(QStringLiteral("a script has no base"));
        }
        Box& last = row.children.back();
        if (last.kind != Kind::Scripts) {
            Box scripts;
            scripts.kind = Kind::Scripts;
            scripts.cls = last.cls;
            scripts.size = size;
            last.role = Role::Base;
            // The base is moved into the new box before the box replaces it in the row, since the
            // assignment would otherwise overwrite the base.
            scripts.children.push_back(std::move(last));
            last = std::move(scripts);
        }
        if (last.child(role)) {
            fail(QStringLiteral("a base has two scripts on one side"));
        }
        // Scripts are read at 0.7 of the base size: 56 px letters give 39.2 px scripts.
        Box script = parseArgument(size * kScriptScale);
        script.role = role;
        last.children.push_back(std::move(script));
    }

    // frac takes two arguments and sqrt one; left reads an opening bracket, the row up to "\right"
    // and a closing bracket, keeping both signs in text, as "()" or "[)"; rm, sin and cos give
    // upright text; "\," gives a thin space.
    Box parseCommand(const QString& command, double size) {
        if (command == QLatin1String("frac")) {
            Box fraction;
            fraction.kind = Kind::Fraction;
            fraction.size = size;
            Box numerator = parseArgument(size);
            numerator.role = Role::Numerator;
            Box denominator = parseArgument(size);
            denominator.role = Role::Denominator;
            fraction.children.push_back(std::move(numerator));
            fraction.children.push_back(std::move(denominator));
            return fraction;
        }
        if (command == QLatin1String("sqrt")) {
            Box root;
            root.kind = Kind::Root;
            root.size = size;
            Box body = parseArgument(size);
            body.role = Role::Body;
            root.children.push_back(std::move(body));
            return root;
        }
        if (command == QLatin1String("left")) {
            Box fence;
            fence.kind = Kind::Fence;
            fence.size = size;
            fence.text = readBracket(QStringLiteral("(["));
            Box body = parseRow(size, End::Right);
            body.role = Role::Body;
            fence.text += readBracket(QStringLiteral(")]"));
            fence.children.push_back(std::move(body));
            return fence;
        }
        if (command == QLatin1String("rm")) {
            return text(readLetters(), Face::Upright, Class::Ordinary, size);
        }
        if (command == QLatin1String("sin") || command == QLatin1String("cos")) {
            return text(command, Face::Upright, Class::Operator, size);
        }
        if (command == QLatin1String(",")) {
            Box space;
            space.kind = Kind::Space;
            space.size = size;
            return space;
        }
        // fail() never returns, so every path out of this method yields a box or throws.
        fail(QStringLiteral("unknown command \\%1").arg(command));
    }

    // Items are added until parseItem stops at a "}", a "\right" or the end; which of those is
    // acceptable depends on end, and the terminator is consumed here.
    Box parseRow(double size, End end) {
        Box row;
        row.kind = Kind::Row;
        row.size = size;
        while (parseItem(row, size)) {
        }
        // At the outermost level parseItem can only stop early at a "}" or a "\right" that nothing
        // opened.
        if (end == End::Text && !atEnd()) {
            fail(QStringLiteral("a closing brace or \\right has no opening"));
        }
        if (end == End::Brace) {
            if (atEnd() || peek() != QLatin1Char('}')) {
                fail(QStringLiteral("a brace is not closed"));
            }
            ++m_pos;
        }
        if (end == End::Right) {
            // parseItem stops at a backslash only for "\right", so here readCommand just steps
            // over that name.
            if (atEnd() || peek() != QLatin1Char('\\')) {
                fail(QStringLiteral("\\left has no \\right"));
            }
            ++m_pos;
            readCommand();
        }
        return row;
    }

    QString m_text;
    double m_size;
    qsizetype m_pos = 0;
};

// ---- layout ----

// Space between two neighbours of a row, in parts of the letter size.
double spaceBetween(Class left, Class right) {
    if (left == Class::Relation || right == Class::Relation || left == Class::Word ||
        right == Class::Word) {
        return 5.0 / 18;
    }
    if (left == Class::Binary || right == Class::Binary) {
        return 4.0 / 18;
    }
    if ((left == Class::Operator && right != Class::Open) ||
        (right == Class::Operator && left != Class::Open)) {
        return 3.0 / 18;
    }
    return 0;
}

// How far an italic letter leans out beyond its advance.
double italicCorrection(const Box& box) {
    if (box.kind == Kind::Scripts) {
        return 0;
    }
    if (box.kind == Kind::Row) {
        return box.children.empty() ? 0 : italicCorrection(box.children.back());
    }
    if (box.kind != Kind::Text || box.face != Face::Italic) {
        return 0;
    }
    const QFont font = faceFont(box.face, box.size);
    return std::max(0.0, inkOf(font, box.text).right() -
                             QFontMetricsF(font).horizontalAdvance(box.text));
}

// Declared ahead because every layout routine lays out its children through it.
void layout(Box& box);

void layoutText(Box& box) {
    const QFont font = faceFont(box.face, box.size);
    const QRectF ink = inkOf(font, box.text);
    box.width = QFontMetricsF(font).horizontalAdvance(box.text);
    // Ascent and descent come from the ink, clipped at 0, so a sign lying wholly above the
    // baseline has no descent.
    box.ascent = std::max(0.0, -ink.top());
    box.descent = std::max(0.0, ink.bottom());
}

// The row is measured left to right: each child is laid out, placed at the running x, and x
// advances by its width plus the spacing and italic correction to the next; the row's ascent and
// descent are the largest of its children's.
void layoutRow(Box& row) {
    // A minus or plus that opens a row, follows a relation or a bracket is a sign, not an
    // operation between two terms.
    Class previous = Class::Open;
    for (Box& child : row.children) {
        // Example: in "-0.10q_1l^2" the leading minus follows the implicit Open and becomes
        // Ordinary, so no operator space surrounds it.
        if (child.cls == Class::Binary && (previous == Class::Open || previous == Class::Relation ||
                                           previous == Class::Binary || previous == Class::Word)) {
            child.cls = Class::Ordinary;
        }
        previous = child.cls;
    }
    if (!row.children.empty() && row.children.back().cls == Class::Binary) {
        // A row such as a subscript "{+}" ends with an operator that has no right-hand term, so it
        // is set as an ordinary sign.
        row.children.back().cls = Class::Ordinary;
    }

    double x = 0;
    row.ascent = row.descent = 0;
    for (std::size_t i = 0; i < row.children.size(); ++i) {
        Box& child = row.children[i];
        layout(child);
        if (i > 0) {
            const Box& before = row.children[i - 1];
            x += spaceBetween(before.cls, child.cls) * row.size;
            const bool italicNeighbours = before.kind == Kind::Text &&
                                          before.face == Face::Italic && child.kind == Kind::Text &&
                                          child.face == Face::Italic;
            // Two italic letters in a row, as in "q_1l", are set by advance only; any other
            // neighbour gets the left one's lean added so the ink does not touch.
            if (!italicNeighbours) {
                x += italicCorrection(before);
            }
        }
        child.at = QPointF(x, 0);
        x += child.width;
        row.ascent = std::max(row.ascent, child.ascent);
        row.descent = std::max(row.descent, child.descent);
    }
    if (!row.children.empty()) {
        x += italicCorrection(row.children.back());
    }
    row.width = x;
    if (row.children.size() == 1) {
        // A one-item row takes that item's class, so a braced "{=}" still spaces as a relation.
        row.cls = row.children.front().cls;
    }
}

void layoutScripts(Box& scripts) {
    // attachScript puts the base first, and at most one subscript and one superscript after it.
    Box& base = scripts.children.front();
    layout(base);
    Box* sub = nullptr;
    Box* sup = nullptr;
    for (Box& child : scripts.children) {
        if (child.role == Role::Subscript) {
            sub = &child;
        } else if (child.role == Role::Superscript) {
            sup = &child;
        }
    }
    const double size = scripts.size;
    const double gap = 0.04 * size;
    double subShift = 0;
    double supShift = 0;
    if (sub) {
        layout(*sub);
        // Below a letter the script hangs a fixed way down, whatever the letter's tail; below
        // anything taller it clears what the base holds.
        subShift = base.kind == Kind::Text ? std::max(0.2 * size, sub->ascent - 0.36 * size)
                                           : std::max(0.2 * size, base.descent + 0.05 * size);
    }
    if (sup) {
        layout(*sup);
        // The superscript rises at least 0.4 of the size, or more so that its middle reaches the
        // base's top.
        supShift = std::max(0.4 * size, base.ascent - 0.5 * sup->ascent);
    }
    if (sub && sup) {
        // Keep the two scripts apart when both sit on one base.
        const double between = (subShift - sub->ascent) + (supShift - sup->descent);
        if (between < 0.12 * size) {
            subShift += 0.12 * size - between;
        }
    }
    const double x = base.width + gap;
    double width = base.width;
    scripts.ascent = base.ascent;
    scripts.descent = base.descent;
    base.at = QPointF(0, 0);
    if (sub) {
        // Positive y is below the baseline, hence sub at +subShift and sup at −supShift.
        sub->at = QPointF(x, subShift);
        width = std::max(width, x + sub->width);
        scripts.ascent = std::max(scripts.ascent, sub->ascent - subShift);
        scripts.descent = std::max(scripts.descent, subShift + sub->descent);
    }
    if (sup) {
        const double leaning = italicCorrection(base);
        sup->at = QPointF(x + leaning, -supShift);
        width = std::max(width, x + leaning + sup->width);
        scripts.ascent = std::max(scripts.ascent, supShift + sup->ascent);
        scripts.descent = std::max(scripts.descent, sup->descent - supShift);
    }
    // The same small gap as before the scripts is kept after them.
    scripts.width = width + gap;
}

// The rule is centred on the maths axis; the numerator's ink ends clearance above the rule's top
// and the denominator's starts clearance below its bottom. Both are centred across the wider of
// the two, with overhang on each side. At 56 px: rule 2.8, clearance 8.4, overhang 5.6.
void layoutFraction(Box& fraction) {
    Box& numerator = fraction.children[0];
    Box& denominator = fraction.children[1];
    layout(numerator);
    layout(denominator);
    const double size = fraction.size;
    const double rule = ruleThickness(size);
    const double clearance = 0.15 * size;
    const double axis = axisHeight(size);
    const double overhang = 0.1 * size;
    const double inner = std::max(numerator.width, denominator.width);
    fraction.width = inner + 2 * overhang;
    const double numeratorShift = axis + rule / 2 + clearance + numerator.descent;
    const double denominatorShift = -axis + rule / 2 + clearance + denominator.ascent;
    numerator.at = QPointF(overhang + (inner - numerator.width) / 2, -numeratorShift);
    denominator.at = QPointF(overhang + (inner - denominator.width) / 2, denominatorShift);
    fraction.ascent = numeratorShift + numerator.ascent;
    fraction.descent = denominatorShift + denominator.descent;
}

// The sign's width grows a little with the height it spans.
double surdWidth(double size, double height) {
    // At 56 px and a 40 px body, 28 + 6 = 34 px.
    return 0.5 * size + 0.15 * height;
}

// The body sits right of the radical sign with a small gap; the ascent gains the clearance and the
// rule thickness for the overbar drawn in paintBox.
void layoutRoot(Box& root) {
    Box& body = root.children.front();
    layout(body);
    const double size = root.size;
    const double rule = ruleThickness(size);
    const double clearance = 0.15 * size;
    const double sign = surdWidth(size, body.ascent + body.descent + clearance);
    body.at = QPointF(sign + 0.05 * size, 0);
    root.width = body.at.x() + body.width + 0.08 * size;
    root.ascent = body.ascent + clearance + rule;
    root.descent = body.descent + 0.08 * size;
}

double bracketWidth(double size, double height) {
    return 0.28 * size + 0.05 * height;
}

void layoutFence(Box& fence) {
    Box& body = fence.children.front();
    layout(body);
    const double size = fence.size;
    const double axis = axisHeight(size);
    // Brackets stand symmetric about the axis and reach a little beyond what they enclose.
    const double half = std::max(body.ascent - axis, body.descent + axis) + 0.1 * size;
    // Example at 56 px with axis 15, body ascent 40 and descent 10: half = max(25, 25) + 5.6 =
    // 30.6, and the bracket is 15.68 + 3.06 = 18.74 px wide.
    const double bracket = bracketWidth(size, 2 * half);
    body.at = QPointF(bracket, 0);
    fence.width = 2 * bracket + body.width;
    fence.ascent = axis + half;
    fence.descent = half - axis;
}

// Every box's own measures are set here; children's positions are set by the routine of their
// parent kind.
void layout(Box& box) {
    switch (box.kind) {
    case Kind::Text:
        layoutText(box);
        break;
    case Kind::Row:
        layoutRow(box);
        break;
    case Kind::Scripts:
        layoutScripts(box);
        break;
    case Kind::Fraction:
        layoutFraction(box);
        break;
    case Kind::Root:
        layoutRoot(box);
        break;
    case Kind::Fence:
        layoutFence(box);
        break;
    case Kind::Space:
        // "\," is a sixth of the letter size wide and has no height.
        box.width = box.size / 6;
        box.ascent = box.descent = 0;
        break;
    }
}

// ---- painting ----

void paintBracket(QPainter& painter, QChar bracket, double left, double top, double bottom,
                  double width, double size) {
    const double stroke = ruleThickness(size);
    const bool opening = bracket == QLatin1Char('(') || bracket == QLatin1Char('[');
    // Drawn for the opening side, mirrored for the closing one.
    auto x = [&](double fromOuter) {
        return opening ? left + fromOuter : left + width - fromOuter;
    };
    const double outer = 0.25 * width;
    const double inner = 0.85 * width;
    if (bracket == QLatin1Char('(') || bracket == QLatin1Char(')')) {
        // A crescent: two curves from tip to tip, its outer edge bowing out to `outer` and
        // the stroke widest at the middle, fine at the tips.
        const double middle = (top + bottom) / 2;
        const double thickness = 1.6 * stroke;
        // A quadratic curve's midpoint lies halfway between its end and its control point when
        // both ends share an x, so a control at 2·bow − inner brings the curve's middle out to bow
        // exactly.
        const auto control = [&](double bow) { return x(2 * bow - inner); };
        QPainterPath path;
        path.moveTo(x(inner), top);
        path.quadTo(control(outer), middle, x(inner), bottom);
        path.quadTo(control(outer + thickness), middle, x(inner), top);
        painter.fillPath(path, Qt::black);
        return;
    }
    QPainterPath path;
    // The bar ends are offset by half a stroke so the pen's ink stays between top and bottom.
    path.moveTo(x(inner), top + stroke / 2);
    path.lineTo(x(outer), top + stroke / 2);
    path.lineTo(x(outer), bottom - stroke / 2);
    path.lineTo(x(inner), bottom - stroke / 2);
    painter.strokePath(path, QPen(Qt::black, stroke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

// origin is the box's baseline start on the page; each kind draws its own lines or signs, then
// every child is painted at origin plus its offset.
void paintBox(QPainter& painter, const Box& box, QPointF origin) {
    switch (box.kind) {
    case Kind::Text:
        painter.setFont(faceFont(box.face, box.size));
        painter.setPen(Qt::black);
        painter.drawText(origin, box.text);
        return;
    case Kind::Fraction: {
        const double rule = ruleThickness(box.size);
        const double axis = axisHeight(box.size);
        // The rule is centred on the axis above the baseline and inset 0.05 of the size at each
        // end, inside the overhang layoutFraction left.
        painter.fillRect(QRectF(origin.x() + 0.05 * box.size, origin.y() - axis - rule / 2,
                                box.width - 0.1 * box.size, rule),
                         Qt::black);
        break;
    }
    case Kind::Root: {
        const double rule = ruleThickness(box.size);
        const Box& body = box.children.front();
        // Half a rule below the box's top, so the overbar's ink top meets the ascent layoutRoot
        // reserved for it.
        const double top = origin.y() - box.ascent + rule / 2;
        const double bottom = origin.y() + body.descent;
        // The sign's width is recovered from where layoutRoot put the body, undoing its 0.05 gap.
        const double sign = body.at.x() - 0.05 * box.size;
        const double left = origin.x();
        const double tickY =
            bottom - 0.45 * (bottom - top) * std::min(1.0, box.size / (bottom - top));
        QPainterPath path;
        path.moveTo(left, tickY + 0.08 * box.size);
        path.lineTo(left + 0.22 * sign, tickY);
        path.lineTo(left + 0.5 * sign, bottom);
        path.lineTo(left + sign, top);
        path.lineTo(origin.x() + box.width, top);
        painter.strokePath(path, QPen(Qt::black, rule, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        // The stroke down to the bottom is the heavy one, as in a printed root sign.
        QPainterPath heavy;
        heavy.moveTo(left + 0.22 * sign, tickY);
        heavy.lineTo(left + 0.5 * sign, bottom);
        painter.strokePath(heavy,
                           QPen(Qt::black, 2.2 * rule, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        break;
    }
    case Kind::Fence: {
        // The body's offset is the bracket width layoutFence chose, so both brackets reuse it.
        const double bracket = box.children.front().at.x();
        const double top = origin.y() - box.ascent;
        const double bottom = origin.y() + box.descent;
        // text holds exactly two signs, opening and closing, as parseCommand stored them.
        paintBracket(painter, box.text.at(0), origin.x(), top, bottom, bracket, box.size);
        paintBracket(painter, box.text.at(1), origin.x() + box.width - bracket, top, bottom,
                     bracket, box.size);
        break;
    }
    default:
        break;
    }
    for (const Box& child : box.children) {
        paintBox(painter, child, origin + child.at);
    }
}

} // namespace

// The first child with that role, or null when none has it; attachScript relies on this to refuse
// a second script on one side.
const FormulaBox* FormulaBox::child(Role wanted) const {
    for (const FormulaBox& box : children) {
        if (box.role == wanted) {
            return &box;
        }
    }
    return nullptr;
}

Formula::Formula(const QString& markup, double pixelSize) {
    // Written as a negation so that NaN, which fails every comparison, is rejected too.
    if (!(pixelSize > 0)) {
        throw std::invalid_argument("a formula's letter size must be above zero");
    }
    m_root = Parser(markup, pixelSize).parseAll();
    layout(m_root);
    // The axis is taken at the outer letter size and kept with the laid-out tree.
    m_axis = axisHeight(pixelSize);
}

void Formula::paint(QPainter& painter, QPointF origin) const {
    // paintBox changes font, pen and render hints; save and restore hand the painter back as it
    // came.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintBox(painter, m_root, origin);
    painter.restore();
}

} // namespace tarvik::pictures
