// What the grid and the navigator know of a dataset's rows beyond its cursor.

#include "ui/grid/dataset_rows.h"

#include "data/client_dataset.h"

namespace quenlith {

bool RowsMayRemain(const TClientDataSet &dataSet)
{
    return dataSet.Active() && dataSet.FetchOnDemand && !dataSet.AllFetched();
}

bool OnLastRow(const TClientDataSet &dataSet)
{
    if (!dataSet.Active() || dataSet.IsEmpty())
        return true;
    return dataSet.RecNo() >= dataSet.RecordCount() && (dataSet.Eof() || !RowsMayRemain(dataSet));
}

void FetchAllRows(TClientDataSet &dataSet)
{
    if (!RowsMayRemain(dataSet))
        return;
    const int recNo = dataSet.RecNo();
    dataSet.Last();
    dataSet.setRecNo(recNo);
}

} // namespace quenlith
