#pragma once
// The data source between a client dataset and the controls that show it.

#include <QObject>
#include <QPointer>
#include <vector>

namespace quenlith {

class TClientDataSet;

// What changed in a dataset, as its controls are told.
enum class TDataEvent {
    DataSetChange, // opened, closed, rows added or removed, filter changed
    RecordChange,  // a value of the current row changed
    Scroll,        // another row became current
    StateChange,   // browse, edit, insert
    UpdateRecord   // the row is about to be posted: controls write what they hold into it
};

// A control that shows a data source's dataset.
class TDataLink {
public:
    virtual ~TDataLink() = default;
    virtual void DataEvent(TDataEvent event) = 0;
};

class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject *owner = nullptr);
    ~TDataSource() override;

    TClientDataSet *DataSet() const;
    void setDataSet(TClientDataSet *dataSet);
    // Typing in a control bound to this source puts the dataset into editing.
    bool AutoEdit = true;

    void addLink(TDataLink *link);
    void removeLink(TDataLink *link);
    void notify(TDataEvent event);

private:
    QPointer<TClientDataSet> dataSet_;
    std::vector<TDataLink *> links_;
};

} // namespace quenlith
