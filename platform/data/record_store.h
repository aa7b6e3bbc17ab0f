#pragma once
// Rows as the server sent them: each fetched row's record buffer is copied
// whole into large blocks, and its values are decoded only when read. A value
// that cannot be held (out of range) fails its reading, never the fetch.

#include "fb_message.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace quenlith {

class RecordStore {
public:
    // `layout` describes every record appended: the message the cursor fetches into.
    explicit RecordStore(std::shared_ptr<const FbMessage> layout);

    const std::vector<ColumnInfo> &columns() const { return layout_->columns(); }
    size_t size() const { return count_; }

    // Copies one record buffer; its address stays the same while the store lives.
    const unsigned char *append(const unsigned char *record);
    const unsigned char *at(size_t i) const;

    // The value of column `column` of a record held here.
    Variant value(const unsigned char *record, unsigned column) const { return layout_->read(record, column); }

private:
    std::shared_ptr<const FbMessage> layout_;
    size_t length_;          // bytes per record
    size_t perBlock_;        // records per block
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    size_t count_ = 0;
};

} // namespace quenlith
