#pragma once
// Writes pending changes to one table inside one transaction: an insert of
// every column, or an update or delete that finds the row by all the values it
// had when it was read.

#include "provider.h"

#include <QHash>
#include <memory>

namespace quenlith {

class TSQLConnection;

class ApplyWriter {
public:
    struct Outcome {
        bool ok = true;
        bool rolledBack = false; // the transaction is gone: nothing more can be written
        QString message;
    };

    ApplyWriter(TSQLConnection &connection, const QString &table, const QStringList &fieldNames);
    ~ApplyWriter();

    Outcome write(const PendingChange &change);
    void commit();
    void rollback();

private:
    struct Prepared;
    Prepared &prepare(const QString &sql);
    // The statement of a change and the values of its parameters, in order.
    QString statementFor(const PendingChange &change, std::vector<const Variant *> &params) const;

    TSQLConnection &connection_;
    QString table_;
    QStringList columns_; // as they go into SQL text
    QString insertSql_, updateSql_, deleteSql_;
    FbTransaction transaction_;
    QHash<QString, std::shared_ptr<Prepared>> prepared_;
};

} // namespace quenlith
