#pragma once
// Runs what a control does for a key, a click or a button of the user. An
// exception that the action raises ends the action and is shown in the
// application's default exception box (a silent abort shows nothing), as the
// application object shows an exception that leaves an event handler; but it
// is caught here, at the control's own handler, and goes no further: the
// widget code of Qt that delivers the event is built without exception
// support, so an exception unwinding through it would skip its clean-up.
// Without the program's application object the exception goes on.

#include <exception>
#include <utility>

namespace quenlith {

// Shows the exception as the default exception box does.
void ReportUserActionError(std::exception_ptr error);

// True when the action ran to its end.
template <class Action> bool RunUserAction(Action &&action)
{
    std::exception_ptr error;
    try {
        std::forward<Action>(action)();
        return true;
    } catch (...) {
        error = std::current_exception();
    }
    ReportUserActionError(error);
    return false;
}

} // namespace quenlith
