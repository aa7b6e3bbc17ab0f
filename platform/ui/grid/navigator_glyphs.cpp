// The pictures on the navigator's buttons.

#include "ui/grid/navigator_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quenlith {

namespace {

// Every glyph is drawn on an 11-by-11-pixel pixmap, and all the coordinates below lie within it.
constexpr int kSize = 11;

void Triangle(QPainter &p, int tipX, bool pointsLeft, const QColor &ink)
{
    // A triangle 4 pixels wide and 7 high, its tip at tipX, centred vertically.
    for (int i = 0; i < 4; ++i) {
        // Column i is 2i+1 pixels tall, from row 5-i to 5+i: the tip column is 1 pixel at row 5,
        // and the last column covers rows 2 to 8.
        const int x = pointsLeft ? tipX + i : tipX - i;
        p.fillRect(x, 5 - i, 1, 2 * i + 1, ink);
    }
}

void Draw(QPainter &p, TNavigateBtn button, const QColor &ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    switch (button) {
    case nbFirst:
        // A bar in columns 2 and 3, then a left-pointing triangle filling columns 5 to 8.
        p.fillRect(2, 2, 2, 7, ink);
        Triangle(p, 5, true, ink);
        break;
    case nbPrior:
        // The tip sits at column 4 here and at column 6 for Next, so both triangles fill the
        // middle columns 4 to 7 and 3 to 6.
        Triangle(p, 4, true, ink);
        break;
    case nbNext:
        Triangle(p, 6, false, ink);
        break;
    case nbLast:
        Triangle(p, 5, false, ink);
        // The mirror of First: the triangle fills columns 5 down to 2, and the bar takes columns 7
        // and 8.
        p.fillRect(7, 2, 2, 7, ink);
        break;
    case nbInsert:
        // A 9-by-2 bar crossed by a 2-by-9 one, meeting in rows and columns 4 and 5.
        p.fillRect(1, 4, 9, 2, ink);
        p.fillRect(4, 1, 2, 9, ink);
        break;
    case nbDelete:
        p.fillRect(1, 4, 9, 2, ink);
        break;
    case nbEdit: {
        const QPoint points[] = {{5, 2}, {1, 7}, {9, 7}};
        p.drawPolygon(points, 3);
        break;
    }
    case nbPost: {
        p.setBrush(Qt::NoBrush);
        // The mitre join keeps the tick's corner sharp.
        p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        const QPoint points[] = {{2, 5}, {4, 7}, {8, 2}};
        p.drawPolyline(points, 3);
        break;
    }
    case nbCancel:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(2, 2, 8, 8);
        p.drawLine(8, 2, 2, 8);
        break;
    case nbRefresh: {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 1.5));
        // Qt counts angles in sixteenths of a degree: the arc starts at the top and sweeps 270
        // degrees counter-clockwise, leaving the top-right quarter open where the arrowhead sits.
        p.drawArc(QRectF(1.5, 1.5, 7, 7), 90 * 16, 270 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        const QPoint points[] = {{5, 0}, {8, 2}, {5, 4}};
        p.drawPolygon(points, 3);
        break;
    }
    }
}

} // namespace

QIcon NavigatorGlyph(TNavigateBtn button)
{
    QPixmap normal(kSize, kSize);
    normal.fill(Qt::transparent);
    {
        QPainter p(&normal);
        // Only the refresh glyph's arc and thick strokes are antialiased; the rest are whole-pixel
        // rectangles that stay crisp without it.
        p.setRenderHint(QPainter::Antialiasing, button == nbRefresh);
        Draw(p, button, Qt::black);
    }
    QPixmap disabled(kSize, kSize);
    disabled.fill(Qt::transparent);
    {
        // The class library's greyed look: a white copy one pixel down and
        // right, under a grey one.
        QPainter p(&disabled);
        p.setRenderHint(QPainter::Antialiasing, button == nbRefresh);
        p.translate(1, 1);
        Draw(p, button, Qt::white);
        p.translate(-1, -1);
        // The grey copy is drawn last, so the white one shows only where the offset leaves it
        // uncovered.
        Draw(p, button, QColor(128, 128, 128));
    }
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    // Giving the disabled state its own pixmap keeps QIcon from deriving a greyed picture of its
    // own.
    icon.addPixmap(disabled, QIcon::Disabled);
    return icon;
}

} // namespace quenlith
