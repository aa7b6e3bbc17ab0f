/*
 * Appends a full stop when the message's last character has a code above that of '.'.
 */
#include "ui/full_stop.h"

namespace quenlith {

QString MessageWithFullStop(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > QChar(u'.').unicode())
        return message + u'.';
    return message;
}

} // namespace quenlith
