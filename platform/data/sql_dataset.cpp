/*
 * Each dataset runs one statement on its connection. Open prepares it in a new transaction and
 * opens a cursor; Fetch packs rows into a RecordStore until the count or the data runs out; Close
 * commits and Abandon rolls back. Handles become members only once every step of Open has
 * succeeded, so an open that fails leaves the members untouched. The connection tracks its
 * datasets through register and unregister, and connectionGone lets go of every handle.
 */
#include "sql_dataset.h"

#include "db_errors.h"
#include "fb_status.h"
#include "sql_connection.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace quenlith {

QString SqlIdentifier(const QString &name)
{
    // A name that starts with a letter and holds only letters, digits, _ and $ goes in bare; a"b
    // becomes "a""b".
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (plain.match(name).hasMatch())
        return name;
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

TCustomSQLDataSet::TCustomSQLDataSet(QObject *owner) : QObject(owner) {}

TCustomSQLDataSet::~TCustomSQLDataSet()
{
    try {
        Close();
    } catch (...) {
        // Going away, the dataset has no caller left to report to; its
        // handles are released all the same.
    }
    if (connection_)
        connection_->unregisterDataSet(this);
}

void TCustomSQLDataSet::setSQLConnection(TSQLConnection *connection)
{
    // Setting the same connection again does nothing, so an open cursor stays open.
    if (connection_ == connection)
        return;
    // Closed first, so the cursor's transaction is committed on the connection it was opened on.
    Close();
    if (connection_)
        connection_->unregisterDataSet(this);
    connection_ = connection;
    if (connection_)
        connection_->registerDataSet(this);
}

void TCustomSQLDataSet::connectionGone()
{
    // The handles are dropped with forget, not reset, so nothing is sent to the connection that is
    // being destroyed.
    row_.reset();
    metadata_.forget();
    cursor_.forget();
    statement_.forget();
    transaction_.forget();
    connection_ = nullptr;
}

const std::vector<ColumnInfo> &TCustomSQLDataSet::columns() const
{
    static const std::vector<ColumnInfo> none;
    return row_ ? row_->columns() : none;
}

void TCustomSQLDataSet::Open()
{
    // An open dataset keeps its cursor and its position.
    if (Active())
        return;
    if (!connection_)
        throw EDatabaseError(objectName() + QStringLiteral(": Missing SQLConnection property"));
    const QString sql = commandSql();
    if (sql.trimmed().isEmpty())
        throw EDatabaseError(objectName() + QStringLiteral(": No SQL statement available"));
    // Attaches only when the connection is closed; setConnected ignores a call that changes
    // nothing.
    connection_->Open();
    Firebird::IMaster *master = connection_->master();
    FbTransaction transaction = connection_->StartTransaction();
    FbStatus status(master, connection_->charSet());
    // Prepared as dialect 3 with its output metadata fetched at once, and getOutputMetadata reads
    // that metadata next.
    FbStatement statement(master, connection_->attachment()->prepare(status.get(), transaction.get(), 0,
                                                                     connection_->SqlText(sql).constData(), 3,
                                                                     Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    FbMetadata metadata(master, statement->getOutputMetadata(status.get()));
    // Each fetch writes into this buffer, laid out by the output metadata; it is shared so that
    // stores keep the layout after Close.
    auto row = std::make_shared<FbMessage>(master, metadata.get());
    FbResultSet cursor(master,
                       statement->openCursor(status.get(), transaction.get(), nullptr, nullptr, metadata.get(), 0));
    // Moved into members only now: if prepare, metadata or openCursor raises, the dataset stays
    // inactive.
    transaction_ = std::move(transaction);
    statement_ = std::move(statement);
    metadata_ = std::move(metadata);
    row_ = std::move(row);
    cursor_ = std::move(cursor);
}

bool TCustomSQLDataSet::Fetch(int count, RecordStore &rows)
{
    // A closed dataset counts as ended.
    if (!Active())
        return true;
    Firebird::IMaster *master = connection_->master();
    FbStatus status(master, connection_->charSet());
    // A cursor that fails on the way is given up, its transaction rolled back.
    auto abandonOnFailure = qScopeGuard([this] { Abandon(); });
    // A negative count reads to the end; a count of 0 reads nothing and returns false.
    for (int n = 0; count < 0 || n < count; ++n) {
        // A result other than OK ends the data. The guard is dismissed only after Close, so a
        // failed commit still abandons the cursor.
        if (cursor_->fetchNext(status.get(), row_->buffer()) != Firebird::IStatus::RESULT_OK) {
            Close();
            abandonOnFailure.dismiss();
            return true;
        }
        rows.append(row_->buffer());
    }
    // A full packet leaves the cursor open for the next call.
    abandonOnFailure.dismiss();
    return false;
}

void TCustomSQLDataSet::Abandon()
{
    row_.reset();
    metadata_.reset();
    cursor_.reset();
    statement_.reset();
    transaction_.reset(); // rolled back
}

void TCustomSQLDataSet::Close()
{
    // Neither handle is held: already closed or abandoned, so there is nothing to commit.
    if (!cursor_ && !transaction_)
        return;
    cursor_.reset(); // closed, or released when the server is gone
    row_.reset();
    metadata_.reset();
    statement_.reset();
    // What a selectable procedure did while it was read stays done; a commit
    // that fails leaves the transaction rolled back or released.
    const auto endTransaction = qScopeGuard([this] { transaction_.reset(); });
    // Commit may raise, but the guard still clears transaction_, so the dataset ends closed either
    // way.
    connection_->Commit(transaction_);
}

QString TSQLQuery::updateTableName() const
{
    // "select ... from NAME ..." names the table that changes go to.
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+(\"(?:[^\"]|\"\")+\"|[A-Za-z][A-Za-z0-9_$]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // The first "from" followed by a name is taken: select a from T where ... gives T.
    const auto match = from.match(SQL);
    if (!match.hasMatch())
        throw EDatabaseError(objectName() + QStringLiteral(": Unable to find table name for update"));
    QString name = match.captured(1);
    // A quoted name such as "Order Lines" loses its outer quotes, and any doubled quotes inside it
    // are undone.
    if (name.startsWith(u'"'))
        name = name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return name;
}

QString TSQLTable::commandSql() const
{
    // An empty or blank TableName gives no SQL, which Open reports as no SQL statement available.
    if (TableName.trimmed().isEmpty())
        return {};
    return QStringLiteral("select * from ") + SqlIdentifier(TableName);
}

} // namespace quenlith
