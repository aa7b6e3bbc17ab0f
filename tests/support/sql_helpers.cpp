/*
 * Runs plain SQL for tests and turns the results into text; QueryValue and QueryBytesHex build on
 * QueryRows, while ExecSql runs statements directly.
 */
#include "sql_helpers.h"

#include "os/bytes_as_text.h"

namespace quenlith::test {

QStringList QueryRows(TSQLConnection &connection, const QString &sql)
{
    TSQLQuery query;
    query.setSQLConnection(&connection);
    query.SQL = sql;
    query.Open();
    RecordStore rows(query.recordLayout());
    // A count of -1 fetches every row into the store, whose layout comes from the opened query.
    query.Fetch(-1, rows);
    QStringList out;
    for (size_t r = 0; r < rows.size(); ++r) {
        QStringList values;
        for (unsigned i = 0; i < rows.columns().size(); ++i)
            values.append(VariantDebugText(rows.value(rows.at(r), i)));
        out.append(values.join(u'|'));
    }
    return out;
}

QString QueryValue(TSQLConnection &connection, const QString &sql)
{
    const QStringList rows = QueryRows(connection, sql);
    // Only the first column is kept, by cutting the joined row at its first '|'.
    return rows.isEmpty() ? QStringLiteral("<no row>") : rows.first().section(u'|', 0, 0);
}

QByteArray QueryBytesHex(TSQLConnection &connection, const QString &sql)
{
    // The value's text is turned back into bytes with BytesOfText before hex encoding, so bytes
    // 0x0a and 0xff give 0AFF.
    return BytesOfText(QueryValue(connection, sql)).toHex().toUpper();
}

void ExecSql(TSQLConnection &connection, const QStringList &statements)
{
    // Statements run in the order given.
    for (const QString &s : statements)
        connection.ExecuteDirect(s);
}

} // namespace quenlith::test
