#include "FormulaLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace tarvik::pictures;
using Box = FormulaBox;

namespace {

constexpr double kSize = 60;

const Box& only(const Box& row) {
    EXPECT_EQ(row.children.size(), 1u);
    return row.children.front();
}

// Top and bottom of a box's extent in its parent's coordinates (y down, baseline at 0).
double top(const Box& box) {
    return box.at.y() - box.ascent;
}
double bottom(const Box& box) {
    return box.at.y() + box.descent;
}

// The ink of a picture: the smallest rectangle holding every pixel darker than light grey.
QRect ink(const QImage& image) {
    QRect found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 200) {
                found |= QRect(x, y, 1, 1);
            }
        }
    }
    return found;
}

// The formula painted on white with its box `margin` pixels in from every side.
QImage painted(const Formula& formula, int margin) {
    QImage image(static_cast<int>(formula.width()) + 2 * margin,
                 static_cast<int>(formula.ascent() + formula.descent()) + 2 * margin,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    formula.paint(painter, QPointF(margin, margin + formula.ascent()));
    return image;
}

} // namespace

TEST(FormulaLayout, AFractionCentresItsPartsAboveAndBelowABarOnTheAxis) {
    const Formula formula(QStringLiteral("x = \\frac{a}{bbb}"), kSize);
    const Box& row = formula.root();
    ASSERT_EQ(row.children.size(), 3u);
    const Box& equals = row.children[1];
    const Box& fraction = row.children[2];
    ASSERT_EQ(fraction.kind, Box::Kind::Fraction);
    const Box& numerator = *fraction.child(Box::Role::Numerator);
    const Box& denominator = *fraction.child(Box::Role::Denominator);

    // Both parts centred on the bar, which is wider than the wider part.
    const double centre = fraction.width / 2;
    EXPECT_NEAR(numerator.at.x() + numerator.width / 2, centre, 1e-9);
    EXPECT_NEAR(denominator.at.x() + denominator.width / 2, centre, 1e-9);
    EXPECT_GT(denominator.width, numerator.width);
    EXPECT_GT(fraction.width, denominator.width);

    // The numerator wholly above the axis, the denominator wholly below it, and the fraction's
    // extent reaching both.
    EXPECT_LT(bottom(numerator), -formula.axis());
    EXPECT_GT(top(denominator), -formula.axis());
    EXPECT_DOUBLE_EQ(fraction.ascent, -top(numerator));
    EXPECT_DOUBLE_EQ(fraction.descent, bottom(denominator));

    // As painted, the bar lies where "=" has its middle, so that the sign points at it.
    const QImage image = painted(formula, 0);
    const auto darkInRow = [&](int y, double from, double to) {
        int count = 0;
        for (int x = static_cast<int>(from); x < static_cast<int>(to); ++x) {
            count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
        return count;
    };
    std::vector<int> equalsRows;
    std::vector<int> barRows; // rows dark nearly all across the fraction: only the bar is
    for (int y = 0; y < image.height(); ++y) {
        if (darkInRow(y, equals.at.x(), equals.at.x() + equals.width) > 0) {
            equalsRows.push_back(y);
        }
        if (darkInRow(y, fraction.at.x(), fraction.at.x() + fraction.width) >
            0.8 * fraction.width) {
            barRows.push_back(y);
        }
    }
    ASSERT_FALSE(equalsRows.empty());
    ASSERT_FALSE(barRows.empty());
    const double equalsMiddle = (equalsRows.front() + equalsRows.back()) / 2.0;
    const double barMiddle = (barRows.front() + barRows.back()) / 2.0;
    EXPECT_LT(barRows.back() - barRows.front(), 0.1 * kSize);
    EXPECT_NEAR(barMiddle, equalsMiddle, 0.03 * kSize);
    EXPECT_NEAR(formula.ascent() - barMiddle, formula.axis(), 0.03 * kSize);

    // The row's extent is that of its tallest parts.
    EXPECT_DOUBLE_EQ(formula.ascent(), fraction.ascent);
    EXPECT_DOUBLE_EQ(formula.descent(), fraction.descent);
}

TEST(FormulaLayout, ScriptsAreSmallerAndSitBesideTheirBaseBelowAndAboveTheBaseline) {
    const Formula sub(QStringLiteral("W_x"), kSize);
    const Box& scripts = only(sub.root());
    ASSERT_EQ(scripts.kind, Box::Kind::Scripts);
    const Box& base = *scripts.child(Box::Role::Base);
    const Box& subscript = *scripts.child(Box::Role::Subscript);
    EXPECT_EQ(base.at, QPointF(0, 0));
    EXPECT_LT(subscript.size, base.size);
    EXPECT_GE(subscript.at.x(), base.width);
    EXPECT_GT(subscript.at.y(), 0); // its baseline below the base's
    EXPECT_GE(scripts.width, subscript.at.x() + subscript.width);
    EXPECT_GE(scripts.descent, bottom(subscript));
    EXPECT_GE(sub.width(), scripts.width);

    // Both scripts on one base start together and do not touch.
    const Formula both(QStringLiteral("f_t^w"), kSize);
    const Box& pair = only(both.root());
    const Box& low = *pair.child(Box::Role::Subscript);
    const Box& high = *pair.child(Box::Role::Superscript);
    EXPECT_GE(high.at.x(), low.at.x());
    EXPECT_LT(high.at.x() - low.at.x(), 0.15 * kSize);
    EXPECT_LT(high.at.y(), 0);
    EXPECT_LT(bottom(high), top(low));
    EXPECT_GE(pair.ascent, -top(high));
    EXPECT_GE(pair.descent, bottom(low));
}

TEST(FormulaLayout, ARowSpacesRelationsAndOperationsButNotASign) {
    const Formula sum(QStringLiteral("a+b"), kSize);
    const Formula sign(QStringLiteral("-b"), kSize);
    const auto gapAfter = [](const Formula& formula, std::size_t index) {
        const Box& before = formula.root().children[index];
        return formula.root().children[index + 1].at.x() - (before.at.x() + before.width);
    };
    EXPECT_GT(gapAfter(sum, 0), 0.15 * kSize);
    EXPECT_GT(gapAfter(sum, 1), 0.15 * kSize);
    EXPECT_NEAR(gapAfter(sign, 0), 0, 1e-9); // a leading minus is the term's sign
    EXPECT_EQ(sign.root().children[0].text, QString(QChar(0x2212)));
}

TEST(FormulaLayout, RootsAndBracketsEncloseWhatTheyHold) {
    const Formula root(QStringLiteral("\\sqrt{\\left(\\frac{a}{b}\\right)^2}"), kSize);
    const Box& sign = only(root.root());
    ASSERT_EQ(sign.kind, Box::Kind::Root);
    const Box& body = *sign.child(Box::Role::Body);
    EXPECT_GT(body.at.x(), 0.3 * kSize);
    EXPECT_GT(sign.ascent, body.ascent);
    EXPECT_GE(sign.descent, body.descent);

    const Box& fence = only(body).children.front();
    ASSERT_EQ(fence.kind, Box::Kind::Fence);
    const Box& inside = *fence.child(Box::Role::Body);
    EXPECT_GT(fence.ascent, inside.ascent);
    EXPECT_GT(fence.descent, inside.descent);
    // Brackets stand symmetric about the axis.
    EXPECT_NEAR(fence.ascent - root.axis(), fence.descent + root.axis(), 1e-9);
}

TEST(FormulaLayout, PaintedInkStaysInsideTheLaidOutBox) {
    const char* const cases[] = {
        "σ = \\frac{N}{A_n} ≤ f",
        "\\sqrt{\\left(\\frac{N_v}{N_v^b}\\right)^2 + \\left(\\frac{N_t}{N_t^b}\\right)^2} ≤ 1",
        "σ = \\left(1 - 0.5\\frac{n_1}{n}\\right)\\frac{N}{A_n} ≤ f",
        "f_t^w或f_c^w",
        "λ = \\frac{l}{i} ≤ [λ]",
    };
    for (const char* markup : cases) {
        SCOPED_TRACE(markup);
        const Formula formula(QString::fromUtf8(markup), kSize);
        const int margin = 20;
        const QRect drawn = ink(painted(formula, margin));
        ASSERT_FALSE(drawn.isNull());
        // Letters may reach a pixel or two past their measured ink through smoothing.
        const int slack = 3;
        EXPECT_GE(drawn.left(), margin - slack);
        EXPECT_GE(drawn.top(), margin - slack);
        EXPECT_LE(drawn.right(), margin + formula.width() + slack);
        EXPECT_LE(drawn.bottom(), margin + formula.ascent() + formula.descent() + slack);
        // And the box is no emptier than the drawing: nothing measured that is not there.
        EXPECT_LE(drawn.width(), formula.width() + 2 * slack);
        EXPECT_GT(drawn.width(), formula.width() * 0.85);
        EXPECT_GT(drawn.height(), (formula.ascent() + formula.descent()) * 0.85);
    }
}

TEST(FormulaLayout, MarkupThatCannotBeReadIsRefused) {
    const char* const bad[] = {
        "\\frac{a}",          // the denominator is missing
        "x_",                 // a script without its text
        "_1",                 // a script without a base
        "x_1_2",              // two subscripts on one base
        "{a",                 // a group not closed
        "a}",                 // a group never opened
        "\\left( a",          // a bracket never closed
        "\\left{ a \\right)", // not a bracket that grows
        "\\foo",              // no such command
        "a @ b",              // a sign formulas do not use
    };
    for (const char* markup : bad) {
        SCOPED_TRACE(markup);
        EXPECT_THROW(Formula(QString::fromUtf8(markup), kSize), std::invalid_argument);
    }
}
