#pragma once
// Rows as the server sent them, held compactly: each fetched record is packed
// into large blocks (a bit per null, then each column's bytes as the server
// wrote them, without the message's alignment), and a value is decoded only
// when it is read. A value that cannot be held (out of range) fails its
// reading, never the fetch.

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

    // Packs one record from a message buffer; the packed record's address,
    // always even, stays the same while the store lives.
    const unsigned char *append(const unsigned char *message);
    const unsigned char *at(size_t i) const;

    // The value of column `column` of a packed record held here.
    Variant value(const unsigned char *record, unsigned column) const;

private:
    std::shared_ptr<const FbMessage> layout_;
    std::vector<unsigned> packedOffsets_; // where each column's bytes lie in a packed record
    std::vector<unsigned> sizes_;         // each column's bytes (a text of varying length: its length word and bytes)
    std::vector<bool> varying_;
    size_t nullBytes_;
    size_t length_;   // bytes per packed record
    size_t perBlock_; // records per block
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    size_t count_ = 0;
    mutable std::vector<unsigned char> message_; // a value is decoded from here, laid out as the message
};

} // namespace quenlith
