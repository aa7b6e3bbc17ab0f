#include "ui/glyphs.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <cmath>
#include <numbers>

namespace quenlith {

namespace {

constexpr QPointF kCentre(kGlyphWidth / 2.0, kGlyphHeight / 2.0);

// Draws on a background-filled canvas and hands back the 24-bit image.
template <typename Draw>
QImage PaintGlyph(Draw draw)
{
    QImage canvas(kGlyphWidth, kGlyphHeight, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(GlyphBackground());
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    return canvas.convertToFormat(QImage::Format_RGB888);
}

// Fills a shape with a top-lit gradient and gives it a thin dark outline.
void FillShape(QPainter &painter, const QPainterPath &shape, const QColor &light, const QColor &deep,
               const QColor &outline)
{
    const QRectF box = shape.boundingRect();
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0.0, light);
    gradient.setColorAt(1.0, deep);
    painter.setPen(QPen(outline, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(gradient);
    painter.drawPath(shape);
}

// A point of the circle around the centre at an angle in degrees, counted
// anticlockwise from three o'clock as on a clock face seen on screen.
QPointF OnCircle(double radius, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    return kCentre + QPointF(radius * std::cos(a), -radius * std::sin(a));
}

// One arrow running clockwise along the circle from one angle to another,
// with its head at the far end: the stroke of the arc and the head as one
// outline.
QPainterPath CurvedArrow(double radius, double fromDegrees, double toDegrees, double width)
{
    QPainterPath arc;
    const QRectF circle(kCentre.x() - radius, kCentre.y() - radius, 2 * radius, 2 * radius);
    arc.arcMoveTo(circle, fromDegrees);
    arc.arcTo(circle, fromDegrees, toDegrees - fromDegrees);

    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath shape = stroker.createStroke(arc);

    // The head: a triangle whose base crosses the ring at the arc's end and
    // whose tip points along the clockwise tangent.
    const double a = toDegrees * std::numbers::pi / 180.0;
    const QPointF end = OnCircle(radius, toDegrees);
    const QPointF outward(std::cos(a), -std::sin(a));
    const QPointF forward(std::sin(a), std::cos(a));
    const double halfBase = width * 1.35;
    const double length = width * 1.9;
    QPainterPath head;
    head.moveTo(end + outward * halfBase);
    head.lineTo(end + forward * length);
    head.lineTo(end - outward * halfBase);
    head.closeSubpath();
    return shape.united(head).simplified();
}

} // namespace

QColor GlyphBackground()
{
    return QColor(0xe0, 0xe0, 0xe0);
}

QImage GlyphEjecutar()
{
    return PaintGlyph([](QPainter &painter) {
        constexpr double radius = 10.5;
        constexpr double width = 3.8;
        QPainterPath arrows = CurvedArrow(radius, 165.0, 45.0, width);
        arrows = arrows.united(CurvedArrow(radius, -15.0, -135.0, width));
        FillShape(painter, arrows, QColor(0x7c, 0xd8, 0x5a), QColor(0x1c, 0x8c, 0x24), QColor(0x0c, 0x5a, 0x14));
    });
}

QImage GlyphCancelar()
{
    return PaintGlyph([](QPainter &painter) {
        constexpr double half = 9.5;
        QPainterPath strokes;
        strokes.moveTo(kCentre + QPointF(-half, -half));
        strokes.lineTo(kCentre + QPointF(half, half));
        strokes.moveTo(kCentre + QPointF(half, -half));
        strokes.lineTo(kCentre + QPointF(-half, half));

        QPainterPathStroker stroker;
        stroker.setWidth(5.0);
        stroker.setCapStyle(Qt::RoundCap);
        const QPainterPath cross = stroker.createStroke(strokes).simplified();
        FillShape(painter, cross, QColor(0xf4, 0x6a, 0x5c), QColor(0xb4, 0x10, 0x0c), QColor(0x78, 0x04, 0x04));
    });
}

} // namespace quenlith
