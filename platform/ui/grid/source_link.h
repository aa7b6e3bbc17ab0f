#pragma once
// A control's link to the data source it shows.

#include "data/data_source.h"

#include <QPointer>
#include <functional>

namespace quenlith {

// Moves `link` (owned by `control`) from the source in `slot` to `source`, and
// runs `gone` when that source is destroyed while the control still shows it.
void RelinkDataSource(QPointer<TDataSource> &slot, TDataSource *source, QObject *control, TDataLink *link,
                      std::function<void()> gone);

} // namespace quenlith
