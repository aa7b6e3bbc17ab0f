#pragma once
// The grid's item delegate: makes the cell editor that fits a column's field
// and fills it with the cell's value. It writes nothing back and leaves the
// editor's keys and focus alone: the grid decides when an edit is written,
// undone or closed.

#include <QStyledItemDelegate>

#include <functional>

class QLineEdit;

namespace quenlith {

class GridModel;

class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    CellDelegate(GridModel *model, QObject *parent);

    // Called with each editor made, before it is shown.
    std::function<void(QLineEdit *editor, const QModelIndex &index)> OnEditorCreated;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    GridModel *model_;
};

} // namespace quenlith
