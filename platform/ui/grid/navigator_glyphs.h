#pragma once
// The pictures on the navigator's buttons, drawn here: triangles and bars for
// the moves, a plus for insert, a minus for delete, an up triangle for edit,
// a tick for post, a cross for cancel and a circular arrow for refresh. Each
// greys itself on a disabled button.

#include "ui/grid/navigate_btn.h"

#include <QIcon>

namespace quenlith {

QIcon NavigatorGlyph(TNavigateBtn button);

} // namespace quenlith
