/*
 * Unlinks from the old source and drops all of its connections to the control before linking the
 * new one and watching for its destruction.
 */
#include "ui/grid/source_link.h"

namespace quenlith {

void RelinkDataSource(QPointer<TDataSource> &slot, TDataSource *source, QObject *control, TDataLink *link,
                      std::function<void()> gone)
{
    if (slot) {
        slot->removeLink(link);
        QObject::disconnect(slot, nullptr, control, nullptr);
    }
    slot = source;
    if (slot) {
        slot->addLink(link);
        QObject::connect(slot, &QObject::destroyed, control, std::move(gone));
    }
}

} // namespace quenlith
