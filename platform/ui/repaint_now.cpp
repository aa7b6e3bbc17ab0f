#include "ui/repaint_now.h"

#include <QWidget>

namespace quenlith {

void RepaintNow(QWidget *window)
{
    // A repaint of the window alone leaves out a control that was made
    // visible since the last pass of the message loop: that pass would have
    // marked it for painting. Every shown control is marked here instead, and
    // the window then paints them all in one go and flushes them to the screen.
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (control->isVisible() && !control->isWindow())
            control->update();
    }
    window->repaint();
}

} // namespace quenlith
