#pragma once
// Where each value of a column stands in a dataset's view, so that the first
// row of the view holding a value is found without reading the rows before
// it. Made for a column at its first look-up, from the rows then in the view.
//
// Each value keeps the slots that held it when they were noted, in slot
// order; a slot that has left the view or holds another value since is
// dropped when a look-up meets it. What stays true: every slot in the view
// below slotsSeen holds its value under that value (the dataset notes a row
// again whenever one of its values changes while it is in the view), so the
// first slot that still holds the value is the first row of the view that does.
// Slots keep their numbers only while no row is put between others: the
// dataset clears the index when one is, and whenever the view is rebuilt.

#include "variant.h"
#include "view_index.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

namespace quenlith {

class LocateIndex {
public:
    // The value of field `field` of the row in `slot`; raises when it cannot be read.
    using ReadValue = std::function<Variant(size_t slot, size_t field)>;

    void clear() { columns_.clear(); }
    // A row's values are what they will stay: noted under them in every
    // column indexed so far.
    void note(size_t slot, const ReadValue &read);
    // The first slot of the view whose field holds `wanted` (compared with ==),
    // reading the rows that cannot be read in the order a scan would meet them.
    std::optional<size_t> first(size_t field, const Variant &wanted, const ViewIndex &view, const ReadValue &read);

private:
    struct VariantHash {
        size_t operator()(const Variant &v) const;
    };
    struct Column {
        std::unordered_map<Variant, std::set<size_t>, VariantHash> slotsOf;
        std::set<size_t> unreadable; // rows whose value failed its reading when noted
        size_t slotsSeen = 0;        // slots below this have been noted
    };
    static void noteIn(Column &column, size_t field, size_t slot, const ReadValue &read);

    std::map<size_t, Column> columns_;
};

} // namespace quenlith
