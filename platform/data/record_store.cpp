#include "record_store.h"

#include <algorithm>
#include <cstring>

namespace quenlith {

namespace {
constexpr size_t kBlockBytes = 64 * 1024;
}

RecordStore::RecordStore(std::shared_ptr<const FbMessage> layout)
    : layout_(std::move(layout)), length_(std::max<size_t>(1, layout_->length())),
      perBlock_(std::max<size_t>(1, kBlockBytes / length_))
{
}

const unsigned char *RecordStore::append(const unsigned char *record)
{
    const size_t inBlock = count_ % perBlock_;
    if (inBlock == 0)
        blocks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(perBlock_ * length_));
    unsigned char *place = blocks_.back().get() + inBlock * length_;
    std::memcpy(place, record, layout_->length());
    ++count_;
    return place;
}

const unsigned char *RecordStore::at(size_t i) const
{
    return blocks_[i / perBlock_].get() + (i % perBlock_) * length_;
}

} // namespace quenlith
