// The data-aware grid: following the dataset, keys, mouse, the cell editor
// and the searches.

#include "ui/grid/data_grid.h"
#include "ui/grid/source_link.h"

#include "data/client_dataset.h"
#include "data/code_points.h"
#include "ui/application.h"
#include "ui/exit_watch.h"
#include "ui/fonts.h"
#include "ui/grid/cell_delegate.h"
#include "ui/grid/cell_editors.h"
#include "ui/grid/dataset_rows.h"
#include "ui/grid/find_dialog.h"
#include "ui/grid/grid_header.h"
#include "ui/grid/grid_model.h"
#include "ui/grid/grid_search.h"
#include "ui/message_boxes.h"
#include "ui/panel_cover.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace quenlith {

namespace {

constexpr int kIndicatorWidth = 12;

// Whether the key types a character: one beyond the Basic Multilingual Plane
// comes as a pair of surrogates, itself no printable unit.
bool IsTyped(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    if (text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate())
        return QChar::isPrint(QChar::surrogateToUcs4(text.at(0), text.at(1)));
    return text.at(0).isPrint();
}

void Beep()
{
    if (auto *app = TApplication::Instance())
        app->Beep();
    else
        QApplication::beep();
}

} // namespace

TDBGridEh::TDBGridEh(QWidget *parent)
    : QTableView(parent), model_(new GridModel(this)), delegate_(new CellDelegate(model_, this)),
      exitWatch_(new ExitWatch(this)), searchBar_(new QLabel(this))
{
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setModel(model_);
    setItemDelegate(delegate_);
    delegate_->OnEditorCreated = [this](QLineEdit *editor, const QModelIndex &index) {
        editor_ = editor;
        editorRow_ = index.row();
        editorColumn_ = index.column();
        editor->installEventFilter(this);
    };

    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setTabKeyNavigation(true);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone); // a long value is cut at the cell's edge
    setAutoScroll(false);
    setDragEnabled(false);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerItem);

    QHeaderView *titles = horizontalHeader();
    titles->setFont(FontByName(QStringLiteral("MS Sans Serif"), 11));
    titles->setStretchLastSection(false);
    titles->setMinimumSectionSize(4);
    titles->setResizeContentsPrecision(0); // fitting a column to its text reads only the rows shown
    QHeaderView *indicator = verticalHeader();
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setFixedWidth(kIndicatorWidth);
    indicator->setMinimumSectionSize(4);
    // A click on a row's indicator moves to that row, through the dataset
    // rather than by the view's own row selection.
    indicator->setSectionsClickable(true);
    disconnect(indicator, &QHeaderView::sectionPressed, this, nullptr);
    disconnect(indicator, &QHeaderView::sectionEntered, this, nullptr);
    connect(indicator, &QHeaderView::sectionPressed, this, [this](int row) {
        endIncSearch();
        setFocus(Qt::MouseFocusReason);
        RunHandler([&] {
            UpdateData();
            goToRow(row);
        });
    });
    applyRowHeight();

    searchBar_->setAutoFillBackground(true);
    searchBar_->setFrameShape(QFrame::Box);
    searchBar_->setMargin(1);
    searchBar_->hide();

    exitWatch_->OnExit = [this] { onExit(); };
    setOptions(options_);
    setOptionsEh(optionsEh_);
}

TDBGridEh::~TDBGridEh()
{
    exitWatch_->OnExit = nullptr;
    if (source_)
        source_->removeLink(this);
}

void TDBGridEh::setDataSource(TDataSource *source)
{
    if (source_ == source)
        return;
    discardEditor();
    endIncSearch();
    RelinkDataSource(source_, source, this, this, [this] {
        discardEditor();
        model_->reload();
        syncCurrent();
    });
    model_->setDataSource(source);
    syncCurrent();
}

void TDBGridEh::setOptions(TGridOptions options)
{
    options_ = options;
    horizontalHeader()->setVisible(options.testFlag(dgTitles));
    verticalHeader()->setVisible(options.testFlag(dgIndicator));
    horizontalHeader()->setSectionResizeMode(options.testFlag(dgColumnResize) ? QHeaderView::Interactive
                                                                              : QHeaderView::Fixed);
    setShowGrid(options & (dgColLines | dgRowLines));
    if (!options.testFlag(dgEditing))
        discardEditor();
}

void TDBGridEh::setOptionsEh(TGridOptionsEh options)
{
    optionsEh_ = options;
    horizontalHeader()->setSectionsMovable(options.testFlag(dghColumnMove));
    if (!options.testFlag(dghIncSearch))
        endIncSearch();
    viewport()->update();
}

void TDBGridEh::addColumn(const QString &fieldName, int width)
{
    const int column = model_->addColumn(fieldName);
    horizontalHeader()->resizeSection(column, width);
    syncCurrent();
}

int TDBGridEh::ColumnCount() const
{
    return model_->columnCount();
}

QString TDBGridEh::ColumnTitle(int column) const
{
    return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void TDBGridEh::setSelectedIndex(int column)
{
    if (column < 0 || column >= ColumnCount() || column == column_)
        return;
    UpdateData();
    column_ = column;
    syncCurrent();
}

QLineEdit *TDBGridEh::InplaceEditor() const
{
    return editor_;
}

const QSet<int> &TDBGridEh::RowsRead() const
{
    return model_->rowsRead();
}

void TDBGridEh::ClearRowsRead()
{
    model_->clearRowsRead();
}

// ---- following the dataset --------------------------------------------------

TClientDataSet *TDBGridEh::activeDataSet() const
{
    TClientDataSet *ds = model_->dataSet();
    return ds && ds->Active() ? ds : nullptr;
}

QModelIndex TDBGridEh::currentCell() const
{
    const TClientDataSet *ds = activeDataSet();
    if (!ds || ds->IsEmpty() || model_->rowCount() == 0 || ColumnCount() == 0)
        return {};
    const int row = std::clamp(ds->RecNo() - 1, 0, model_->rowCount() - 1);
    return model_->index(row, std::clamp(column_, 0, ColumnCount() - 1));
}

void TDBGridEh::DataEvent(TDataEvent event)
{
    if (event == TDataEvent::UpdateRecord) {
        UpdateData();
        return;
    }
    const TClientDataSet *ds = activeDataSet();
    if (editor_) {
        // An editor belongs to the row it was opened on while that row is
        // being changed; anything else leaves it nothing to write to.
        const bool stale = event == TDataEvent::DataSetChange || event == TDataEvent::Scroll ||
                           !ds || !ds->IsEditing() || ds->RecNo() - 1 != editorRow_;
        if (stale)
            discardEditor();
    }
    if (!ds)
        endIncSearch();
    // A hidden grid shows no rows: it takes them up afresh once, when shown,
    // not at every change (thousands of cached deletes while its panel is
    // hidden would each lay out every row again).
    if (!isVisible()) {
        rowsStale_ = true;
        return;
    }
    model_->update(event);
    syncCurrent();
    viewport()->update();
    verticalHeader()->viewport()->update();
}

void TDBGridEh::syncCurrent()
{
    if (syncing_)
        return;
    syncing_ = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{syncing_};

    if (ColumnCount() > 0)
        column_ = std::clamp(column_, 0, ColumnCount() - 1);
    QItemSelectionModel *selection = selectionModel();
    const QModelIndex cell = currentCell();
    if (!cell.isValid()) {
        selection->clear();
        return;
    }
    if (selection->currentIndex() != cell || !selection->isSelected(cell))
        selection->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    // Scrolling lays the rows out; a hidden grid does that once, when shown.
    if (isVisible())
        scrollTo(cell);
}

QModelIndex TDBGridEh::moveCursor(CursorAction, Qt::KeyboardModifiers)
{
    // The view never moves by itself: its cell is the dataset's current row.
    return currentCell();
}

void TDBGridEh::keyboardSearch(const QString &) {}

void TDBGridEh::applyRowHeight()
{
    const int height = QFontMetrics(font()).height() + 4;
    verticalHeader()->setDefaultSectionSize(height);
    verticalHeader()->setMinimumSectionSize(height);
    horizontalHeader()->setFixedHeight(QFontMetrics(horizontalHeader()->font()).height() + 5);
}

void TDBGridEh::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyRowHeight();
}

// ---- the cell editor --------------------------------------------------------

void TDBGridEh::openEditor(const QString &typed)
{
    TClientDataSet *ds = activeDataSet();
    if (!options_.testFlag(dgEditing) || !ds || ds->ReadOnly)
        return;
    if (editor_) {
        if (!typed.isEmpty())
            editor_->insert(typed);
        editor_->setFocus();
        return;
    }
    const TField *field = model_->fieldOf(column_);
    if (!field || field->ReadOnly)
        return;
    endIncSearch();
    if (!ds->IsEditing()) {
        if (!source_ || !source_->AutoEdit)
            return;
        ds->Edit(); // on an empty view, an insertion
    }
    const QModelIndex cell = currentCell();
    if (!cell.isValid())
        return;
    edit(cell);
    if (!editor_)
        return;
    editorStartText_ = editor_->text();
    editor_->selectAll();
    if (!typed.isEmpty()) {
        editor_->insert(typed);
        if (editor_->text() == editorStartText_ && typed != editorStartText_)
            Beep(); // the editor refused the character
    }
}

void TDBGridEh::UpdateData()
{
    if (!editor_)
        return;
    const QString text = editor_->text();
    if (text != editorStartText_) {
        TClientDataSet *ds = activeDataSet();
        TField *field = model_->fieldOf(editorColumn_);
        if (field && ds && ds->IsEditing())
            field->setValue(CellValue(*field, text));
        if (!editor_)
            return;
        editorStartText_ = text;
    }
    closeEditorWidget();
}

void TDBGridEh::closeEditorWidget()
{
    QPointer<QLineEdit> editor = editor_;
    editor_ = nullptr;
    editorRow_ = editorColumn_ = -1;
    if (!editor)
        return;
    editor->removeEventFilter(this);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TDBGridEh::discardEditor()
{
    closeEditorWidget();
}

bool TDBGridEh::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != editor_ || event->type() != QEvent::KeyPress)
        return QTableView::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    bool eaten = true;
    RunHandler([&] {
        // Left and Right leave the editor at its edges, to the next cell.
        if (plain && !editor_->hasSelectedText() &&
            ((key->key() == Qt::Key_Left && editor_->cursorPosition() == 0) ||
             (key->key() == Qt::Key_Right && editor_->cursorPosition() == editor_->text().size()))) {
            moveColumn(key->key() == Qt::Key_Left ? -1 : 1);
            return;
        }
        eaten = handleKey(key, true);
    });
    return eaten;
}

// ---- keys -------------------------------------------------------------------

void TDBGridEh::keyPressEvent(QKeyEvent *event)
{
    const bool inEditor = editor_ && editor_->hasFocus();
    bool handled = true; // a key whose action failed has been dealt with
    RunHandler([&] { handled = handleKey(event, inEditor); });
    event->setAccepted(handled);
}

bool TDBGridEh::handleKey(QKeyEvent *event, bool inEditor)
{
    if (incSearch_ && incSearchKey(event))
        return true;

    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    const bool alt = mods.testFlag(Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Up:
        if (alt)
            return false;
        moveRows(-1);
        return true;
    case Qt::Key_Down:
        if (alt)
            return false;
        moveDown();
        return true;
    case Qt::Key_PageUp:
        moveRows(-pageRows());
        return true;
    case Qt::Key_PageDown:
        moveRows(pageRows());
        return true;
    case Qt::Key_Home:
    case Qt::Key_End: {
        const bool home = event->key() == Qt::Key_Home;
        if (ctrl) {
            if (TClientDataSet *ds = activeDataSet()) {
                UpdateData();
                home ? ds->First() : ds->Last();
            }
            return true;
        }
        if (inEditor)
            return false;
        goToColumn(home ? 0 : ColumnCount() - 1);
        return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (inEditor)
            return false;
        moveColumn(event->key() == Qt::Key_Left ? -1 : 1);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool forward = event->key() == Qt::Key_Tab && !shift;
        if (ctrl && !alt) {
            leaveGrid(forward); // the grid's own way out
            return true;
        }
        if (!inEditor || ctrl || alt)
            return false;
        if (!options_.testFlag(dgTabs) || !tabStep(forward))
            leaveGrid(forward);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl || alt)
            return false;
        if (optionsEh_.testFlag(dghEnterAsTab)) {
            if (!tabStep(!shift))
                leaveGrid(!shift);
        } else if (editor_) {
            UpdateData();
        } else {
            openEditor(QString());
        }
        return true;
    case Qt::Key_F2:
        if (mods)
            return false;
        openEditor(QString());
        return true;
    case Qt::Key_Insert:
        if (mods)
            return false;
        insertRow();
        return true;
    case Qt::Key_Delete:
        if (!ctrl)
            return false;
        deleteRow();
        return true;
    case Qt::Key_Escape:
        if (mods)
            return false;
        if (editor_) {
            discardEditor(); // undoes the cell
            return true;
        }
        if (const TClientDataSet *ds = activeDataSet(); ds && ds->IsEditing()) {
            cancelRow();
            return true;
        }
        return false;
    case Qt::Key_F:
        if (ctrl && !alt && optionsEh_.testFlag(dghDialogFind)) {
            ShowFindDialog();
            return true;
        }
        break;
    case Qt::Key_I:
        if (ctrl && !alt && optionsEh_.testFlag(dghIncSearch)) {
            startIncSearch();
            return true;
        }
        break;
    default:
        break;
    }
    if (!inEditor && IsTyped(event) && activeDataSet()) {
        openEditor(event->text());
        return true;
    }
    return false;
}

int TDBGridEh::pageRows() const
{
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    return std::max(1, viewport()->height() / rowHeight - 1);
}

void TDBGridEh::moveRows(int delta)
{
    TClientDataSet *ds = activeDataSet();
    if (!ds || delta == 0)
        return;
    UpdateData();
    if (delta == -1) {
        ds->Prior();
    } else if (delta < 0) {
        ds->setRecNo(std::max(1, ds->RecNo() + delta));
    } else {
        // One row at a time: moving past the rows held fetches the next packet.
        for (int i = 0; i < delta; ++i) {
            ds->Next();
            if (ds->Eof())
                break;
        }
    }
}

void TDBGridEh::moveDown()
{
    TClientDataSet *ds = activeDataSet();
    if (!ds)
        return;
    UpdateData();
    // An appended row that was left as it came is dropped, as Down cannot
    // leave it for another.
    if (ds->State() == TDataSetState::dsInsert && !ds->Modified() && ds->RecNo() == ds->RecordCount()) {
        ds->Cancel();
        return;
    }
    ds->Next();
    if (ds->Eof() && canModify())
        ds->Append();
}

void TDBGridEh::goToColumn(int visual)
{
    if (ColumnCount() == 0)
        return;
    visual = std::clamp(visual, 0, ColumnCount() - 1);
    const int column = horizontalHeader()->logicalIndex(visual);
    if (column == column_)
        return;
    UpdateData();
    column_ = column;
    syncCurrent();
}

void TDBGridEh::moveColumn(int step)
{
    if (ColumnCount() == 0)
        return;
    goToColumn(horizontalHeader()->visualIndex(column_) + step);
}

void TDBGridEh::goToRow(int row)
{
    TClientDataSet *ds = activeDataSet();
    if (!ds || row == ds->RecNo() - 1)
        return;
    int target = row + 1;
    // An unchanged row being inserted leaves the view before the move, and
    // the rows after it move up by one.
    if (ds->State() == TDataSetState::dsInsert && !ds->Modified() && row > ds->RecNo() - 1)
        --target;
    ds->setRecNo(target);
}

bool TDBGridEh::tabStep(bool forward)
{
    TClientDataSet *ds = activeDataSet();
    if (!ds || ColumnCount() == 0)
        return false;
    UpdateData();
    const int visual = horizontalHeader()->visualIndex(column_);
    if (forward && visual < ColumnCount() - 1) {
        column_ = horizontalHeader()->logicalIndex(visual + 1);
        syncCurrent();
        return true;
    }
    if (!forward && visual > 0) {
        column_ = horizontalHeader()->logicalIndex(visual - 1);
        syncCurrent();
        return true;
    }
    // Past a row's last cell to the next row's first, past its first cell to
    // the previous row's last. The focus stays in the grid at its edges: past
    // the last cell of the last row a new row is appended where the grid may
    // add one (a new row left as it came is not left for another), and the
    // first cell of the first row is as far back as it goes.
    if (ds->IsEmpty())
        return true;
    if (forward) {
        if (ds->State() == TDataSetState::dsInsert && !ds->Modified() && ds->RecNo() == ds->RecordCount())
            return true;
        ds->Next();
        if (ds->Eof()) {
            if (!canModify())
                return true;
            ds->Append();
        }
        column_ = horizontalHeader()->logicalIndex(0);
    } else {
        ds->Prior();
        if (ds->Bof())
            return true;
        column_ = horizontalHeader()->logicalIndex(ColumnCount() - 1);
    }
    syncCurrent();
    return true;
}

bool TDBGridEh::leaveGrid(bool forward)
{
    UpdateData();
    // Never onto a control that a shown panel covers.
    return FocusNextUncovered(window(), forward);
}

bool TDBGridEh::focusNextPrevChild(bool next)
{
    // A focused child being hidden (a closing cell editor) hands the focus on
    // through here: it stays in the grid.
    if (const QWidget *focused = QApplication::focusWidget(); focused && focused != this && isAncestorOf(focused)) {
        setFocus();
        return true;
    }
    bool moved = true; // a Tab whose action failed has been dealt with
    RunHandler([&] { moved = (options_.testFlag(dgTabs) && isEnabled() && tabStep(next)) || leaveGrid(next); });
    return moved;
}

bool TDBGridEh::canModify() const
{
    const TClientDataSet *ds = activeDataSet();
    return options_.testFlag(dgEditing) && ds && !ds->ReadOnly;
}

void TDBGridEh::insertRow()
{
    TClientDataSet *ds = activeDataSet();
    if (!ds || !canModify())
        return;
    UpdateData();
    ds->Insert();
}

void TDBGridEh::deleteRow()
{
    TClientDataSet *ds = activeDataSet();
    if (!ds || ds->IsEmpty() || ds->ReadOnly)
        return;
    if (options_.testFlag(dgConfirmDelete) && !ConfirmBox(QStringLiteral("Delete record?")))
        return;
    discardEditor();
    ds->Delete();
}

void TDBGridEh::cancelRow()
{
    if (TClientDataSet *ds = activeDataSet())
        ds->Cancel();
}

void TDBGridEh::onExit()
{
    endIncSearch();
    UpdateData();
    TClientDataSet *ds = activeDataSet();
    if (options_.testFlag(dgCancelOnExit) && ds && ds->State() == TDataSetState::dsInsert && !ds->Modified())
        ds->Cancel();
}

// ---- mouse ------------------------------------------------------------------

void TDBGridEh::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    endIncSearch();
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (!cell.isValid() || !activeDataSet())
        return;
    RunHandler([&] {
        UpdateData();
        goToRow(cell.row());
        if (cell.column() != column_) {
            column_ = cell.column();
            syncCurrent();
        }
    });
}

void TDBGridEh::mouseMoveEvent(QMouseEvent *event)
{
    // No dragging of selections: the current cell is the dataset's.
    event->accept();
}

void TDBGridEh::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void TDBGridEh::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (cell.isValid() && cell == currentCell())
        RunHandler([this] { openEditor(QString()); });
}

void TDBGridEh::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    const QWidget *now = QApplication::focusWidget();
    if (incSearch_ && event->reason() != Qt::PopupFocusReason && !(now && isAncestorOf(now)))
        endIncSearch();
}

// ---- searching --------------------------------------------------------------

void TDBGridEh::startIncSearch()
{
    if (!activeDataSet())
        return;
    UpdateData();
    incSearch_ = true;
    incText_.clear();
    searchBar_->setText(QStringLiteral("Search: "));
    placeSearchBar();
    searchBar_->show();
    searchBar_->raise();
}

void TDBGridEh::endIncSearch()
{
    incSearch_ = false;
    incText_.clear();
    searchBar_->hide();
}

bool TDBGridEh::incSearchKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && !mods) {
        endIncSearch();
        return true;
    }
    if (event->key() == Qt::Key_Backspace && !mods) {
        incText_ = LeftCodePoints(incText_, CodePoints(incText_) - 1); // a whole character
        if (!incText_.isEmpty())
            searchPrefix(incText_);
        searchBar_->setText(QStringLiteral("Search: ") + incText_);
        return true;
    }
    if (IsTyped(event)) {
        const QString wanted = incText_ + event->text();
        if (searchPrefix(wanted))
            incText_ = wanted;
        else
            Beep();
        searchBar_->setText(QStringLiteral("Search: ") + incText_);
        placeSearchBar();
        return true;
    }
    // Any other key ends the search and does what it always does.
    if (event->key() != Qt::Key_Shift && event->key() != Qt::Key_Control && event->key() != Qt::Key_Alt &&
        event->key() != Qt::Key_Meta)
        endIncSearch();
    return false;
}

bool TDBGridEh::searchPrefix(const QString &text)
{
    TClientDataSet *ds = activeDataSet();
    if (!ds)
        return false;
    FetchAllRows(*ds);
    const int row = FindRow(*model_, column_, ds->RecNo() - 1, text, TextMatch::Prefix);
    if (row < 0)
        return false;
    goToRow(row);
    return true;
}

bool TDBGridEh::findNext(const QString &text)
{
    TClientDataSet *ds = activeDataSet();
    if (!ds)
        return false;
    UpdateData();
    FetchAllRows(*ds);
    const int row = FindRow(*model_, column_, ds->RecNo(), text, TextMatch::Contains);
    if (row < 0)
        return false;
    goToRow(row);
    return true;
}

void TDBGridEh::ShowFindDialog()
{
    if (!findDialog_) {
        findDialog_ = new GridFindDialog(this); // owned by the grid
        findDialog_->OnFindNext = [this](const QString &text) {
            bool found = false;
            // A failed move has been reported; it is no "not found".
            if (!RunHandler([&] { found = findNext(text); }))
                return true;
            return found;
        };
    }
    findDialog_->show();
    findDialog_->raise();
    findDialog_->activateWindow();
    findDialog_->TextBox()->setFocus();
    findDialog_->TextBox()->selectAll();
}

void TDBGridEh::placeSearchBar()
{
    searchBar_->adjustSize();
    const QRect area = viewport()->geometry();
    searchBar_->move(area.left(), std::max(area.top(), area.bottom() - searchBar_->height() + 1));
}

// ---- painting ---------------------------------------------------------------

void TDBGridEh::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (!optionsEh_.testFlag(dghExtendVertLines) || !options_.testFlag(dgColLines) || ColumnCount() == 0)
        return;
    // The column lines go on below the last row, down to the bottom edge.
    const int rows = model_->rowCount();
    const int top = rows == 0 ? 0 : rowViewportPosition(rows - 1) + rowHeight(rows - 1);
    if (rows > 0 && rowViewportPosition(rows - 1) < 0 && top <= 0)
        return;
    if (top >= viewport()->height())
        return;
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int gridHint = style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this);
    painter.setPen(QColor::fromRgba(static_cast<QRgb>(gridHint)));
    for (int visual = 0; visual < ColumnCount(); ++visual) {
        const int column = horizontalHeader()->logicalIndex(visual);
        const int x = columnViewportPosition(column) + columnWidth(column) - 1;
        painter.drawLine(x, top, x, viewport()->height());
    }
}

void TDBGridEh::showEvent(QShowEvent *event)
{
    if (rowsStale_) {
        rowsStale_ = false;
        model_->reload();
        syncCurrent();
    }
    QTableView::showEvent(event);
    if (const QModelIndex cell = currentCell(); cell.isValid())
        scrollTo(cell);
}

void TDBGridEh::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    if (incSearch_)
        placeSearchBar();
    // The viewport is resized also when a scroll bar comes or goes, after
    // the rows were laid out (a scroll bar that a new row or a first showing
    // calls for comes later): the current row is brought back into sight.
    if (const QModelIndex cell = currentCell(); cell.isValid() && isVisible())
        scrollTo(cell);
}

} // namespace quenlith
