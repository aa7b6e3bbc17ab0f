#pragma once
// The two glyphs that the program draws for its speed buttons. Each is a
// 46 x 32 pixel, 24-bit image (QImage::Format_RGB888) on a light grey
// background; the background is the colour of the lower-left pixel, which a
// speed button draws transparent.

#include <QColor>
#include <QImage>

namespace quenlith {

inline constexpr int kGlyphWidth = 46;
inline constexpr int kGlyphHeight = 32;

// The background colour of both glyphs.
QColor GlyphBackground();

// "Ejecutar": two green curved arrows chasing each other around a circle.
QImage GlyphEjecutar();

// "Cancelar": a red diagonal cross.
QImage GlyphCancelar();

} // namespace quenlith
