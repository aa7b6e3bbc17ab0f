#pragma once
// The database connection: settings, parameters, attach and transactions.

#include "fb_charset.h"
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

    QString DriverName;
    QString LibraryName;   // the driver; built in, named for the settings check
    QString VendorLib;     // the Firebird client library, loaded at connect time
    // No login dialog is ever shown: the user name and password in Params are
    // the credentials. Opening refuses True.
    bool LoginPrompt = false;
    TStrings Params;

    bool Connected() const { return static_cast<bool>(attachment_); }
    // Opening checks the settings, loads the client library and attaches; closing
    // closes every query and table on the connection first. Either does nothing
    // when the connection is already in that state. Closing ends closed even
    // when the server is gone; a failure on the way (a cursor's commit that did
    // not reach the server) is raised once, afterwards. The connection stays
    // open when its last query or table closes.
    void setConnected(bool value);
    void Open() { setConnected(true); }
    void Close() { setConnected(false); }

    // Runs one statement in a transaction of its own and commits it.
    void ExecuteDirect(const QString &sql);
    // SQL text as the server reads it: in the character set of the connection.
    // Raises EDatabaseError when the text holds a character that set cannot hold.
    QByteArray SqlText(const QString &sql) const;

    // What the datasets and providers on this connection use.
    Firebird::IMaster *master() const { return master_; }
    Firebird::IAttachment *attachment() const { return attachment_.get(); }
    // The character set that the open connection states, in which the server
    // writes its texts (a failed call's status among them); null: UTF-8.
    const FbCharSet *charSet() const { return charSet_; }
    // A new transaction with the isolation, lock and commit rules of Params.
    FbTransaction StartTransaction();
    // Ends a transaction by the CommitRetain rule.
    void Commit(FbTransaction &transaction);

    void registerDataSet(TCustomSQLDataSet *dataSet);
    void unregisterDataSet(TCustomSQLDataSet *dataSet);

private:
    void open();
    void close();
    void checkSettings() const;

    Firebird::IMaster *master_ = nullptr;
    FbAttachment attachment_;
    const FbCharSet *charSet_ = nullptr; // of the open connection; null: UTF-8
    std::vector<TCustomSQLDataSet *> dataSets_;
};

// Whether a parameter value counts as true: trimmed and in capitals, "TRUE".
bool ParamIsTrue(const QString &value);

} // namespace quenlith
