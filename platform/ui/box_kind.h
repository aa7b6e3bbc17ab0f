#pragma once
// The kinds of modal box that the program shows, and what the application
// object remembers of each box it showed.

#include <QString>

namespace quenlith {

enum class BoxKind {
    Plain,     // information: application title, no icon, OK
    Error,     // "Error", error icon, OK
    Exception, // the default exception box: application title, error icon, OK
    Confirm,   // a question with OK and Cancel
};

struct ShownBox {
    BoxKind kind;
    QString caption;
    QString text;
};

} // namespace quenlith
