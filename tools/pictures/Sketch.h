// A small drawing surface for the report pictures: black line work on white, Chinese labels,
// symbols with subscripts, load arrows and dimension lines, saved as JPEG.
#pragma once

#include <QImage>
#include <QPainter>
#include <QString>

namespace tarvik::pictures {

class Sketch {
public:
    Sketch(int width, int height);
    Sketch(const Sketch&) = delete;
    Sketch& operator=(const Sketch&) = delete;

    QPainter& painter() { return m_painter; }

    void line(QPointF from, QPointF to, double width = 1.2);
    // A line with a filled head at `to`.
    void arrow(QPointF from, QPointF to, double width = 1.0, double head = 6);
    void filledCircle(QPointF centre, double radius);
    // A label in the Chinese face, placed by its alignment against the point.
    void label(QPointF at, const QString& text, Qt::Alignment align, int pixelSize = 15);
    // An italic symbol with an optional subscript ("q" with "1"), placed like label.
    void symbol(QPointF at, const QString& base, const QString& subscript, Qt::Alignment align,
                int pixelSize = 17);
    // A dimension between two points on a horizontal or vertical line: extension ticks at both
    // ends and the symbol at the middle, beside the line.
    void dimension(QPointF from, QPointF to, const QString& base, const QString& subscript = {});

    // Ends the drawing and writes the JPEG; raises std::runtime_error naming the file.
    void save(const QString& fileName);

private:
    QSizeF symbolSize(const QString& base, const QString& subscript, int pixelSize) const;
    static QPointF placed(QPointF at, QSizeF size, Qt::Alignment align);

    QImage m_image;
    QPainter m_painter;
};

// `family` when the system has it; otherwise raises std::runtime_error naming the Debian package
// that brings it.
QString installedFamily(const QString& family, const char* package);

// The face of every Chinese label; the program fails when the system does not have it, rather
// than drawing empty boxes.
QString chineseFamily();

} // namespace tarvik::pictures
