#pragma once
// How the default exception box words a message.

#include <QString>

namespace quenlith {

// The message as the exception box shows it: a full stop is appended when the
// last character's code sorts after the code of "." (a letter, a digit, "?"),
// and not when it ends in ".", ")", "!", a blank or a line break. An empty
// message stays empty.
QString MessageWithFullStop(const QString &message);

} // namespace quenlith
