#pragma once
// The data-aware grid (TDBGridEh): the rows of a data source's dataset, a
// fixed list of columns each showing one field and titled with its display
// label, a title row and a row indicator column. The dataset is the master of
// the grid: every move goes through it (and so posts a changed row or cancels
// an unchanged one), and the grid shows the dataset's current row and state
// after each of its events, the current row wholly in sight (also when the
// grid is first shown, or resized, and a scroll bar comes after its rows were
// laid out). Typing in a cell starts editing the row and opens
// the cell editor that fits the field; the editor's text is written to the
// field when the editor closes. Options and OptionsEh select the behaviour.
//
// Keys: arrows, Page Up/Down, Ctrl+Home/End move; Home/End go to the first and
// last column; Tab and Shift+Tab (and Enter with dghEnterAsTab) go to the next
// and previous cell, wrapping to the next or previous row; past the last cell
// of the last row they append a row (where the grid may add one; else, and
// before the first cell, the focus stays); Ctrl+Tab and Ctrl+Shift+Tab leave
// the grid, never for a control that a shown panel covers (panel_cover.h);
// F2, a double click or typing open the cell editor; Esc
// undoes the cell being edited, and without an editor cancels the row's
// changes; Insert inserts a row, Down on the last row appends one; Ctrl+Delete
// deletes the current row; Ctrl+I starts the incremental search in the
// current column (typing then looks for a row whose text starts with what was
// typed; Backspace takes a character back; Esc, any other key, a click or the
// focus leaving end it); Ctrl+F opens the find dialog.
//
// A dataset operation that fails during a key, a click or a Tab ends what
// the user asked for at that step and is shown in the default exception box
// (a silent abort, as after a refused post, shows nothing more); the grid
// then shows the dataset as it stands, and an open editor stays open.

#include "data/client_dataset.h"
#include "ui/grid/find_dialog.h"
#include "ui/grid/grid_options.h"

#include <QPointer>
#include <QSet>
#include <QTableView>

class QLabel;
class QLineEdit;

namespace quenlith {

class CellDelegate;
class ExitWatch;
class GridModel;
class TClientDataSet;

class TDBGridEh : public QTableView, private TDataLink {
    Q_OBJECT

public:
    explicit TDBGridEh(QWidget *parent = nullptr);
    ~TDBGridEh() override;

    TDataSource *DataSource() const { return source_; }
    void setDataSource(TDataSource *source);

    TGridOptions Options() const { return options_; }
    void setOptions(TGridOptions options);
    TGridOptionsEh OptionsEh() const { return optionsEh_; }
    void setOptionsEh(TGridOptionsEh options);

    // Adds a column that shows the named field, `width` pixels wide.
    void addColumn(const QString &fieldName, int width);
    int ColumnCount() const;
    // The title a column shows: its field's display label, else the field name.
    QString ColumnTitle(int column) const;
    // The current column, numbered in the order the columns were added
    // (whatever order the user has dragged them into).
    int SelectedIndex() const { return column_; }
    void setSelectedIndex(int column);

    // The open cell editor, or nullptr.
    QLineEdit *InplaceEditor() const;
    bool EditorMode() const { return InplaceEditor() != nullptr; }
    // Writes the open editor's text into its field, when it was changed, and
    // closes the editor. Raises EDatabaseError when the text is no value of
    // the field; the editor then stays open.
    void UpdateData();

    bool IncSearchActive() const { return incSearch_; }
    QString IncSearchText() const { return incText_; }
    // The bar that shows the incremental search text while a search runs.
    QLabel *IncSearchBar() const { return searchBar_; }

    void ShowFindDialog();
    // The find dialog once it has been opened, else nullptr.
    GridFindDialog *FindDialog() const { return findDialog_; }

    // Observation: the rows whose values the grid has read since the last
    // clear. Painting reads only the rows shown.
    const QSet<int> &RowsRead() const;
    void ClearRowsRead();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyboardSearch(const QString &search) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void DataEvent(TDataEvent event) override;

    TClientDataSet *activeDataSet() const;
    QModelIndex currentCell() const;
    void syncCurrent();
    void applyRowHeight();

    // Keys, from the grid itself or from its open editor.
    bool handleKey(QKeyEvent *event, bool inEditor);
    void moveRows(int delta);
    void moveDown();
    void moveColumn(int step);
    void goToColumn(int visual);
    void goToRow(int row);
    bool tabStep(bool forward);
    bool leaveGrid(bool forward);
    int pageRows() const;
    bool canModify() const;
    void insertRow();
    void deleteRow();
    void cancelRow();
    void onExit();

    // The cell editor.
    void openEditor(const QString &typed);
    void closeEditorWidget();
    void discardEditor();

    // Searching.
    void startIncSearch();
    void endIncSearch();
    bool incSearchKey(QKeyEvent *event);
    bool searchPrefix(const QString &text);
    bool findNext(const QString &text);
    void placeSearchBar();

    GridModel *model_;
    CellDelegate *delegate_;
    ExitWatch *exitWatch_;
    QPointer<TDataSource> source_;
    TGridOptions options_ = kDefaultGridOptions;
    TGridOptionsEh optionsEh_ = kDefaultGridOptionsEh;
    int column_ = 0;

    QPointer<QLineEdit> editor_;
    int editorRow_ = -1;
    int editorColumn_ = -1;
    QString editorStartText_;

    bool incSearch_ = false;
    QString incText_;
    QLabel *searchBar_;
    QPointer<GridFindDialog> findDialog_;
    bool syncing_ = false;
    bool rowsStale_ = false; // changed while hidden: taken up afresh when shown
};

} // namespace quenlith
