// The lattice column: its cross-section with the limbs, the x and y axes, the width b parallel
// to y, and the lacing bars or batten plates that join the limbs. The limbs stand where the
// report's formulas put them: channels with their webs across y and the flanges turned in,
// three tubes in a triangle with one on x, four angles in the corners with their legs outside.
#include "PictureSets.h"
#include "Sketch.h"

#include <QDir>
#include <QPainterPath>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace tarvik::pictures {
namespace {

const QColor kSteel(215, 215, 215);
const QColor kPlate(150, 150, 150);

enum class Joins { LacingBars, BattenPlates };

void steelOutline(Sketch& sketch, const QPolygonF& outline, const QColor& fill = kSteel) {
    QPainter& p = sketch.painter();
    p.setPen(QPen(Qt::black, 1.3));
    p.setBrush(fill);
    p.drawPolygon(outline);
    p.setBrush(Qt::NoBrush);
}

void styledLine(Sketch& sketch, QPointF from, QPointF to, Qt::PenStyle style, double width) {
    QPen pen(Qt::black, width, style, Qt::FlatCap);
    sketch.painter().setPen(pen);
    sketch.painter().drawLine(from, to);
}

// A centre line with its letter at both ends.
void axisLine(Sketch& sketch, QPointF from, QPointF to, const QString& name) {
    styledLine(sketch, from, to, Qt::DashDotLine, 0.9);
    const bool horizontal = std::abs(from.y() - to.y()) < 0.5;
    if (horizontal) {
        sketch.symbol(from - QPointF(4, 0), name, {}, Qt::AlignRight | Qt::AlignVCenter);
        sketch.symbol(to + QPointF(4, 0), name, {}, Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        sketch.symbol(from - QPointF(0, 2), name, {}, Qt::AlignHCenter | Qt::AlignBottom);
        sketch.symbol(to + QPointF(0, 2), name, {}, Qt::AlignHCenter | Qt::AlignTop);
    }
}

// x across and y up through the centre of the section, each reaching a little beyond it.
void axes(Sketch& sketch, QPointF centre, const QRectF& section) {
    const double reach = 26;
    axisLine(sketch, {section.left() - reach, centre.y()}, {section.right() + reach, centre.y()},
             QStringLiteral("x"));
    axisLine(sketch, {centre.x(), section.top() - reach}, {centre.x(), section.bottom() + reach},
             QStringLiteral("y"));
}

// b: the width of the section parallel to y, dimensioned left of the section and clear of the
// letter of the x axis.
void widthB(Sketch& sketch, const QRectF& section) {
    const double line = section.left() - 66;
    sketch.line({section.left() - 4, section.top()}, {line - 6, section.top()}, 0.8);
    sketch.line({section.left() - 4, section.bottom()}, {line - 6, section.bottom()}, 0.8);
    sketch.dimension({line, section.bottom()}, {line, section.top()}, QString());
    sketch.symbol({line - 5, section.center().y()}, QStringLiteral("b"), {},
                  Qt::AlignRight | Qt::AlignVCenter);
}

// A name with a thin leader to the part it names.
void callout(Sketch& sketch, QPointF part, QPointF at, const QString& name, Qt::Alignment align) {
    sketch.line(part, at, 0.8);
    sketch.label(at, name, align);
}

// A channel with its web across y (at `webY`) and its flanges turned towards the x axis
// (`inward` +1 downwards, -1 upwards).
void channel(Sketch& sketch, double left, double right, double webY, int inward) {
    const double web = 7, flangeThickness = 10, flange = 66;
    auto at = [&](double x, double depth) { return QPointF(x, webY + inward * depth); };
    steelOutline(sketch, QPolygonF({at(left, 0), at(right, 0), at(right, flange),
                                    at(right - flangeThickness, flange),
                                    at(right - flangeThickness, web),
                                    at(left + flangeThickness, web),
                                    at(left + flangeThickness, flange), at(left, flange)}));
}

// 双肢柱: two channels, joined in the planes of their flanges.
void drawTwoChannels(const QString& fileName, Joins joins) {
    Sketch sketch(460, 380);
    const QPointF c(250, 190);
    const double halfDepth = 100; // half the channel's depth, along x
    const double halfB = 118;     // half of b: from x to the back of a web
    const double top = c.y() - halfB, bottom = c.y() + halfB;
    const double left = c.x() - halfDepth, right = c.x() + halfDepth;
    const double flangeEnd = 66;

    // The joins lie on the outer faces of the flanges, between the flange ends.
    for (double side : {left, right}) {
        const double out = side == left ? -1 : 1;
        if (joins == Joins::LacingBars) {
            styledLine(sketch, {side + out * 3, top + 8}, {side + out * 3, bottom - 8}, Qt::DashLine, 2.2);
        } else {
            const double plate = 6;
            const double face = side + (out < 0 ? -plate : 0);
            steelOutline(sketch, QPolygonF(QRectF(face, top + flangeEnd - 30, plate,
                                                  bottom - top - 2 * (flangeEnd - 30))),
                         kPlate);
        }
    }
    channel(sketch, left, right, top, +1);
    channel(sketch, left, right, bottom, -1);

    const QRectF section(QPointF(left, top), QPointF(right, bottom));
    axes(sketch, c, section);
    widthB(sketch, section);
    const QString joinName = joins == Joins::LacingBars ? QStringLiteral("缀条") : QStringLiteral("缀板");
    callout(sketch, {right + 4, c.y() + 40}, {right + 40, c.y() + 76}, joinName,
            Qt::AlignLeft | Qt::AlignVCenter);
    callout(sketch, {c.x() + 60, top + 4}, {c.x() + 110, top - 24}, QStringLiteral("槽钢"),
            Qt::AlignLeft | Qt::AlignVCenter);
    sketch.save(fileName);
}

void tube(Sketch& sketch, QPointF centre, double radius) {
    QPainter& p = sketch.painter();
    p.setPen(QPen(Qt::black, 1.3));
    p.setBrush(kSteel);
    p.drawEllipse(centre, radius, radius);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius - 6, radius - 6);
    p.setBrush(Qt::NoBrush);
}

// The lacing between two tubes, from one tube's wall to the other's.
void lacingBetween(Sketch& sketch, QPointF a, QPointF b, double radius) {
    const QPointF along = (b - a) / QLineF(a, b).length();
    styledLine(sketch, a + along * radius, b - along * radius, Qt::SolidLine, 2.6);
}

// 三肢柱: three tubes in a triangle whose inclined sides make θ with x; lacing bars always.
void drawThreeTubes(const QString& fileName) {
    Sketch sketch(460, 380);
    const double radius = 30;
    const double halfSpacing = 104; // (b − D)/2
    const double theta = 30 * std::numbers::pi / 180;
    const double height = halfSpacing / std::tan(theta); // (b − D)/2·cot θ
    const QPointF c(230, 190); // the centroid: a third of the height from the two tubes
    const QPointF upper(c.x() - height / 3, c.y() - halfSpacing);
    const QPointF lower(c.x() - height / 3, c.y() + halfSpacing);
    const QPointF apex(c.x() + height * 2 / 3, c.y());

    lacingBetween(sketch, upper, lower, radius);
    lacingBetween(sketch, upper, apex, radius);
    lacingBetween(sketch, lower, apex, radius);
    for (QPointF centre : {upper, lower, apex}) {
        tube(sketch, centre, radius);
    }

    const QRectF section(QPointF(upper.x() - radius, upper.y() - radius),
                         QPointF(apex.x() + radius, lower.y() + radius));
    axes(sketch, c, section);
    widthB(sketch, section);

    // θ between the side from the apex to the upper tube and x.
    const double arc = 62;
    QPainter& p = sketch.painter();
    p.setPen(QPen(Qt::black, 0.9));
    const QRectF around(apex.x() - arc, apex.y() - arc, 2 * arc, 2 * arc);
    p.drawArc(around, 180 * 16, -30 * 16);
    sketch.symbol(apex + QPointF(-arc - 4, -10), QStringLiteral("θ"), {},
                  Qt::AlignRight | Qt::AlignBottom, 16);

    const QPointF middle = (upper + apex) / 2;
    callout(sketch, middle, middle + QPointF(40, -50), QStringLiteral("缀条"),
            Qt::AlignLeft | Qt::AlignBottom);
    callout(sketch, apex + QPointF(18, 24), apex + QPointF(40, 70), QStringLiteral("钢管"),
            Qt::AlignLeft | Qt::AlignTop);
    sketch.save(fileName);
}

// An angle in a corner of the section, its legs along the two outer faces meeting there.
void angle(Sketch& sketch, QPointF corner, int towardsX, int towardsY) {
    const double leg = 58, thickness = 8;
    auto at = [&](double along, double across) {
        return QPointF(corner.x() + towardsX * along, corner.y() + towardsY * across);
    };
    steelOutline(sketch, QPolygonF({at(0, 0), at(leg, 0), at(leg, thickness), at(thickness, thickness),
                                    at(thickness, leg), at(0, leg)}));
}

// 四肢柱: four angles in the corners of a square, joined on all four faces.
void drawFourAngles(const QString& fileName, Joins joins) {
    Sketch sketch(460, 380);
    const QPointF c(250, 190);
    const double half = 120; // b/2
    const double left = c.x() - half, right = c.x() + half;
    const double top = c.y() - half, bottom = c.y() + half;
    const double leg = 58;

    for (int face = 0; face < 4; ++face) {
        const bool horizontal = face < 2;
        const double at = face == 0 ? top : face == 1 ? bottom : face == 2 ? left : right;
        const double out = (face == 0 || face == 2) ? -1 : 1;
        if (joins == Joins::LacingBars) {
            const double line = at + out * 3;
            if (horizontal) {
                styledLine(sketch, {left + 8, line}, {right - 8, line}, Qt::DashLine, 2.2);
            } else {
                styledLine(sketch, {line, top + 8}, {line, bottom - 8}, Qt::DashLine, 2.2);
            }
        } else {
            const double plate = 6;
            const double from = (horizontal ? left : top) + leg - 24;
            const double length = 2 * half - 2 * (leg - 24);
            const double face0 = at + (out < 0 ? -plate : 0);
            steelOutline(sketch,
                         horizontal ? QPolygonF(QRectF(from, face0, length, plate))
                                    : QPolygonF(QRectF(face0, from, plate, length)),
                         kPlate);
        }
    }
    angle(sketch, {left, top}, +1, +1);
    angle(sketch, {right, top}, -1, +1);
    angle(sketch, {left, bottom}, +1, -1);
    angle(sketch, {right, bottom}, -1, -1);

    const QRectF section(QPointF(left, top), QPointF(right, bottom));
    axes(sketch, c, section);
    widthB(sketch, section);
    const QString joinName = joins == Joins::LacingBars ? QStringLiteral("缀条") : QStringLiteral("缀板");
    callout(sketch, {right + 4, c.y() + 50}, {right + 36, c.y() + 88}, joinName,
            Qt::AlignLeft | Qt::AlignVCenter);
    callout(sketch, {right - 30, bottom - 4}, {right + 20, bottom + 26}, QStringLiteral("角钢"),
            Qt::AlignLeft | Qt::AlignVCenter);
    sketch.save(fileName);
}

} // namespace

void drawLatticePictures(const QString& folder) {
    const QString sub = QStringLiteral("Lattice");
    if (!QDir(folder).mkpath(sub)) {
        throw std::runtime_error("cannot make the folder " + QDir(folder).filePath(sub).toStdString());
    }
    const QDir dir(QDir(folder).filePath(sub));
    drawTwoChannels(dir.filePath(QStringLiteral("双肢柱（缀条）.JPG")), Joins::LacingBars);
    drawTwoChannels(dir.filePath(QStringLiteral("双肢柱（缀板）.JPG")), Joins::BattenPlates);
    drawThreeTubes(dir.filePath(QStringLiteral("三肢柱.JPG")));
    drawFourAngles(dir.filePath(QStringLiteral("四肢柱（缀条）.JPG")), Joins::LacingBars);
    drawFourAngles(dir.filePath(QStringLiteral("四肢柱（缀板）.JPG")), Joins::BattenPlates);
}

} // namespace tarvik::pictures
