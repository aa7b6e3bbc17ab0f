#pragma once
// Rows as the server sent them, held compactly: each fetched record is packed
// into large blocks (a bit per null, then the bytes of each column that is
// not null as the server wrote them, a text of varying length only as long as
// it is), and a value is decoded only when it is read. A value that cannot be
// held (out of range) fails its reading, never the fetch.

#include "fb_message.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quenlith {

class RecordStore {
public:
    // `layout` describes every record appended: the message the cursor fetches into.
    explicit RecordStore(std::shared_ptr<const FbMessage> layout);

    const std::vector<ColumnInfo> &columns() const { return layout_->columns(); }
    size_t size() const { return offsets_.size(); }

    // Packs one record from a message buffer; the packed record's address,
    // always even, stays the same while the store lives.
    const unsigned char *append(const unsigned char *message);
    const unsigned char *at(size_t i) const;

    // The value of column `column` of a packed record held here.
    Variant value(const unsigned char *record, unsigned column) const;

    // The bytes in which column `column` holds `value`, where equal bytes
    // mean equal values once read (dates, whole numbers, numbers of up to
    // four decimals); nothing for other columns or a value they cannot hold.
    std::optional<std::vector<unsigned char>> exactBytes(unsigned column, const Variant &value) const;
    // Whether a packed record's column is not null and holds exactly these bytes.
    bool holdsBytes(const unsigned char *record, unsigned column, const std::vector<unsigned char> &bytes) const;

private:
    bool isNull(const unsigned char *record, unsigned column) const
    {
        return record[column / 8] & (1u << (column % 8));
    }
    // The bytes column i takes in a packed record, its value starting at `value`.
    size_t packedSize(unsigned i, const unsigned char *value) const;
    // Where a column that is not null starts in a packed record.
    const unsigned char *valueAt(const unsigned char *record, unsigned column) const;

    std::shared_ptr<const FbMessage> layout_;
    std::vector<unsigned> sizes_; // each column's bytes at most (a text of varying length: its length word and bytes)
    std::vector<bool> varying_;
    size_t nullBytes_;
    size_t blockBytes_;
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    std::vector<size_t> blockFirst_;     // the index of each block's first record
    std::vector<std::uint32_t> offsets_; // each record's place in its block
    size_t used_ = 0;                    // bytes used in the last block
    mutable std::vector<unsigned char> message_; // a value is decoded from here, laid out as the message
};

} // namespace quenlith
