#include "DeskIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace tarvik::desk {

QImage drawDeskIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);
    // A report page...
    painter.setPen(QPen(QColor(40, 60, 90), 2));
    painter.setBrush(QColor(250, 250, 245));
    painter.drawRoundedRect(QRectF(10, 4, 40, 52), 3, 3);
    painter.setPen(QPen(QColor(150, 160, 175), 2));
    for (int y = 14; y <= 30; y += 8) {
        painter.drawLine(QPointF(17, y), QPointF(43, y));
    }
    // ...with a steel I-section in front of it, and the green mark of a check that holds.
    QPainterPath section;
    section.addRect(QRectF(24, 34, 34, 6));
    section.addRect(QRectF(38, 40, 6, 14));
    section.addRect(QRectF(24, 54, 34, 6));
    painter.setPen(QPen(QColor(30, 40, 55), 1.5));
    painter.setBrush(QColor(70, 110, 170));
    painter.drawPath(section);
    painter.setPen(QPen(QColor(30, 150, 60), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF({QPointF(6, 44), QPointF(12, 51), QPointF(22, 36)}));
    return image;
}

QIcon deskIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(QPixmap::fromImage(drawDeskIcon(size)));
    }
    return icon;
}

QIcon addItemIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 32.0, size / 32.0);
        painter.setPen(QPen(QColor(40, 60, 90), 1.5));
        painter.setBrush(QColor(250, 250, 245));
        painter.drawRoundedRect(QRectF(4, 2, 20, 26), 2, 2);
        painter.setPen(QPen(QColor(30, 150, 60), 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(23, 15), QPointF(23, 29));
        painter.drawLine(QPointF(16, 22), QPointF(30, 22));
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace tarvik::desk
