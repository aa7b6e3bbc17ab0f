#include "locate_index.h"

#include "db_errors.h"

#include <QHash>

namespace quenlith {

size_t LocateIndex::VariantHash::operator()(const Variant &v) const
{
    // Equal values hash alike: each kind by what its == compares.
    const size_t kind = v.index();
    size_t h = 0;
    if (const auto *i = std::get_if<std::int64_t>(&v))
        h = qHash(*i);
    else if (const auto *f = std::get_if<Fixed4>(&v))
        h = qHash(f->units);
    else if (const auto *d = std::get_if<QDate>(&v))
        h = qHash(*d);
    else if (const auto *t = std::get_if<QDateTime>(&v))
        h = qHash(*t);
    else if (const auto *s = std::get_if<QString>(&v))
        h = qHash(*s);
    else if (const auto *d = std::get_if<double>(&v))
        h = qHash(*d == 0 ? 0.0 : *d); // -0.0 == 0.0
    return h ^ (kind * 0x9e3779b97f4a7c15ull);
}

void LocateIndex::noteIn(Column &column, size_t field, size_t slot, const ReadValue &read)
{
    std::optional<Variant> value;
    try {
        value = read(slot, field);
    } catch (const EDatabaseError &) {
        column.unreadable.insert(slot); // read again, and failed again, when a look-up reaches it
        return;
    }
    column.slotsOf[*value].insert(slot);
}

void LocateIndex::note(size_t slot, const ReadValue &read)
{
    for (auto &[field, column] : columns_) {
        if (slot < column.slotsSeen)
            noteIn(column, field, slot, read);
    }
}

std::optional<size_t> LocateIndex::first(size_t field, const Variant &wanted, const ViewIndex &view,
                                         const ReadValue &read)
{
    Column &column = columns_[field];
    // The rows that joined the view at its end since the last look-up.
    for (size_t slot = column.slotsSeen; slot < view.slotCount(); ++slot) {
        if (view.contains(slot))
            noteIn(column, field, slot, read);
    }
    column.slotsSeen = view.slotCount();

    std::optional<size_t> found;
    if (auto it = column.slotsOf.find(wanted); it != column.slotsOf.end()) {
        std::set<size_t> &holders = it->second;
        while (!holders.empty()) {
            const size_t slot = *holders.begin();
            if (view.contains(slot) && read(slot, field) == wanted) {
                found = slot;
                break;
            }
            holders.erase(holders.begin());
        }
        if (holders.empty())
            column.slotsOf.erase(it);
    }
    // A row before it that could not be read fails the look-up as a scan
    // would; one that reads now has been noted under its new value.
    while (!column.unreadable.empty() && (!found || *column.unreadable.begin() < *found)) {
        const size_t slot = *column.unreadable.begin();
        if (view.contains(slot))
            read(slot, field);
        column.unreadable.erase(column.unreadable.begin());
    }
    return found;
}

} // namespace quenlith
