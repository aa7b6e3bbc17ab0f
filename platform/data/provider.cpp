/*
 * Hands a dataset's rows to a client dataset and writes the client's changes back. OpenData opens
 * the source and sets holdsCursor_, GetRecords fetches while it is set, and CloseData or
 * AbandonData release it. ApplyUpdates writes every pending change through one ApplyWriter, then
 * commits or rolls back all of them together.
 */
#include "provider.h"

#include "apply_writer.h"
#include "sql_connection.h"

#include <utility>

namespace quenlith {

TDataSetProvider::TDataSetProvider(QObject *owner) : QObject(owner) {}

TCustomSQLDataSet *TDataSetProvider::source() const
{
    if (!dataSet_)
        throw EDatabaseError(objectName() + QStringLiteral(": Missing data provider or data packet"));
    return dataSet_;
}

std::shared_ptr<const FbMessage> TDataSetProvider::OpenData(const QString &commandText)
{
    TCustomSQLDataSet *data = source();
    if (!commandText.isEmpty()) {
        if (!(Options & poAllowCommandText))
            throw EDatabaseError(objectName() + QStringLiteral(": Dynamic SQL is not allowed"));
        if (auto *query = qobject_cast<TSQLQuery *>(data)) {
            data->Close(); // a shared query may still be open for another provider
            query->SQL = commandText;
        }
    }
    data->Open();
    holdsCursor_ = true;
    return data->recordLayout();
}

bool TDataSetProvider::GetRecords(int count, RecordStore &rows)
{
    // With no open cursor, this reports the end, so the caller stops fetching.
    if (!holdsCursor_ || !dataSet_ || !dataSet_->Active()) {
        holdsCursor_ = false;
        return true;
    }
    const bool ended = dataSet_->Fetch(count, rows);
    if (ended)
        holdsCursor_ = false;
    return ended;
}

void TDataSetProvider::CloseData()
{
    // The flag is cleared before Close, so a second call does not close again.
    const bool held = std::exchange(holdsCursor_, false);
    if (held && dataSet_)
        dataSet_->Close();
}

void TDataSetProvider::AbandonData()
{
    if (holdsCursor_ && dataSet_)
        dataSet_->Abandon();
    holdsCursor_ = false;
}

ApplyResult TDataSetProvider::ApplyUpdates(TClientDataSet *delta, const QStringList &fieldNames,
                                           const std::vector<PendingChange> &changes, int maxErrors)
{
    ApplyResult result;
    if (changes.empty())
        return result;
    if (UpdateMode != upWhereAll)
        throw EDatabaseError(objectName() + QStringLiteral(": UpdateMode must be upWhereAll: rows are found "
                                                           "again by all the values they were read with"));
    TCustomSQLDataSet *data = source();
    TSQLConnection *connection = data->SQLConnection();
    if (!connection)
        throw EDatabaseError(data->objectName() + QStringLiteral(": Missing SQLConnection property"));

    ApplyWriter writer(*connection, data->updateTableName(), fieldNames);
    bool rolledBack = false;
    for (size_t i = 0; i < changes.size(); ++i) {
        const ApplyWriter::Outcome outcome = writer.write(changes[i]);
        if (outcome.ok) {
            result.stored.push_back(i);
            continue;
        }
        rolledBack = outcome.rolledBack;
        EUpdateError error(outcome.message);
        // The default response is to skip while the error count is within maxErrors (-1 means no
        // limit) and to abort otherwise; the handler may change it.
        TResolverResponse response = (maxErrors == -1 || result.errorCount < maxErrors) ? rrSkip : rrAbort;
        if (OnUpdateError)
            OnUpdateError(this, delta, error, changes[i].kind, response);
        ++result.errorCount;
        // Checked after counting: with maxErrors 0, the first failure makes the count 1, which
        // aborts whatever the handler chose.
        if (maxErrors != -1 && result.errorCount > maxErrors)
            response = rrAbort;
        if (rolledBack || response == rrAbort)
            break;
    }
    // Going over the limit or a rollback by the writer discards every change, so no index is
    // reported as stored. An abort chosen by the handler within the limit still commits the
    // changes written before it.
    if (rolledBack || (maxErrors != -1 && result.errorCount > maxErrors)) {
        writer.rollback();
        result.stored.clear();
    } else {
        writer.commit();
    }
    return result;
}

} // namespace quenlith
