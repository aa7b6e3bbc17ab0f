#pragma once
// The dataset provider: hands a client dataset the rows of its query or table
// in packets, and writes the client dataset's cached changes back.

#include "db_errors.h"
#include "fb_message.h"
#include "sql_dataset.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

namespace quenlith {

class TClientDataSet;

enum TProviderOption { poAllowCommandText = 1 };
enum TUpdateMode { upWhereAll, upWhereChanged, upWhereKeyOnly };

// One pending change as the provider writes it; the values are the dataset's
// own and must stay in place while the changes are applied.
struct PendingChange {
    TUpdateKind kind;
    const Row *newValues = nullptr; // insert and modify
    const Row *oldValues = nullptr; // modify and delete: the values as read
};

struct ApplyResult {
    int errorCount = 0;
    // Indexes of the changes that are stored in the database now.
    std::vector<size_t> stored;
};

using TResolverErrorEvent = std::function<void(QObject *Sender, TClientDataSet *DataSet, EUpdateError &E,
                                               TUpdateKind UpdateKind, TResolverResponse &Response)>;

class TDataSetProvider : public QObject {
    Q_OBJECT
public:
    explicit TDataSetProvider(QObject *owner = nullptr);

    TCustomSQLDataSet *DataSet() const { return dataSet_; }
    void setDataSet(TCustomSQLDataSet *dataSet) { dataSet_ = dataSet; }
    int Options = 0;
    // How a changed or deleted row is found again. Only upWhereAll, by all the
    // values it was read with, can be honoured: no key information is read.
    TUpdateMode UpdateMode = upWhereAll;
    TResolverErrorEvent OnUpdateError;

    // Opens the dataset with the client's command text where the options allow
    // it, and gives the layout of its records (its columns among them).
    std::shared_ptr<const FbMessage> OpenData(const QString &commandText);
    // The next packet of at most `count` rows (-1: all); true when the data ended.
    bool GetRecords(int count, RecordStore &rows);
    // Releases the dataset's cursor when the provider still holds it open.
    void CloseData();
    // The same after a failed open: the cursor's transaction is rolled back.
    void AbandonData();

    // Applies the changes in one transaction, in the order given, with one
    // statement per change that it writes itself, and commits or rolls back by
    // `maxErrors`. Raises EDatabaseError, with nothing written, when UpdateMode
    // is not upWhereAll.
    ApplyResult ApplyUpdates(TClientDataSet *delta, const QStringList &fieldNames,
                             const std::vector<PendingChange> &changes, int maxErrors);

private:
    TCustomSQLDataSet *source() const;

    QPointer<TCustomSQLDataSet> dataSet_;
    bool holdsCursor_ = false;
};

} // namespace quenlith
