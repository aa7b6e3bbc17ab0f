#pragma once
// What the grid and the navigator need to know of a client dataset's rows
// beyond its cursor: whether rows may remain to be fetched, and whether the
// current row is the last one.

namespace quenlith {

class TClientDataSet;

// True while the dataset may still fetch rows from its provider: it reads in
// packets on demand, holds no filter (a filter makes it read every row at
// open) and holds at least a whole packet. A dataset holding fewer rows than
// a packet has read them all.
bool RowsMayRemain(const TClientDataSet &dataSet);

// The current row is the last row of the view: nothing after it is held, and
// either a move past it found nothing or no rows remain to be fetched.
bool OnLastRow(const TClientDataSet &dataSet);

// Fetches every row not yet read, leaving the same row number current.
void FetchAllRows(TClientDataSet &dataSet);

} // namespace quenlith
