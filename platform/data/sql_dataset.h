#pragma once
// Queries and tables on a connection: one open cursor each, read forward in
// packets, in a transaction of its own that is committed when the cursor closes.

#include "fb_handles.h"
#include "fb_message.h"
#include "record_store.h"
#include "sql_connection.h"
#include "variant.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

namespace quenlith {

using Row = std::vector<Variant>;

class TCustomSQLDataSet : public QObject {
    Q_OBJECT
public:
    explicit TCustomSQLDataSet(QObject *owner = nullptr);
    ~TCustomSQLDataSet() override;

    TSQLConnection *SQLConnection() const { return connection_; }
    void setSQLConnection(TSQLConnection *connection);

    // The statement this dataset runs when opened.
    virtual QString commandSql() const = 0;
    // The table that changes made through this dataset are written to.
    virtual QString updateTableName() const = 0;

    bool Active() const { return static_cast<bool>(cursor_); }
    // Opens the cursor (the connection first, when it is closed).
    void Open();
    // Reads up to `count` rows (-1: all) into `rows`, as record buffers; true
    // when the data ended, in which case the cursor has been closed and its
    // transaction committed. A fetch that fails rolls the transaction back
    // before the error leaves.
    bool Fetch(int count, RecordStore &rows);
    // Closes the cursor and commits its transaction; nothing when closed.
    void Close();
    // Closes the cursor and rolls its transaction back: nothing done through it
    // stays. What a cursor whose open or fetch failed gets; nothing when closed.
    void Abandon();
    const std::vector<ColumnInfo> &columns() const;
    // How the open cursor's records are laid out; kept by the stores that hold them.
    std::shared_ptr<const FbMessage> recordLayout() const { return row_; }

    // The connection is being destroyed: forget it.
    void connectionGone();

private:
    QPointer<TSQLConnection> connection_;
    FbTransaction transaction_;
    FbStatement statement_;
    FbResultSet cursor_;
    FbMetadata metadata_;
    std::shared_ptr<FbMessage> row_;
};

class TSQLQuery : public TCustomSQLDataSet {
    Q_OBJECT
public:
    using TCustomSQLDataSet::TCustomSQLDataSet;
    QString SQL;
    QString commandSql() const override { return SQL; }
    QString updateTableName() const override;
};

class TSQLTable : public TCustomSQLDataSet {
    Q_OBJECT
public:
    using TCustomSQLDataSet::TCustomSQLDataSet;
    QString TableName;
    // All columns and all rows of the table, in the order the server returns
    // them: no index or key information is asked of the server.
    QString commandSql() const override;
    QString updateTableName() const override { return TableName; }
};

// A table or column name as it goes into SQL text: a plain name as it stands,
// any other in double quotes with inner quotes doubled.
QString SqlIdentifier(const QString &name);

} // namespace quenlith
