#pragma once
// The grid's item model: the rows of a data source's dataset view as they
// stand, one model column per grid column, each naming a field; titles from
// the fields' display labels; the state of the row indicator. A row's values
// are read from the dataset only when a cell asks for them, and nothing of
// the rows is kept.

#include "data/client_dataset.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QSet>
#include <QStringList>

namespace quenlith {

class TClientDataSet;
class TField;

class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // What the indicator cell of a row shows (headerData, vertical).
    static constexpr int IndicatorRole = Qt::UserRole + 1;
    enum Indicator { NoIndicator, CurrentRow, EditingRow, InsertingRow };

    explicit GridModel(QObject *parent = nullptr);

    void setDataSource(TDataSource *source);
    TDataSource *dataSource() const { return source_; }
    TClientDataSet *dataSet() const;

    // Adds a column showing the named field; returns its column number.
    int addColumn(const QString &fieldName);
    QString fieldName(int column) const { return fieldNames_.value(column); }
    // The column's field, or nullptr when there is no dataset or no such field.
    TField *fieldOf(int column) const;
    // A cell's value as the grid shows it.
    QString displayText(int row, int column) const;

    // Brings the model in line with its dataset after one of its events.
    void update(TDataEvent event);
    // Re-reads everything: the rows, the titles.
    void reload();

    // Observation: the rows whose values were read since the last clear.
    const QSet<int> &rowsRead() const { return rowsRead_; }
    void clearRowsRead() { rowsRead_.clear(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    int liveRowCount() const;

    QPointer<TDataSource> source_;
    QStringList fieldNames_;
    int rows_ = 0; // the row count the view was last told
    mutable QSet<int> rowsRead_;
};

} // namespace quenlith
