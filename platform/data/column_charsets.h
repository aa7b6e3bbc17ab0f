#pragma once
// The character set that each text column of a table declares. The
// connection's messages carry text in the connection's set, so this is where
// the client learns which characters a column can hold.

#include "fb_charset.h"

#include <QHash>
#include <QString>

namespace Firebird {
class ITransaction;
}

namespace quenlith {

class TSQLConnection;

// Column name (as Firebird stores it) to its set, for the text columns of
// `table` (a name as the program gives it: a plain name in any case, or an exact
// name). Raises EDatabaseError when the server refuses the reading.
QHash<QString, const FbCharSet *> ColumnCharSets(TSQLConnection &connection, Firebird::ITransaction *transaction,
                                                 const QString &table);

// The name Firebird stores for an identifier as the program writes it: a plain
// name in capitals, any other exactly as given.
QString StoredIdentifier(const QString &name);

} // namespace quenlith
