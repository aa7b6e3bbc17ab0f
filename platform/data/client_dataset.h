#pragma once
// The client dataset: rows read through a provider, kept in memory with the
// changes made to them until they are applied; a filtered view with a cursor;
// the browse/edit/insert states and their error events.

#include "change_log.h"
#include "data_source.h"
#include "db_errors.h"
#include "fields.h"
#include "locate_index.h"
#include "provider.h"
#include "record_filter.h"
#include "record_store.h"
#include "view_index.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace quenlith {

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

class TClientDataSet;
using TDataSetNotifyEvent = std::function<void(TClientDataSet *DataSet)>;
using TDataSetErrorEvent = std::function<void(TClientDataSet *DataSet, EDatabaseError &E, TDataAction &Action)>;

class TClientDataSet : public QObject {
    Q_OBJECT
public:
    explicit TClientDataSet(QObject *owner = nullptr);
    ~TClientDataSet() override;

    // Settings.
    QString ProviderName;     // a provider owned by the same owner
    QString CommandText;      // given to the provider at open when it allows it
    int PacketRecords = -1;   // rows per request; -1: all at once
    bool FetchOnDemand = true;
    bool ReadOnly = false;
    QString Filter() const { return filterText_; }
    void setFilter(const QString &text);
    bool Filtered() const { return filtered_; }
    void setFiltered(bool value);

    // Events.
    TDataSetNotifyEvent AfterInsert;
    TDataSetErrorEvent OnPostError, OnEditError, OnDeleteError;

    // Fields. Persistent fields are added before the dataset is opened; without
    // any, the fields are made from the columns at each open.
    TField *AddField(std::unique_ptr<TField> field);
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField *Fields(int index) const { return fields_.at(static_cast<size_t>(index)).get(); }
    TField *FindField(const QString &name) const;
    TField *FieldByName(const QString &name) const;

    // Opening and closing.
    bool Active() const { return state_ != TDataSetState::dsInactive; }
    void setActive(bool value) { value ? Open() : Close(); }
    void Open();
    void Close();
    TDataSetState State() const { return state_; }

    // The cursor over the view.
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const { return view_.empty(); }
    int RecordCount() const { return static_cast<int>(view_.size()); }
    int RecNo() const { return view_.empty() ? 0 : cursor_ + 1; } // 1-based
    // Whether every row of the data has been read from the provider.
    bool AllFetched() const { return !moreToFetch_; }
    void setRecNo(int recNo);
    bool Locate(const QString &fieldName, const Variant &value);

    // Changing rows.
    void Insert();
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return modified_; }
    // A row is being edited or inserted.
    bool IsEditing() const { return state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert; }
    // Sends the pending changes through the provider; returns the number of
    // changes refused.
    int ApplyUpdates(int maxErrors);
    int ChangeCount() const { return static_cast<int>(changes_.size()); }

    // Whether a field belongs to the current index; this dataset keeps none.
    bool IsIndexField(const TField *) const { return false; }

    // What fields and controls use.
    Variant fieldValue(int fieldIndex) const;
    void setFieldValue(int fieldIndex, const Variant &value);
    Variant viewValue(int row, int fieldIndex) const;
    void addDataSource(TDataSource *source);
    void removeDataSource(TDataSource *source);

private:
    class RowRef;

    TDataSetProvider *provider() const;
    void bindFields(const std::vector<ColumnInfo> &columns);
    void fetchPacket(int count);
    void fetchAll();

    // A filter as it is tested on the rows.
    struct ViewFilter {
        std::optional<RecordFilter> filter;
        // The filter's value as the fetched records hold it, where comparing the
        // bytes is comparing the values: tested on each record as read.
        std::optional<std::vector<unsigned char>> bytes;
    };
    // Reads a filter text against the fields and the records' layout.
    ViewFilter makeFilter(const QString &text) const;
    // Whether a row is one of the dataset's and passes the filter.
    bool passes(RowRef row, const ViewFilter &filter) const;
    bool passesFilter(RowRef row) const;
    // Sets Filter and Filtered of an open dataset: the view is made anew, or,
    // when the filter cannot be read or a row's value cannot be, the dataset
    // stays exactly as it was (filter, view, cursor, Locate's index) and the
    // error is raised.
    void changeFilter(const QString &text, bool filtered);
    void checkActive() const;
    // Leaves edit or insert state: posts a modified row, cancels an unchanged one.
    void CheckBrowseMode();
    void insertAt(bool append);
    void notify(TDataEvent event);
    size_t currentSlot() const { return view_.slotAt(static_cast<size_t>(cursor_)); }
    // The current row as one that can be changed.
    ChangedRow &current();
    // A value of a row: as changed here, or decoded from the record as read
    // and converted to its field's type.
    Variant valueOf(RowRef row, size_t fieldIndex) const;
    Row valuesOf(RowRef row) const;
    // Reads a field's value of the row in a slot, for the index Locate keeps.
    LocateIndex::ReadValue slotValue() const;
    // The row's values as changed here, made from the record as read at the first change.
    Row &changedValues(ChangedRow &row);
    // The current row leaves the view. The row after it becomes current, read
    // from the provider first when the one that left was the last row read;
    // with none after it, the row before it.
    void dropCurrentFromView();
    // The current row's values are settled: noted where Locate finds them.
    void noteCurrentValues();
    // Runs one core step of a post, edit or delete under its error event.
    template <class Step> void dispatch(const TDataSetErrorEvent &event, Step step);
    void postStep();

    std::vector<std::unique_ptr<TField>> fields_;
    bool persistentFields_ = false;
    std::vector<unsigned> columnOfField_; // where each field's value comes from in a fetched record

    // The rows held, in their order: each is a fetched record as read, or,
    // once changed here or inserted, a record of its own held by the change log.
    std::unique_ptr<RecordStore> fetched_;
    std::deque<RowRef> rows_;
    ChangeLog changes_;
    ViewIndex view_; // which rows the cursor moves over
    LocateIndex located_; // where the values of the columns looked up stand in the view
    int cursor_ = 0;
    bool eof_ = true, bof_ = true;
    bool moreToFetch_ = false;

    TDataSetState state_ = TDataSetState::dsInactive;
    bool modified_ = false;
    Row editBackup_;

    QString filterText_;
    bool filtered_ = false;
    ViewFilter filter_; // in force: none unless filtered with a text

    std::vector<TDataSource *> sources_;
    QPointer<TDataSetProvider> openProvider_;
};

} // namespace quenlith
