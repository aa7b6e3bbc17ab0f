/*
 * Packs fetched message buffers into blocks of at least 64 KiB. Each record is a null bitmap
 * followed by its non-null columns back to back. A column is decoded only on request, by copying
 * its bytes into a scratch message and reading them through the layout. A record is found by index
 * from the first record index of each block plus the record's offset within its block. exactBytes
 * and holdsBytes let a caller compare a packed column with a value byte by byte, without decoding
 * it.
 */
#include "record_store.h"

#include "db_errors.h"

#include <algorithm>
#include <cstring>

namespace quenlith {

namespace {
constexpr size_t kBlockBytes = 64 * 1024;

// Read with memcpy because a value inside a packed record can sit at any address.
unsigned short VaryingLength(const unsigned char *p)
{
    unsigned short n;
    std::memcpy(&n, p, sizeof n);
    return n;
}
} // namespace

RecordStore::RecordStore(std::shared_ptr<const FbMessage> layout) : layout_(std::move(layout))
{
    const std::vector<ColumnInfo> &columns = layout_->columns();
    // One bit per column, rounded up: 10 columns take 2 bytes.
    nullBytes_ = (columns.size() + 7) / 8;
    size_t longest = nullBytes_;
    for (const ColumnInfo &c : columns) {
        const bool varying = c.sqlType == SQL_VARYING;
        sizes_.push_back(c.length + (varying ? 2 : 0));
        varying_.push_back(varying);
        longest += sizes_.back();
    }
    // Every block has room for the largest possible record, so a record never spans two blocks;
    // the extra 2 bytes leave room for the padding to an even size.
    blockBytes_ = std::max(kBlockBytes, longest + 2);
    message_.assign(layout_->length(), 0); // every null flag clear: a null never reaches it
}

size_t RecordStore::packedSize(unsigned i, const unsigned char *value) const
{
    // A varying text takes its length word plus its characters, capped at the column's maximum:
    // length 5 in a column of 20 takes 7 bytes, not 22.
    return varying_[i] ? std::min<size_t>(2u + VaryingLength(value), sizes_[i]) : sizes_[i];
}

const unsigned char *RecordStore::append(const unsigned char *message)
{
    size_t longest = nullBytes_;
    for (unsigned i = 0; i < sizes_.size(); ++i)
        longest += sizes_[i];
    // A new block is started when the worst case no longer fits, so no record already stored is
    // ever moved.
    if (blocks_.empty() || used_ + longest > blockBytes_) {
        blocks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(blockBytes_));
        blockFirst_.push_back(offsets_.size());
        used_ = 0;
    }
    unsigned char *record = blocks_.back().get() + used_;
    // Clears the bitmap, which may hold bytes left in the block.
    std::memset(record, 0, nullBytes_);
    size_t at = nullBytes_;
    for (unsigned i = 0; i < sizes_.size(); ++i) {
        short null;
        std::memcpy(&null, message + layout_->nullOffset(i), sizeof null);
        if (null) {
            // Column 10 sets bit 2 of byte 1; a null column takes no bytes after the bitmap.
            record[i / 8] |= static_cast<unsigned char>(1u << (i % 8));
            continue;
        }
        const unsigned char *value = message + layout_->offset(i);
        const size_t bytes = packedSize(i, value);
        std::memcpy(record + at, value, bytes);
        at += bytes;
    }
    offsets_.push_back(static_cast<std::uint32_t>(used_));
    // A 13-byte record advances used_ by 14.
    used_ += (at + 1) & ~size_t{1}; // the next record at an even address too
    return record;
}

const unsigned char *RecordStore::at(size_t i) const
{
    // upper_bound finds the first block that starts after record i, and i is in the block before
    // it: with blocks starting at 0 and 500, record 499 is in block 0.
    const size_t block = static_cast<size_t>(std::upper_bound(blockFirst_.begin(), blockFirst_.end(), i) -
                                             blockFirst_.begin()) - 1;
    return blocks_[block].get() + offsets_[i];
}

const unsigned char *RecordStore::valueAt(const unsigned char *record, unsigned column) const
{
    const unsigned char *value = record + nullBytes_;
    // Packed sizes vary, so the walk covers every earlier column and skips the nulls; the cost
    // grows with the column's index.
    for (unsigned i = 0; i < column; ++i) {
        if (!isNull(record, i))
            value += packedSize(i, value);
    }
    return value;
}

Variant RecordStore::value(const unsigned char *record, unsigned column) const
{
    if (isNull(record, column))
        return {};
    const unsigned char *value = valueAt(record, column);
    // Only this column's bytes are copied, so the scratch message's null flags stay clear; a null
    // column has already returned.
    std::memcpy(message_.data() + layout_->offset(column), value, packedSize(column, value));
    return layout_->read(message_.data(), column);
}

std::optional<std::vector<unsigned char>> RecordStore::exactBytes(unsigned column, const Variant &value) const
{
    const ColumnInfo &c = columns().at(column);
    // Only dates and whole numbers with at most four decimals qualify, the types whose stored
    // bytes stand for one value each.
    const bool exact = c.sqlType == SQL_TYPE_DATE ||
                       ((c.sqlType == SQL_SHORT || c.sqlType == SQL_LONG || c.sqlType == SQL_INT64) && c.scale >= -4);
    if (!exact || quenlith::VariantIsNull(value))
        return std::nullopt;
    // Writes into a separate message built from the layout, which leaves the store's scratch
    // message untouched.
    FbMessage message = *layout_;
    try {
        message.write(column, value);
        if (message.read(column) != value)
            return std::nullopt; // held otherwise than it was given: compared as values
    } catch (const EDatabaseError &) {
        return std::nullopt;
    }
    const unsigned char *bytes = message.buffer() + message.offset(column);
    // A date or integer column has a fixed size, so these bytes compare directly with the packed
    // value.
    return std::vector<unsigned char>(bytes, bytes + sizes_[column]);
}

bool RecordStore::holdsBytes(const unsigned char *record, unsigned column, const std::vector<unsigned char> &bytes) const
{
    // A null column never matches.
    return !isNull(record, column) && std::memcmp(valueAt(record, column), bytes.data(), bytes.size()) == 0;
}

} // namespace quenlith
