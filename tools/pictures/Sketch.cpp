/*
 * Sketch owns a white RGB image and a painter that the constructor begins on it; every drawing
 * call paints black on that painter, and save ends the painter and writes the JPEG, so save must
 * be the last call on a Sketch. Labels use the Chinese face, checked once by chineseFamily.
 * Symbols use an italic serif with a smaller upright face for the subscript. placed turns an
 * alignment against a point into the top-left corner that label and symbol both use.
 */
#include "Sketch.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainterPath>

#include <cmath>
#include <stdexcept>

namespace tarvik::pictures {
namespace {

const QColor kInk(0, 0, 0);

QFont symbolFont(int pixelSize) {
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(pixelSize);
    font.setItalic(true);
    return font;
}

// The subscript is two thirds of the base size, in integer pixels, and never below 8: 17 gives 11,
// and 10 gives 8.
QFont subscriptFont(int pixelSize) {
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(std::max(8, pixelSize * 2 / 3));
    return font;
}

} // namespace

// The family name comes back unchanged; the error message carries both the family and the package
// name.
QString installedFamily(const QString& family, const char* package) {
    if (!QFontDatabase::families().contains(family)) {
        throw std::runtime_error("the font \"" + family.toStdString() +
                                 "\" is not installed (Debian package " + package + ")");
    }
    return family;
}

// The check runs on the first call only; if it throws, the static is not initialised, so a later
// call checks again.
QString chineseFamily() {
    static const QString family =
        installedFamily(QStringLiteral("WenQuanYi Zen Hei"), "fonts-wqy-zenhei");
    return family;
}

Sketch::Sketch(int width, int height) : m_image(width, height, QImage::Format_RGB32) {
    m_image.fill(Qt::white);
    m_painter.begin(&m_image);
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
}

void Sketch::line(QPointF from, QPointF to, double width) {
    m_painter.setPen(QPen(kInk, width, Qt::SolidLine, Qt::FlatCap));
    m_painter.drawLine(from, to);
}

// Nothing is drawn when the line is no longer than its head. The shaft stops at the head's base,
// so its flat cap cannot show past the tip. With head 6, the base lies 6 px back from `to` and its
// corners 2.4 px to either side.
void Sketch::arrow(QPointF from, QPointF to, double width, double head) {
    const QLineF shaft(from, to);
    const double length = shaft.length();
    if (length <= head) {
        return;
    }
    const QPointF unit = (to - from) / length;
    const QPointF normal(-unit.y(), unit.x());
    const QPointF base = to - unit * head;
    line(from, base, width);
    QPainterPath tip;
    tip.moveTo(to);
    tip.lineTo(base + normal * head * 0.4);
    tip.lineTo(base - normal * head * 0.4);
    tip.closeSubpath();
    m_painter.fillPath(tip, kInk);
}

void Sketch::filledCircle(QPointF centre, double radius) {
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(kInk);
    m_painter.drawEllipse(centre, radius, radius);
    m_painter.setBrush(Qt::NoBrush);
}

// Right wins over HCenter and Bottom wins over VCenter; without either flag, the point is the left
// or top edge. At (100, 50), a size of 40×20 with AlignRight|AlignVCenter gives (60, 40).
QPointF Sketch::placed(QPointF at, QSizeF size, Qt::Alignment align) {
    double x = at.x();
    if (align & Qt::AlignRight) {
        x -= size.width();
    } else if (align & Qt::AlignHCenter) {
        x -= size.width() / 2;
    }
    double y = at.y();
    if (align & Qt::AlignBottom) {
        y -= size.height();
    } else if (align & Qt::AlignVCenter) {
        y -= size.height() / 2;
    }
    return {x, y};
}

void Sketch::label(QPointF at, const QString& text, Qt::Alignment align, int pixelSize) {
    QFont font(chineseFamily());
    font.setPixelSize(pixelSize);
    const QFontMetricsF metrics(font);
    // The box is the text's advance by the font's line height, and the text is centred in it.
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    m_painter.setFont(font);
    m_painter.setPen(kInk);
    m_painter.drawText(QRectF(placed(at, size, align), size), Qt::AlignCenter, text);
}

// A subscript adds a 1 px gap and its own advance to the width, but never adds height; the height
// is the base font's ascent plus descent.
QSizeF Sketch::symbolSize(const QString& base, const QString& subscript, int pixelSize) const {
    const QFontMetricsF baseMetrics(symbolFont(pixelSize));
    const QFontMetricsF subMetrics(subscriptFont(pixelSize));
    double width = baseMetrics.horizontalAdvance(base);
    if (!subscript.isEmpty()) {
        width += 1 + subMetrics.horizontalAdvance(subscript);
    }
    return {width, baseMetrics.ascent() + baseMetrics.descent()};
}

void Sketch::symbol(QPointF at, const QString& base, const QString& subscript, Qt::Alignment align,
                    int pixelSize) {
    const QSizeF size = symbolSize(base, subscript, pixelSize);
    const QPointF topLeft = placed(at, size, align);
    const QFont baseFont = symbolFont(pixelSize);
    const QFontMetricsF baseMetrics(baseFont);
    const double baseline = topLeft.y() + baseMetrics.ascent();
    m_painter.setPen(kInk);
    m_painter.setFont(baseFont);
    m_painter.drawText(QPointF(topLeft.x(), baseline), base);
    if (!subscript.isEmpty()) {
        m_painter.setFont(subscriptFont(pixelSize));
        // The subscript starts 1 px after the base and sits a quarter of the pixel size below its
        // baseline, 4.25 px at 17.
        m_painter.drawText(QPointF(topLeft.x() + baseMetrics.horizontalAdvance(base) + 1,
                                   baseline + pixelSize * 0.25),
                           subscript);
    }
}

// A line counts as horizontal when its ends differ by less than half a pixel in y. Each end gets a
// 6 px tick across the line and a heavier 45° slash. The symbol sits above a horizontal line and
// to the right of a vertical one.
void Sketch::dimension(QPointF from, QPointF to, const QString& base, const QString& subscript) {
    const double thin = 0.8;
    line(from, to, thin);
    const bool horizontal = std::abs(from.y() - to.y()) < 0.5;
    const QPointF across = horizontal ? QPointF(0, 6) : QPointF(6, 0);
    const QPointF slash(4, -4);
    for (QPointF end : {from, to}) {
        line(end - across, end + across, thin);
        line(end - slash, end + slash, 1.6);
    }
    const QPointF middle = (from + to) / 2;
    if (horizontal) {
        symbol(middle - QPointF(0, 2), base, subscript, Qt::AlignHCenter | Qt::AlignBottom);
    } else {
        symbol(middle + QPointF(6, 0), base, subscript, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void Sketch::save(const QString& fileName) {
    m_painter.end();
    if (!m_image.save(fileName, "JPEG", 95)) {
        throw std::runtime_error("cannot write " + fileName.toStdString());
    }
}

} // namespace tarvik::pictures
