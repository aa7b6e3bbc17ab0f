#pragma once
// Showing the program's main window when the message loop starts: its frame
// centred on the desktop, and the window activated.
//
// Centring: a window manager adds the frame only once the window is mapped,
// so the window is placed before it is shown with the frame known then (none
// yet), and placed again, with its frame, when it is first exposed.
// Activation: the program asks for it itself, so that the window becomes the
// active window, and its activation handler runs, with or without a window
// manager (an X server without one activates nothing by itself).

class QWidget;

namespace quenlith {

void ShowMainForm(QWidget *form);

} // namespace quenlith
