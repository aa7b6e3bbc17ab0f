#pragma once
// Writes pending changes to one table inside one transaction: an insert of
// every column, or an update or delete that finds the row by all the values it
// had when it was read.

#include "fb_charset.h"
#include "fb_status.h"
#include "provider.h"

#include <memory>
#include <string>
#include <unordered_map>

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
    // Where one parameter of a statement takes its value from: the change's
    // new or old values, of one column.
    struct Source {
        bool old;
        size_t column;
    };
    struct Prepared;
    // The prepared statement for changes of this one's shape (its kind and
    // which of its old values are null), prepared at the first of them.
    Prepared &statementFor(const PendingChange &change);
    // The SQL text of a shape and where each of its parameters comes from.
    QString sqlFor(const PendingChange &change, std::vector<Source> &sources) const;

    TSQLConnection &connection_;
    QString table_;
    QStringList columns_; // as they go into SQL text
    QStringList names_;   // as the program names them, for messages
    std::vector<const FbCharSet *> columnSets_; // a text column's own set; null when not text
    FbTransaction transaction_;
    FbStatus status_; // for the calls of every change: each call clears it first
    std::unordered_map<std::string, std::unique_ptr<Prepared>> prepared_; // by shape
};

} // namespace quenlith
