/*
 * Keeps the records of rows that changed in a deque, so their addresses stay valid for the raw
 * pointers in the log and in the dataset's row slots. The log is a list of those pointers in
 * first-change order. A row enters the log at most once, guarded by its logged flag. setSubmitted
 * removes stored entries by their position in that list.
 */
#include "change_log.h"

#include <algorithm>

namespace quenlith {

// The record starts with no values of its own and op None: reads still go through the fetched
// record.
ChangedRow &ChangeLog::own(const unsigned char *fetched) { return rows_.emplace_back(fetched); }

ChangedRow &ChangeLog::insert(size_t fieldCount)
{
    ChangedRow &row = rows_.emplace_back(nullptr);
    row.values_ = std::make_unique<Row>(fieldCount);
    row.op_ = RowOp::Insert;
    return row;
}

void ChangeLog::beginEdit(ChangedRow &row)
{
    // Only the first edit of a row unchanged since it was read or stored keeps its original. Later
    // edits, and rows inserted here, keep what they have.
    if (row.op_ == RowOp::None && !row.original_)
        row.original_ = std::make_unique<Row>(*row.values_);
}

void ChangeLog::revert(ChangedRow &row, const Row &before) { *row.values_ = before; }

void ChangeLog::post(ChangedRow &row, bool changed)
{
    if (!changed)
        return;
    // An inserted row stays an insert however often it is posted; only an unchanged row becomes an
    // update.
    if (row.op_ == RowOp::None)
        row.op_ = RowOp::Update;
    log(row);
}

void ChangeLog::discard(ChangedRow &row)
{
    if (row.logged_) {
        std::erase(log_, &row);
        row.logged_ = false;
    }
    row.gone_ = true;
}

void ChangeLog::remove(ChangedRow &row)
{
    if (row.op_ == RowOp::Insert) {
        discard(row);
        return;
    }
    // A row edited before its deletion is found by the values it had before that edit, not by its
    // edited ones.
    if (row.original_)
        row.values_ = std::move(row.original_);
    row.op_ = RowOp::Delete;
    log(row);
}

void ChangeLog::setSubmitted(const std::vector<size_t> &places)
{
    // places index log_ as it stands now, so it must not change between building the changes and
    // this call.
    std::vector<bool> stored(log_.size(), false);
    for (size_t i : places)
        stored[i] = true;
    std::vector<ChangedRow *> pending;
    for (size_t i = 0; i < log_.size(); ++i) {
        ChangedRow &row = *log_[i];
        if (!stored[i]) {
            pending.push_back(&row);
            continue;
        }
        row.logged_ = false;
        if (row.op_ == RowOp::Delete) {
            row.gone_ = true;
        } else {
            row.original_.reset();
            row.op_ = RowOp::None;
        }
    }
    log_ = std::move(pending);
}

void ChangeLog::clear()
{
    log_.clear();
    rows_.clear();
}

// The logged flag keeps a row at its first place however many times it changes.
void ChangeLog::log(ChangedRow &row)
{
    if (!row.logged_) {
        row.logged_ = true;
        log_.push_back(&row);
    }
}

} // namespace quenlith
