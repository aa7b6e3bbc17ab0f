#pragma once
// The rows a client dataset has changed and not yet stored: what each change
// is (an insert, an update or a delete), the row's values now and the values
// an update or delete finds it by, and the order of the rows' first changes,
// which is the order the changes are sent in. Every change to a row's state is
// one of the log's operations.

#include "sql_dataset.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace quenlith {

enum class RowOp : std::uint8_t { None, Insert, Update, Delete };

// A row with a record of its own: a fetched row once it changes, or a row
// inserted here.
class ChangedRow {
public:
    // A fetched row as read (none for a row inserted here).
    explicit ChangedRow(const unsigned char *fetched) : fetched_(fetched) {}

    const unsigned char *fetched() const { return fetched_; }
    RowOp op() const { return op_; }
    // The row is still one of the dataset's: neither cancelled nor deleted.
    bool held() const { return !gone_ && op_ != RowOp::Delete; }
    // The row's values as changed here; none: those of the record as read.
    const Row *values() const { return values_.get(); }
    Row *values() { return values_.get(); }
    // Gives the row values of its own, made from the record as read.
    void setValues(Row values) { values_ = std::make_unique<Row>(std::move(values)); }
    // The values an update finds the row by, as read or last stored: kept
    // when an edit of the row begins; none before, and for a row inserted
    // here and not stored.
    const Row *original() const { return original_.get(); }
    bool logged() const { return logged_; }

private:
    friend class ChangeLog;

    const unsigned char *fetched_;
    std::unique_ptr<Row> values_;
    std::unique_ptr<Row> original_;
    RowOp op_ = RowOp::None;
    bool logged_ = false;
    bool gone_ = false; // no longer held: cancelled, or its deletion stored
};

class ChangeLog {
public:
    // A fetched row gets a record of its own, unchanged.
    ChangedRow &own(const unsigned char *fetched);
    // A row inserted here, with `fieldCount` null values; in the log once posted.
    ChangedRow &insert(size_t fieldCount);

    // An edit of a row with values of its own begins: a row unchanged since
    // it was read or stored keeps these values to be found by.
    void beginEdit(ChangedRow &row);
    // The row's values go back to those it had when the edit began.
    void revert(ChangedRow &row, const Row &before);
    // The row is posted, its values `changed` since the edit began (those of
    // an inserted row always are): a changed row joins the log at its first
    // change, and one unchanged since it was read or stored is now updated.
    void post(ChangedRow &row, bool changed);
    // An insert not yet posted is cancelled: the row leaves the dataset.
    void discard(ChangedRow &row);
    // The row is deleted: one inserted here leaves the log and the dataset
    // unsent; any other is found by the values it was read or last stored with.
    void remove(ChangedRow &row);
    // The changes at these places of the log are stored: they leave it, a
    // deleted row leaves the dataset, the others are unchanged rows again.
    // The rest stay pending, in their order.
    void setSubmitted(const std::vector<size_t> &places);

    // The changed rows, in the order of their first change.
    const std::vector<ChangedRow *> &pending() const { return log_; }
    size_t size() const { return log_.size(); }
    bool empty() const { return log_.empty(); }
    void clear();

private:
    void log(ChangedRow &row);

    std::deque<ChangedRow> rows_; // every row with a record of its own; addresses stay
    std::vector<ChangedRow *> log_;
};

} // namespace quenlith
