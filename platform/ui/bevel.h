#pragma once
// One-pixel bevels of panels and speed buttons, in the palette's light and
// dark shades.

#include <QPalette>
#include <QRect>

class QPainter;

namespace quenlith {

enum class BevelCut { None, Lowered, Raised };

// Draws a one-pixel ring just inside rect and returns the rect inside it
// (rect itself when cut is None). Raised: light top and left, dark bottom and
// right; lowered: the other way round.
QRect DrawBevel(QPainter &painter, const QRect &rect, BevelCut cut, const QPalette &palette);

} // namespace quenlith
