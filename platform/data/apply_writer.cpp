/*
 * Turns each pending change into SQL for one table and runs it in a transaction started when the
 * writer is made. Statements are prepared once per shape of change and cached, so a run of changes
 * shaped alike reuses one statement and only its parameters are rewritten. write reports each
 * change's outcome. A change that touches more than one row rolls the whole transaction back.
 * After that, commit does nothing.
 */
#include "apply_writer.h"

#include "column_charsets.h"
#include "sql_connection.h"

namespace quenlith {

// One cached statement with its input metadata and parameter buffer; sources[i] says which value
// fills parameter i.
struct ApplyWriter::Prepared {
    FbStatement statement;
    FbMetadata metadata;
    std::unique_ptr<FbMessage> params;
    std::vector<Source> sources; // of each parameter, in order
};

// The transaction starts here, so the character-set lookup below and every later statement run in
// it.
ApplyWriter::ApplyWriter(TSQLConnection &connection, const QString &table, const QStringList &fieldNames)
    : connection_(connection),
      table_(SqlIdentifier(table)),
      names_(fieldNames),
      transaction_(connection.StartTransaction()),
      status_(connection.master(), connection.charSet())
{
    for (const QString &name : fieldNames)
        columns_.append(SqlIdentifier(name));
    // A column the lookup does not return gets a null set, which the header treats as a column
    // that is not text.
    const QHash<QString, const FbCharSet *> charSets = ColumnCharSets(connection_, transaction_.get(), table);
    for (const QString &name : fieldNames)
        columnSets_.push_back(charSets.value(StoredIdentifier(name), nullptr));
}

ApplyWriter::~ApplyWriter()
{
    prepared_.clear(); // statements go before their transaction
}

// Every non-null old value adds a parameter and every null one adds IS NULL, because "= NULL"
// never matches. For a modify over columns A, B with old values (5, null), the text is "UPDATE T
// SET A = ?, B = ? WHERE A = ? AND B IS NULL", with sources new A, new B, old A.
QString ApplyWriter::sqlFor(const PendingChange &change, std::vector<Source> &sources) const
{
    QStringList terms;
    switch (change.kind) {
    case ukInsert: {
        QStringList marks;
        // An insert names every column in columns_, one mark per new value, so newValues is taken
        // to hold a value per column in field order.
        for (size_t c = 0; c < change.newValues->size(); ++c) {
            marks.append(QStringLiteral("?"));
            sources.push_back({false, c});
        }
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table_, columns_.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    case ukModify:
        for (size_t c = 0; c < change.newValues->size(); ++c) {
            terms.append(columns_[static_cast<qsizetype>(c)] + QStringLiteral(" = ?"));
            sources.push_back({false, c});
        }
        break;
    case ukDelete:
        break;
    }
    QStringList where;
    for (size_t c = 0; c < change.oldValues->size(); ++c) {
        const QString &column = columns_[static_cast<qsizetype>(c)];
        if (VariantIsNull((*change.oldValues)[c])) {
            where.append(column + QStringLiteral(" IS NULL"));
        } else {
            where.append(column + QStringLiteral(" = ?"));
            sources.push_back({true, c});
        }
    }
    const QString head = change.kind == ukModify
                             ? QStringLiteral("UPDATE %1 SET %2").arg(table_, terms.join(QStringLiteral(", ")))
                             : QStringLiteral("DELETE FROM ") + table_;
    return head + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
}

// Changes share a statement only when their SQL text would match: the same kind and the same nulls
// among the old values. An insert has no old values, so its shape is the kind alone.
ApplyWriter::Prepared &ApplyWriter::statementFor(const PendingChange &change)
{
    // The shape: the kind, then a mark per old value, null or not.
    std::string shape(1, static_cast<char>('0' + change.kind));
    if (change.oldValues) {
        for (const Variant &v : *change.oldValues)
            shape.push_back(VariantIsNull(v) ? 'n' : 'v');
    }
    if (auto it = prepared_.find(shape); it != prepared_.end())
        return *it->second;

    auto p = std::make_unique<Prepared>();
    const QString sql = sqlFor(change, p->sources);
    Firebird::IMaster *master = connection_.master();
    p->statement = FbStatement(master, connection_.attachment()->prepare(status_.get(), transaction_.get(), 0,
                                                                         connection_.SqlText(sql).constData(), 3, 0));
    p->metadata = FbMetadata(master, p->statement->getInputMetadata(status_.get()));
    p->params = std::make_unique<FbMessage>(master, p->metadata.get());
    // Each parameter is named after the program's field it fills and takes that column's character
    // set, so messages and text conversion refer to the right column.
    for (size_t i = 0; i < p->sources.size(); ++i) {
        const size_t column = p->sources[i].column;
        p->params->nameParameter(static_cast<unsigned>(i), names_[static_cast<qsizetype>(column)], columnSets_[column]);
    }
    return *prepared_.emplace(std::move(shape), std::move(p)).first->second;
}

// A database error becomes a failed outcome with its message and leaves the transaction open. Only
// more than one touched row rolls back.
ApplyWriter::Outcome ApplyWriter::write(const PendingChange &change)
{
    try {
        Prepared &p = statementFor(change);
        for (size_t i = 0; i < p.sources.size(); ++i) {
            const Source &s = p.sources[i];
            p.params->write(static_cast<unsigned>(i), (*(s.old ? change.oldValues : change.newValues))[s.column]);
        }
        p.statement->execute(status_.get(), transaction_.get(), p.metadata.get(), p.params->buffer(), nullptr, nullptr);
        // An insert of one row of values that succeeds has touched that one
        // row (Firebird counts it so for a table and a view alike); asking a
        // server for the count would cost a round trip per row.
        if (change.kind == ukInsert)
            return {};
        const ISC_UINT64 touched = p.statement->getAffectedRecords(status_.get());
        // No row touched means the old values no longer match a stored row. The transaction stays
        // usable for the remaining changes.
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

// After a rollback the transaction handle is empty and commit returns without doing anything.
void ApplyWriter::commit()
{
    if (!transaction_)
        return;
    prepared_.clear();
    connection_.Commit(transaction_);
}

void ApplyWriter::rollback()
{
    // Statements are dropped before the transaction handle they were prepared in. After this,
    // commit finds no transaction.
    prepared_.clear();
    transaction_.reset();
}

} // namespace quenlith
