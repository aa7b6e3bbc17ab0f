#pragma once
// Painting a window at once, before work that blocks the message loop: every
// control that it shows, one just made visible too, is painted and handed to
// the window system, and no input is handled in between.

class QWidget;

namespace quenlith {

void RepaintNow(QWidget *window);

} // namespace quenlith
