/*
 * Draws the program's icons in code with QPainter on transparent images. drawScaled makes a square
 * image of the asked pixel size and scales a fixed grid of units onto it, so each picture is drawn
 * once in grid units and renders at any size. drawPage paints the page both pictures share. The
 * public functions draw at several sizes and gather the images into a QIcon.
 */
#include "DeskIcon.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace tarvik::desk {
namespace {

// A transparent square of size pixels on which draw works in units × units.
QImage drawScaled(int size, double units, const std::function<void(QPainter&)>& draw) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // With size 16 and units 64 the factor is 0.25, so the page at (10, 4, 40, 52) covers 2.5, 1,
    // 10 by 13 pixels.
    painter.scale(size / units, size / units);
    draw(painter);
    return image;
}

// A report page, the picture both icons start from.
void drawPage(QPainter& painter, const QRectF& page, double penWidth, double radius) {
    painter.setPen(QPen(QColor(40, 60, 90), penWidth));
    painter.setBrush(QColor(250, 250, 245));
    painter.drawRoundedRect(page, radius, radius);
}

} // namespace

QImage drawDeskIcon(int size) {
    return drawScaled(size, 64, [](QPainter& painter) {
        drawPage(painter, QRectF(10, 4, 40, 52), 2, 3);
        painter.setPen(QPen(QColor(150, 160, 175), 2));
        // Three text lines, at y 14, 22 and 30.
        for (int y = 14; y <= 30; y += 8) {
            painter.drawLine(QPointF(17, y), QPointF(43, y));
        }
        // ...with a steel I-section in front of it, and the green mark of a check that holds.
        QPainterPath section;
        // Top flange, web and bottom flange go into one path, so a single pen and brush draw the
        // whole section.
        section.addRect(QRectF(24, 34, 34, 6));
        section.addRect(QRectF(38, 40, 6, 14));
        section.addRect(QRectF(24, 54, 34, 6));
        painter.setPen(QPen(QColor(30, 40, 55), 1.5));
        painter.setBrush(QColor(70, 110, 170));
        painter.drawPath(section);
        painter.setPen(QPen(QColor(30, 150, 60), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF({QPointF(6, 44), QPointF(12, 51), QPointF(22, 36)}));
    });
}

QIcon deskIcon() {
    QIcon icon;
    // Each size is its own pixmap, so QIcon can pick the one nearest to what is asked instead of
    // scaling one picture.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(QPixmap::fromImage(drawDeskIcon(size)));
    }
    return icon;
}

QIcon addItemIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        icon.addPixmap(QPixmap::fromImage(drawScaled(size, 32, [](QPainter& painter) {
            drawPage(painter, QRectF(4, 2, 20, 26), 1.5, 2);
            painter.setPen(QPen(QColor(30, 150, 60), 4, Qt::SolidLine, Qt::RoundCap));
            // The plus is centred at (23, 22) on the 32-unit grid and reaches past the page's
            // right edge at 24.
            painter.drawLine(QPointF(23, 15), QPointF(23, 29));
            painter.drawLine(QPointF(16, 22), QPointF(30, 22));
        })));
    }
    return icon;
}

} // namespace tarvik::desk
