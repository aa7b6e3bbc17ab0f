#pragma once
// The database connection: settings, parameters, attach and transactions.

#include "fb_handles.h"
#include "param_list.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

namespace quenlith {

class TCustomSQLDataSet;

class TSQLConnection : public QObject {
    Q_OBJECT
public:
    explicit TSQLConnection(QObject *owner = nullptr);
    ~TSQLConnection() override;

    QString ConnectionName;
    QString DriverName;
    QString LibraryName;   // the driver; built in, named for the settings check
    QString GetDriverFunc;
    QString VendorLib;     // the Firebird client library, loaded at connect time
    bool LoginPrompt = false;
    bool KeepConnection = true;
    TStrings Params;

    bool Connected() const { return static_cast<bool>(attachment_); }
    // Opening checks the settings, loads the client library and attaches; closing
    // closes every query and table on the connection first. Either does nothing
    // when the connection is already in that state. Closing ends closed even
    // when the server is gone; a failure on the way (a cursor's commit that did
    // not reach the server) is raised once, afterwards.
    void setConnected(bool value);
    void Open() { setConnected(true); }
    void Close() { setConnected(false); }

    // Runs one statement in a transaction of its own and commits it.
    void ExecuteDirect(const QString &sql);

    // What the datasets and providers on this connection use.
    Firebird::IMaster *master() const { return master_; }
    Firebird::IAttachment *attachment() const { return attachment_.get(); }
    // A new transaction with the isolation, lock and commit rules of Params.
    FbTransaction StartTransaction();
    // Ends a transaction by the CommitRetain rule.
    void Commit(FbTransaction &transaction);
    // Turns a failed Firebird call into the database layer's error.
    [[noreturn]] void RaiseServerError(const Firebird::FbException &error) const;

    void registerDataSet(TCustomSQLDataSet *dataSet);
    void unregisterDataSet(TCustomSQLDataSet *dataSet);

private:
    void open();
    void close();
    void checkSettings() const;

    Firebird::IMaster *master_ = nullptr;
    FbAttachment attachment_;
    std::vector<TCustomSQLDataSet *> dataSets_;
};

// Whether a parameter value counts as true: trimmed and in capitals, "TRUE".
bool paramIsTrue(const QString &value);

} // namespace quenlith
