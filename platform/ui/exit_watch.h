#pragma once
// A control's exit: OnExit runs when the window's focused control changes
// from this control (or a child of it, such as a cell editor) to another
// control of the same window, by any cause: Tab, Shift+Tab, Enter moving on, a
// click, a shortcut or the program giving another control the focus. Losing
// the focus to a message box, a dialog, a drop-down popup or another window is
// no exit: the control is still the window's focused control and gets the
// focus back when its window is active again. Should the focus come back from
// such a window to another control of this window, the exit runs then.
//
// OnExit runs after the focus has moved and before the call that moved it
// returns; it may move the focus itself. A control that the focus passes
// through only while an exit handler moves it on (Tab to B, the handler gives
// C the focus) has not been entered, and does not run its exit. An exception
// that leaves OnExit ends it at the default exception box; the focus stays
// where it went and the call that moved it returns as usual.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace quenlith {

class ExitWatch : public QObject {
    Q_OBJECT

public:
    // Watches the control; the watch is a child of the control and ends with it.
    explicit ExitWatch(QWidget *control);
    ~ExitWatch() override;

    // Setting it replaces the previous handler.
    std::function<void()> OnExit;

    QWidget *Control() const { return control_; }

private:
    friend class ExitWatchDispatcher;
    bool Holds(const QWidget *widget) const;

    QPointer<QWidget> control_;
    bool focused_ = false; // the control is its window's focused control
};

} // namespace quenlith
