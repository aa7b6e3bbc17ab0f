// The grid's item delegate: editors made and filled, nothing written back.

#include "ui/grid/cell_delegate.h"

#include "data/fields.h"
#include "ui/grid/cell_editors.h"
#include "ui/grid/grid_model.h"

#include <QLineEdit>

namespace quenlith {

namespace {
// Set on an editor once it holds the cell's value: the view asks to fill an
// editor again whenever its row changes, which would undo what was typed.
constexpr char kFilled[] = "quenlithCellFilled";
} // namespace

CellDelegate::CellDelegate(GridModel *model, QObject *parent) : QStyledItemDelegate(parent), model_(model) {}

QWidget *CellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const TField *field = model_->fieldOf(index.column());
    if (!field)
        return nullptr;
    QLineEdit *editor = CreateCellEditor(*field, parent);
    if (OnEditorCreated)
        OnEditorCreated(editor, index);
    return editor;
}

void CellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    const TField *field = model_->fieldOf(index.column());
    if (!line || !field || line->property(kFilled).toBool())
        return;
    line->setText(CellEditText(*field));
    line->setProperty(kFilled, true);
}

void CellDelegate::setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const {}

void CellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

bool CellDelegate::eventFilter(QObject *, QEvent *)
{
    return false;
}

} // namespace quenlith
