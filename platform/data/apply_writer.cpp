#include "apply_writer.h"

#include "column_charsets.h"
#include "fb_status.h"
#include "sql_connection.h"

namespace quenlith {

struct ApplyWriter::Prepared {
    FbStatement statement;
    FbMetadata metadata;
    std::unique_ptr<FbMessage> params;
};

ApplyWriter::ApplyWriter(TSQLConnection &connection, const QString &table, const QStringList &fieldNames)
    : connection_(connection), table_(SqlIdentifier(table)), names_(fieldNames)
{
    for (const QString &name : fieldNames)
        columns_.append(SqlIdentifier(name));
    QStringList marks, sets;
    for (const QString &c : columns_) {
        marks.append(QStringLiteral("?"));
        sets.append(c + QStringLiteral(" = ?"));
    }
    insertSql_ = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(table_, columns_.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    updateSql_ = QStringLiteral("UPDATE %1 SET %2").arg(table_, sets.join(QStringLiteral(", ")));
    deleteSql_ = QStringLiteral("DELETE FROM ") + table_;
    transaction_ = connection_.StartTransaction();
    const QHash<QString, const FbCharSet *> charSets = ColumnCharSets(connection_, transaction_.get(), table);
    for (const QString &name : fieldNames)
        columnSets_.push_back(charSets.value(StoredIdentifier(name), nullptr));
}

ApplyWriter::~ApplyWriter()
{
    prepared_.clear(); // statements go before their transaction
}

ApplyWriter::Prepared &ApplyWriter::prepare(const QString &sql)
{
    if (auto it = prepared_.find(sql); it != prepared_.end())
        return **it;
    Firebird::IMaster *master = connection_.master();
    FbStatus status(master);
    auto p = std::make_shared<Prepared>();
    p->statement = FbStatement(master, connection_.attachment()->prepare(status.get(), transaction_.get(), 0,
                                                                         connection_.SqlText(sql).constData(), 3, 0));
    p->metadata = FbMetadata(master, p->statement->getInputMetadata(status.get()));
    p->params = std::make_unique<FbMessage>(master, p->metadata.get());
    prepared_.insert(sql, p);
    return *p;
}

QString ApplyWriter::statementFor(const PendingChange &change, std::vector<Param> &params) const
{
    QString sql;
    switch (change.kind) {
    case ukInsert:
        sql = insertSql_;
        for (size_t i = 0; i < change.newValues.size(); ++i)
            params.push_back({&change.newValues[i], static_cast<qsizetype>(i)});
        return sql;
    case ukModify:
        sql = updateSql_;
        for (size_t i = 0; i < change.newValues.size(); ++i)
            params.push_back({&change.newValues[i], static_cast<qsizetype>(i)});
        break;
    case ukDelete:
        sql = deleteSql_;
        break;
    }
    QStringList terms;
    for (size_t i = 0; i < change.oldValues.size(); ++i) {
        const qsizetype c = static_cast<qsizetype>(i);
        if (VariantIsNull(change.oldValues[i])) {
            terms.append(columns_[c] + QStringLiteral(" IS NULL"));
        } else {
            terms.append(columns_[c] + QStringLiteral(" = ?"));
            params.push_back({&change.oldValues[i], c});
        }
    }
    return sql + QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

ApplyWriter::Outcome ApplyWriter::write(const PendingChange &change)
{
    std::vector<Param> params;
    params.reserve(change.newValues.size() + change.oldValues.size());
    const QString sql = statementFor(change, params);

    Firebird::IMaster *master = connection_.master();
    FbStatus status(master);
    try {
        Prepared &p = prepare(sql);
        for (size_t i = 0; i < params.size(); ++i) {
            const unsigned n = static_cast<unsigned>(i);
            const qsizetype column = params[i].column;
            p.params->nameParameter(n, names_[column], columnSets_[static_cast<size_t>(column)]);
            p.params->write(n, *params[i].value);
        }
        p.statement->execute(status.get(), transaction_.get(), p.metadata.get(), p.params->buffer(), nullptr,
                             nullptr);
        // An insert of one row of values that succeeds has touched that one
        // row (Firebird counts it so for a table and a view alike); asking a
        // server for the count would cost a round trip per row.
        if (change.kind == ukInsert)
            return {};
        const ISC_UINT64 touched = p.statement->getAffectedRecords(status.get());
        if (touched == 0)
            return {false, false, QStringLiteral("Record not found or changed by another user")};
        if (touched > 1) {
            rollback();
            return {false, true, QStringLiteral("Update affected more than 1 record.")};
        }
        return {};
    } catch (const EDatabaseError &e) {
        return {false, false, e.Message()};
    }
}

void ApplyWriter::commit()
{
    if (!transaction_)
        return;
    prepared_.clear();
    connection_.Commit(transaction_);
}

void ApplyWriter::rollback()
{
    prepared_.clear();
    transaction_.reset();
}

} // namespace quenlith
