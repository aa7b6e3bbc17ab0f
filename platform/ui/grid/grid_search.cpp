// Finding a grid row by the text a column shows.

#include "ui/grid/grid_search.h"

#include "ui/grid/grid_model.h"

namespace quenlith {

int FindRow(const GridModel &model, int column, int fromRow, const QString &text, TextMatch match)
{
    const int rows = model.rowCount();
    if (rows == 0 || text.isEmpty())
        return -1;
    // The double modulo brings any fromRow, even a negative one, into range: with 10 rows, fromRow
    // 10 starts at row 0 and -1 at row 9.
    const int start = ((fromRow % rows) + rows) % rows;
    for (int i = 0; i < rows; ++i) {
        const int row = (start + i) % rows;
        // Matching uses the text the cell shows, and each row tried is recorded in the model's
        // rowsRead.
        const QString shown = model.displayText(row, column);
        const bool matches = match == TextMatch::Prefix ? shown.startsWith(text, Qt::CaseInsensitive)
                                                        : shown.contains(text, Qt::CaseInsensitive);
        if (matches)
            return row;
    }
    return -1;
}

} // namespace quenlith
