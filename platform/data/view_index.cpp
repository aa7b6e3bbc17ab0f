/*
 * Keeps a mark for each slot alongside a Fenwick tree of those marks. The number of marked slots
 * before a slot, and the slot at a given place, both come from walks over the tree. append extends
 * the tree in place, insert and assign rebuild it from the marks, and set adjusts it by one.
 * count_ tracks the number of marks throughout.
 */
#include "view_index.h"

namespace quenlith {

namespace {
// The lowest set bit of i, by two's complement: 12 (1100) gives 4.
size_t LowBit(size_t i) { return i & (~i + 1); }
} // namespace

void ViewIndex::clear()
{
    inView_.clear();
    tree_.clear();
    count_ = 0;
}

void ViewIndex::append(bool inView)
{
    inView_.push_back(inView ? 1 : 0);
    // Node i covers the slots (i - lowBit(i), i]: the new slot plus the sums
    // of the nodes that end inside that range.
    const size_t i = inView_.size();
    std::uint32_t sum = inView ? 1 : 0;
    // Example: appending the fourth slot (i = 4, LowBit 4) adds tree_[2] (node 3, slot 3) and
    // tree_[1] (node 2, slots 1..2) to the new mark. The loop then stops at j = 0.
    for (size_t j = i - 1; j > i - LowBit(i); j -= LowBit(j))
        sum += tree_[j - 1];
    tree_.push_back(sum);
    count_ += inView ? 1 : 0;
}

void ViewIndex::insert(size_t slot, bool inView)
{
    inView_.insert(inView_.begin() + static_cast<std::ptrdiff_t>(slot), inView ? 1 : 0);
    rebuild();
}

void ViewIndex::set(size_t slot, bool inView)
{
    // Returning on an unchanged mark keeps the delta at +1 or -1 for a real change only. Without
    // it, marking a slot twice would count it twice.
    if (contains(slot) == inView)
        return;
    inView_[slot] = inView ? 1 : 0;
    add(slot, inView ? 1 : -1);
}

void ViewIndex::add(size_t slot, int delta)
{
    for (size_t i = slot + 1; i <= tree_.size(); i += LowBit(i))
        tree_[i - 1] += static_cast<std::uint32_t>(delta);
    count_ += static_cast<size_t>(delta);
}

void ViewIndex::rebuild()
{
    tree_.assign(inView_.size(), 0);
    count_ = 0;
    // Builds in linear time: each node adds its own mark, then passes its finished total to its
    // parent i + LowBit(i). The parent has a larger index, so it is visited later.
    for (size_t i = 1; i <= tree_.size(); ++i) {
        tree_[i - 1] += inView_[i - 1];
        count_ += inView_[i - 1];
        const size_t parent = i + LowBit(i);
        if (parent <= tree_.size())
            tree_[parent - 1] += tree_[i - 1];
    }
}

size_t ViewIndex::slotAt(size_t place) const
{
    // Descend the tree for the (place + 1)-th slot in the view.
    size_t pos = 0;
    size_t remaining = place + 1;
    size_t step = 1;
    // step starts at the largest power of two not above the tree size, the first node the descent
    // may jump to.
    while (step * 2 <= tree_.size())
        step *= 2;
    for (; step > 0; step /= 2) {
        // Jumps over a node only when its sum is smaller than the marks still needed. pos thus
        // ends just before the slot that holds the remaining-th mark.
        if (pos + step <= tree_.size() && tree_[pos + step - 1] < remaining) {
            pos += step;
            remaining -= tree_[pos - 1];
        }
    }
    return pos; // 0-based slot
}

size_t ViewIndex::placeOf(size_t slot) const
{
    size_t before = 0;
    // Sums the marks of slots 0..slot-1, which is the slot's place when the slot is in the view.
    for (size_t i = slot; i > 0; i -= LowBit(i))
        before += tree_[i - 1];
    return before;
}

} // namespace quenlith
