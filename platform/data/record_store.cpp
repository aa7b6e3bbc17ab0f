#include "record_store.h"

#include <algorithm>
#include <cstring>

namespace quenlith {

namespace {
constexpr size_t kBlockBytes = 64 * 1024;

unsigned short varyingLength(const unsigned char *p)
{
    unsigned short n;
    std::memcpy(&n, p, sizeof n);
    return n;
}
} // namespace

RecordStore::RecordStore(std::shared_ptr<const FbMessage> layout) : layout_(std::move(layout))
{
    const std::vector<ColumnInfo> &columns = layout_->columns();
    nullBytes_ = (columns.size() + 7) / 8;
    size_t at = nullBytes_;
    for (const ColumnInfo &c : columns) {
        const bool varying = c.sqlType == SQL_VARYING;
        packedOffsets_.push_back(static_cast<unsigned>(at));
        sizes_.push_back(c.length + (varying ? 2 : 0));
        varying_.push_back(varying);
        at += sizes_.back();
    }
    length_ = std::max<size_t>(2, (at + 1) & ~size_t{1}); // records at even addresses, as their holders expect
    perBlock_ = std::max<size_t>(1, kBlockBytes / length_);
    message_.assign(layout_->length(), 0); // every null flag clear: a null never reaches it
}

const unsigned char *RecordStore::append(const unsigned char *message)
{
    const size_t inBlock = count_ % perBlock_;
    if (inBlock == 0)
        blocks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(perBlock_ * length_));
    unsigned char *record = blocks_.back().get() + inBlock * length_;
    std::memset(record, 0, nullBytes_);
    for (unsigned i = 0; i < packedOffsets_.size(); ++i) {
        short isNull;
        std::memcpy(&isNull, message + layout_->nullOffset(i), sizeof isNull);
        if (isNull) {
            record[i / 8] |= static_cast<unsigned char>(1u << (i % 8));
            continue;
        }
        const unsigned char *value = message + layout_->offset(i);
        const size_t bytes = varying_[i] ? std::min<size_t>(2u + varyingLength(value), sizes_[i]) : sizes_[i];
        std::memcpy(record + packedOffsets_[i], value, bytes);
    }
    ++count_;
    return record;
}

const unsigned char *RecordStore::at(size_t i) const
{
    return blocks_[i / perBlock_].get() + (i % perBlock_) * length_;
}

Variant RecordStore::value(const unsigned char *record, unsigned column) const
{
    if (record[column / 8] & (1u << (column % 8)))
        return {};
    const unsigned char *value = record + packedOffsets_[column];
    const size_t bytes = varying_[column] ? std::min<size_t>(2u + varyingLength(value), sizes_[column]) : sizes_[column];
    std::memcpy(message_.data() + layout_->offset(column), value, bytes);
    return layout_->read(message_.data(), column);
}

} // namespace quenlith
