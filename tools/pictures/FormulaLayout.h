// Typesets a formula from a small markup into boxes and paints it, so that a picture shows the
// formula a report line writes as text, set as printed formulas are.
//
// Markup:
//   Latin letters and lower-case Greek letters are italic symbols; digits, π, upper-case Greek,
//   ∑ and brackets are upright; Chinese characters are upright words in the Chinese face.
//   x_1  x_{nx}     subscript        x^2  x^{w}   superscript; one base may carry both
//   \frac{a}{b}     a fraction, its bar on the maths axis
//   \sqrt{a}        a square root
//   \left( a \right)  brackets grown to what they enclose: "(" ")" "[" "]"
//   \rm{max}        upright letters      \sin \cos   upright function names
//   + - × = ≤ ≥     operators and relations with their spaces; "-" is set as a minus sign
//   {a}             a group             \,  a thin space       blanks are ignored
#pragma once

#include <QPainter>
#include <QPointF>
#include <QString>

#include <vector>

namespace tarvik::pictures {

struct FormulaBox {
    enum class Kind { Text, Row, Scripts, Fraction, Root, Fence, Space };
    // Text faces.
    enum class Face { Italic, Upright, Chinese };
    // What a box is to its neighbours in a row, which decides the space between them.
    enum class Class { Ordinary, Operator, Binary, Relation, Open, Close, Word };
    // What a box is to its parent.
    enum class Role { Item, Base, Subscript, Superscript, Numerator, Denominator, Body };

    Kind kind = Kind::Row;
    Class cls = Class::Ordinary;
    Role role = Role::Item;
    Face face = Face::Upright; // Text
    QString text;              // Text; Fence: its two brackets
    double size = 0;           // pixel size of the box's letters

    // Set by the layout, in pixels: the extent around the box's own baseline origin, and where
    // that origin lies from the parent's (y grows downwards).
    double width = 0;
    double ascent = 0;
    double descent = 0;
    QPointF at;

    std::vector<FormulaBox> children;

    const FormulaBox* child(Role wanted) const;
};

class Formula {
public:
    // Raises std::invalid_argument naming the markup when it cannot be read, and
    // std::runtime_error when a face the formulas need is not installed.
    Formula(const QString& markup, double pixelSize);

    const FormulaBox& root() const { return m_root; }
    double width() const { return m_root.width; }
    double ascent() const { return m_root.ascent; }
    double descent() const { return m_root.descent; }
    // Height of the maths axis above the baseline: fraction bars and the middle of "=" and "+".
    double axis() const { return m_axis; }

    // Paints in black with the formula's baseline origin at `origin`.
    void paint(QPainter& painter, QPointF origin) const;

private:
    FormulaBox m_root;
    double m_axis = 0;
};

} // namespace tarvik::pictures
