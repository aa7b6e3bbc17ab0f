#pragma once
// Which of a dataset's rows are in its view, and where: the rows are held in
// slots 0..n-1 in their order, and the view is the slots marked in it, in the
// same order. A row's place in the view and the row at a place are found in
// O(log n); a row leaves or joins the view in O(log n); a slot added at the
// end costs O(log n), one put between others O(n).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quenlith {

class ViewIndex {
public:
    void clear();
    size_t slotCount() const { return inView_.size(); }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // A new slot at the end, or before `slot`.
    void append(bool inView);
    void insert(size_t slot, bool inView);

    bool contains(size_t slot) const { return inView_[slot] != 0; }
    void set(size_t slot, bool inView);
    // Sets every slot at once: inView(slot) for each. When inView raises,
    // the view stays as it was.
    template <class Pred> void assign(Pred inView)
    {
        std::vector<std::uint8_t> marks(inView_.size());
        for (size_t s = 0; s < marks.size(); ++s)
            marks[s] = inView(s) ? 1 : 0;
        inView_ = std::move(marks);
        rebuild();
    }

    // The slot at a place of the view (0-based, below size()).
    size_t slotAt(size_t place) const;
    // The place in the view of a slot that is in it.
    size_t placeOf(size_t slot) const;

private:
    void rebuild();
    void add(size_t slot, int delta);

    std::vector<std::uint8_t> inView_;
    std::vector<std::uint32_t> tree_; // Fenwick tree over inView_, 1-based
    size_t count_ = 0;
};

} // namespace quenlith
