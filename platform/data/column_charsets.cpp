/*
 * Reads, from Firebird's system tables, the character set id of each text column of one table, and
 * maps it to an FbCharSet. It runs one prepared query with one parameter on the caller's
 * transaction. StoredIdentifier supplies that parameter from the table name.
 */
#include "column_charsets.h"

#include "fb_message.h"
#include "fb_status.h"
#include "sql_connection.h"
#include "sql_dataset.h"

namespace quenlith {

// When SqlIdentifier returns the name unchanged, the name counts as plain and is upper-cased;
// otherwise it is passed exactly as given.
QString StoredIdentifier(const QString &name) { return SqlIdentifier(name) == name ? name.toUpper() : name; }

QHash<QString, const FbCharSet *> ColumnCharSets(TSQLConnection &connection, Firebird::ITransaction *transaction,
                                                 const QString &table)
{
    // TRIM strips the blank padding of the stored column name, so the hash keys carry none.
    // Columns with a null set id are filtered out by the query itself.
    static const QString sql = QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$CHARACTER_SET_ID FROM RDB$RELATION_FIELDS RF"
        " JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
        " WHERE RF.RDB$RELATION_NAME = ? AND F.RDB$FIELD_TYPE IN (14, 37) AND F.RDB$CHARACTER_SET_ID IS NOT NULL");
    Firebird::IMaster *master = connection.master();
    FbStatus status(master, connection.charSet());
    QHash<QString, const FbCharSet *> sets;
    FbStatement statement(master, connection.attachment()->prepare(status.get(), transaction, 0,
                                                                   connection.SqlText(sql).constData(), 3,
                                                                   Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    FbMetadata input(master, statement->getInputMetadata(status.get()));
    FbMetadata output(master, statement->getOutputMetadata(status.get()));
    FbMessage parameters(master, input.get());
    parameters.write(0, StoredIdentifier(table));
    FbMessage row(master, output.get());
    FbResultSet cursor(
        master, statement->openCursor(status.get(), transaction, input.get(), parameters.buffer(), output.get(), 0));
    // The loop ends at the first fetch result other than RESULT_OK. A row whose name is not text,
    // or whose id does not read as a whole number, is skipped.
    while (cursor->fetchNext(status.get(), row.buffer()) == Firebird::IStatus::RESULT_OK) {
        const Variant name = row.read(0);
        const auto id = VariantAsWhole(row.read(1));
        if (const QString *column = std::get_if<QString>(&name); column && id)
            sets.insert(*column, &FbCharSet::ById(static_cast<unsigned>(*id)));
    }
    cursor->close(status.get());
    cursor.forget();
    return sets;
}

} // namespace quenlith
