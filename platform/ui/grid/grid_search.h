#pragma once
// Finding a row of the grid by the text that one of its columns shows: the
// incremental search (a prefix, from the current row on) and the find dialog
// (any part, from the row after the current one); both wrap around.

#include <QString>

namespace quenlith {

class GridModel;

enum class TextMatch { Prefix, Contains };

// The first row from `fromRow` on, wrapping around to the rows before it,
// whose shown text in `column` matches `text` (case ignored); -1 when none does.
int FindRow(const GridModel &model, int column, int fromRow, const QString &text, TextMatch match);

} // namespace quenlith
