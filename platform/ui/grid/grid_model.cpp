// The grid's item model over a data source's dataset view.

#include "ui/grid/grid_model.h"

#include "data/client_dataset.h"

namespace quenlith {

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

void GridModel::setDataSource(TDataSource *source)
{
    source_ = source;
    // Setting a source, even the same one, resets the model, so rows_ takes the new dataset's
    // count.
    reload();
}

TClientDataSet *GridModel::dataSet() const
{
    return source_ ? source_->DataSet() : nullptr;
}

int GridModel::addColumn(const QString &fieldName)
{
    // Columns only join at the end, and the new column's number is the count before it: with two
    // columns, the next one is 2.
    const int column = static_cast<int>(fieldNames_.size());
    beginInsertColumns({}, column, column);
    fieldNames_.append(fieldName);
    endInsertColumns();
    return column;
}

TField *GridModel::fieldOf(int column) const
{
    const TClientDataSet *ds = dataSet();
    if (!ds || column < 0 || column >= fieldNames_.size())
        return nullptr;
    // The field is looked up by name on each call, so a column whose field the dataset lacks stays
    // in the model but shows nothing.
    return ds->FindField(fieldNames_.at(column));
}

int GridModel::liveRowCount() const
{
    const TClientDataSet *ds = dataSet();
    // A missing or closed dataset counts as no rows.
    return ds && ds->Active() ? ds->RecordCount() : 0;
}

QString GridModel::displayText(int row, int column) const
{
    const TClientDataSet *ds = dataSet();
    const TField *field = fieldOf(column);
    // A non-null field implies a dataset, since fieldOf returns nullptr without one. The row is
    // checked against the dataset's live count, not rows_, so a cell read after the dataset shrank
    // comes back empty.
    if (!field || !ds->Active() || row < 0 || row >= ds->RecordCount())
        return {};
    rowsRead_.insert(row);
    return TField::displayTextOf(field->DataType(), ds->viewValue(row, field->Index()));
}

void GridModel::update(TDataEvent event)
{
    const int now = liveRowCount();
    switch (event) {
    case TDataEvent::DataSetChange:
        reload();
        return;
    case TDataEvent::RecordChange:
        // A changed count means rows came or went, so the view is reset; otherwise only the
        // current row is repainted.
        if (now != rows_) {
            reload();
        } else if (const TClientDataSet *ds = dataSet(); ds && ds->RecNo() > 0 && !fieldNames_.isEmpty()) {
            // RecNo counts from 1, so RecNo 3 repaints model row 2 across all columns; a RecNo of
            // 0 or less repaints nothing.
            const int row = ds->RecNo() - 1;
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        }
        return;
    case TDataEvent::Scroll:
        // Moving past the rows held fetches the next packet: they join at the end.
        if (now > rows_) {
            // With 50 rows held and 100 now, rows 50 to 99 are inserted, which keeps the view's
            // scroll position; a drop in the count resets instead.
            beginInsertRows({}, rows_, now - 1);
            rows_ = now;
            endInsertRows();
        } else if (now != rows_) {
            reload();
        }
        return;
    default:
        // Any other event resets the model only when the row count changed.
        if (now != rows_)
            reload();
        return;
    }
}

void GridModel::reload()
{
    beginResetModel();
    // The count is taken between the begin and end of the reset, so the view reads the new count
    // once the reset ends.
    rows_ = liveRowCount();
    endResetModel();
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(fieldNames_.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    // Rows past rows_ give nothing, even when the dataset already holds more that the view has not
    // been told of.
    if (!index.isValid() || index.row() >= rows_)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        const TField *field = fieldOf(index.column());
        const bool number =
            field && (field->DataType() == TFieldType::ftInteger || field->DataType() == TFieldType::ftLargeint ||
                      field->DataType() == TFieldType::ftFMTBcd || field->DataType() == TFieldType::ftFloat);
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role != Qt::DisplayRole || section < 0 || section >= fieldNames_.size())
            return {};
        // The title is the field's display name, or the stored field name when the dataset has no
        // such field.
        if (const TField *field = fieldOf(section))
            return field->DisplayName();
        return fieldNames_.at(section);
    }
    if (role != IndicatorRole)
        return {};
    const TClientDataSet *ds = dataSet();
    // Only the row of the current record (RecNo - 1) gets an indicator, and then only while the
    // dataset is open.
    if (!ds || !ds->Active() || ds->RecNo() - 1 != section)
        return NoIndicator;
    switch (ds->State()) {
    case TDataSetState::dsEdit:
        return EditingRow;
    case TDataSetState::dsInsert:
        return InsertingRow;
    default:
        return CurrentRow;
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const TClientDataSet *ds = dataSet();
    const TField *field = fieldOf(index.column());
    // A cell is editable only when both the dataset and its field are writable; a column without a
    // field never is.
    if (ds && !ds->ReadOnly && field && !field->ReadOnly)
        flags |= Qt::ItemIsEditable;
    return flags;
}

} // namespace quenlith
