#pragma once
// Plain SQL for tests, beside the layer under test: set a database up and read
// back what it holds.

#include "data/sql_connection.h"
#include "data/sql_dataset.h"

#include <QString>
#include <QStringList>

namespace quenlith::test {

// Every row of a query, each value as text ("NULL" for a missing one), the
// values of a row joined by '|'.
QStringList QueryRows(TSQLConnection &connection, const QString &sql);
// The first value of the first row as text, or "<no row>".
QString QueryValue(TSQLConnection &connection, const QString &sql);
// The bytes of the first text value of the first row, as the column holds
// them (the query casts it to OCTETS), in capital hex.
QByteArray QueryBytesHex(TSQLConnection &connection, const QString &sql);
// Runs statements, each in a transaction of its own.
void ExecSql(TSQLConnection &connection, const QStringList &statements);

} // namespace quenlith::test
