/*
 * Draws the bevel as four one-pixel lines, top and left in one shade and bottom and right in the
 * other. It then returns the rect shrunk by one pixel on each side, so callers paint inside the
 * ring.
 */
#include "ui/bevel.h"

#include <QPainter>

namespace quenlith {

QRect DrawBevel(QPainter &painter, const QRect &rect, BevelCut cut, const QPalette &palette)
{
    // A rect narrower or lower than 2 pixels has no inside to return, so it is left undrawn.
    if (cut == BevelCut::None || rect.width() < 2 || rect.height() < 2)
        return rect;
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor &topLeft = cut == BevelCut::Raised ? light : dark;
    const QColor &bottomRight = cut == BevelCut::Raised ? dark : light;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(topLeft);
    painter.drawLine(rect.left(), rect.top(), rect.right() - 1, rect.top());
    painter.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom() - 1);
    painter.setPen(bottomRight);
    painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    painter.restore();
    return rect.adjusted(1, 1, -1, -1);
}

} // namespace quenlith
