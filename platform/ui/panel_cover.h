#pragma once
// What a shown captioned panel (TAdvPanel) covers, and moving the focus along
// a window's tab order past it. A panel lies over the controls of the window
// that come before it in the stacking order; a control that it covers, even
// in part, is out of the user's sight, so no key moves the focus onto it.

class QWidget;

namespace quenlith {

// True when a shown captioned panel of the control's window lies over the
// control, wholly or in part: one drawn above it, that is neither the control
// nor holds it.
bool CoveredByPanel(const QWidget *control);

// Moves the focus from the window's focus control to the next (or, with
// `next` false, the previous) control of its tab order that takes the focus
// with Tab and that no shown captioned panel covers, wrapping around. False,
// with the focus left where it is, when there is none.
bool FocusNextUncovered(QWidget *window, bool next);

} // namespace quenlith
