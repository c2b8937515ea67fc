// The rebar support: the stand between the two rebar layers, and its cross beam as a three-span
// continuous beam under the two load arrangements the report computes.
#include "PictureSets.h"
#include "Sketch.h"

#include <QDir>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace tarvik::pictures {
namespace {

const QColor kSteel(215, 215, 215);

void member(Sketch& sketch, const QRectF& outline) {
    QPainter& p = sketch.painter();
    p.setPen(QPen(Qt::black, 1.3));
    p.setBrush(kSteel);
    p.drawRect(outline);
    p.setBrush(Qt::NoBrush);
}

// A mat of rebars seen along one direction: the bars across the view as dots, the bars along it
// as a line on the given side of the dots.
void rebarLayer(Sketch& sketch, double left, double right, double dotsY, double lineY) {
    for (double x = left; x <= right + 0.1; x += 17) {
        sketch.filledCircle({x, dotsY}, 4.5);
    }
    sketch.line({left - 12, lineY}, {right + 12, lineY}, 3.2);
}

// 1.1.01.jpg: cross beams on columns between the lower and the upper rebar layer.
void drawSupport(const QString& fileName) {
    Sketch sketch(480, 206);
    const double left = 90, right = 430;
    const double beamTop = 40, beamBottom = 50;
    const double lowerTop = 154;
    const double columns[] = {140, 260, 380};

    rebarLayer(sketch, left, right, beamTop - 4.5, beamTop - 11);
    member(sketch, QRectF(QPointF(left + 10, beamTop), QPointF(right - 10, beamBottom)));
    for (double x : columns) {
        member(sketch, QRectF(QPointF(x - 4, beamBottom), QPointF(x + 4, lowerTop - 4)));
        member(sketch, QRectF(QPointF(x - 12, lowerTop - 4), QPointF(x + 12, lowerTop)));
    }
    rebarLayer(sketch, left, right, lowerTop + 4.5, lowerTop + 11);

    sketch.label({72, beamTop - 8}, QStringLiteral("上层钢筋"), Qt::AlignRight | Qt::AlignVCenter);
    sketch.label({72, lowerTop + 8}, QStringLiteral("下层钢筋"), Qt::AlignRight | Qt::AlignVCenter);
    sketch.label({(columns[0] + columns[1]) / 2, beamBottom + 4}, QStringLiteral("横梁"),
                 Qt::AlignHCenter | Qt::AlignTop);
    sketch.label({columns[1] + 10, (beamBottom + lowerTop) / 2}, QStringLiteral("立柱"),
                 Qt::AlignLeft | Qt::AlignVCenter);

    // h: from the top of the lower layer to the top of the cross beam, where the upper layer lies.
    const double hLine = 452;
    sketch.line({right - 2, beamTop}, {hLine + 6, beamTop}, 0.8);
    sketch.line({right - 2, lowerTop}, {hLine + 6, lowerTop}, 0.8);
    sketch.dimension({hLine, lowerTop}, {hLine, beamTop}, QStringLiteral("h"));

    // l: the column spacing, which is the span of the cross beam.
    const double lLine = 193;
    for (double x : columns) {
        sketch.line({x, lowerTop + 20}, {x, lLine + 6}, 0.8);
    }
    sketch.dimension({columns[0], lLine}, {columns[1], lLine}, QStringLiteral("l"));
    sketch.dimension({columns[1], lLine}, {columns[2], lLine}, QStringLiteral("l"));
    sketch.save(fileName);
}

// A support of the continuous beam: a triangle under the beam on hatched ground, with a second
// base line where the support may roll.
void beamSupport(Sketch& sketch, double x, double beamY, bool rolls) {
    QPainter& p = sketch.painter();
    p.setPen(QPen(Qt::black, 1.3));
    p.setBrush(Qt::white);
    const QPointF corners[] = {{x, beamY + 2}, {x - 9, beamY + 17}, {x + 9, beamY + 17}};
    p.drawPolygon(corners, 3);
    p.setBrush(Qt::NoBrush);
    double ground = beamY + 17;
    if (rolls) {
        ground += 4;
        sketch.line({x - 13, beamY + 17}, {x + 13, beamY + 17}, 1.2);
    }
    sketch.line({x - 14, ground}, {x + 14, ground}, 1.2);
    for (double hx = x - 12; hx <= x + 14; hx += 5) {
        sketch.line({hx, ground}, {hx - 5, ground + 5}, 0.8);
    }
}

// A uniform load between two points of the beam: a top line and arrows down to `bottom`.
void uniformLoad(Sketch& sketch, double from, double to, double top, double bottom) {
    sketch.line({from, top}, {to, top}, 1.2);
    const int arrows = static_cast<int>((to - from) / 13.3 + 0.5);
    for (int k = 0; k <= arrows; ++k) {
        const double x = from + (to - from) * k / arrows;
        sketch.arrow({x, top}, {x, bottom}, 0.9, 5.5);
    }
}

// 1.1.02.jpg and 1.1.03.jpg: the three equal spans l, the static load q1 on all of them and
// the live load q2 on the spans given.
void drawThreeSpanBeam(const QString& fileName, std::initializer_list<int> liveSpans) {
    Sketch sketch(480, 168);
    const double beamY = 96;
    const double supports[] = {40, 173.33, 306.67, 440};
    const double q1Top = 68, q2Top = 32;

    uniformLoad(sketch, supports[0], supports[3], q1Top, beamY - 1.5);
    sketch.symbol({supports[3] + 8, (q1Top + beamY) / 2}, QStringLiteral("q"), QStringLiteral("1"),
                  Qt::AlignLeft | Qt::AlignVCenter);
    double lastLiveEnd = 0;
    for (int span : liveSpans) {
        uniformLoad(sketch, supports[span], supports[span + 1], q2Top, q1Top - 1);
        lastLiveEnd = std::max(lastLiveEnd, supports[span + 1]);
    }
    sketch.symbol({lastLiveEnd + 8, (q2Top + q1Top) / 2}, QStringLiteral("q"), QStringLiteral("2"),
                  Qt::AlignLeft | Qt::AlignVCenter);

    sketch.line({supports[0], beamY}, {supports[3], beamY}, 2.6);
    for (int k = 0; k < 4; ++k) {
        beamSupport(sketch, supports[k], beamY, k > 0);
    }

    const double lLine = 154;
    for (double x : supports) {
        sketch.line({x, beamY + 30}, {x, lLine + 6}, 0.8);
    }
    for (int k = 0; k < 3; ++k) {
        sketch.dimension({supports[k], lLine}, {supports[k + 1], lLine}, QStringLiteral("l"));
    }
    sketch.save(fileName);
}

} // namespace

void drawSteelBracketPictures(const QString& folder) {
    const QDir dir(folder);
    drawSupport(dir.filePath(QStringLiteral("1.1.01.jpg")));
    // Largest span moment and deflection: live load on the first and the third span.
    drawThreeSpanBeam(dir.filePath(QStringLiteral("1.1.02.jpg")), {0, 2});
    // Largest support moment: live load on the two spans beside the first inner support.
    drawThreeSpanBeam(dir.filePath(QStringLiteral("1.1.03.jpg")), {0, 1});
}

} // namespace tarvik::pictures
