#pragma once
// The navigator (TDBNavigator): a row of buttons bound to a data source that
// move through its dataset and insert, delete, edit, post or cancel rows. The
// buttons share the navigator's width; only VisibleButtons are shown. Each is
// enabled by the dataset's state: the moves back on any row but the first,
// the moves on on any row but the last, edit while browsing, post and cancel
// while a row is being edited or inserted, nothing while the dataset is
// closed. The navigator never takes the focus and is no tab stop, so the
// focus stays in the control that had it. A click whose operation fails is
// shown in the default exception box (a silent abort shows nothing).

#include "data/client_dataset.h"
#include "ui/grid/navigate_btn.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QToolButton;

namespace quenlith {

class TClientDataSet;

class TDBNavigator : public QWidget, private TDataLink {
    Q_OBJECT

public:
    explicit TDBNavigator(QWidget *parent = nullptr);
    ~TDBNavigator() override;

    TDataSource *DataSource() const { return source_; }
    void setDataSource(TDataSource *source);

    TButtonSet VisibleButtons() const { return visible_; }
    void setVisibleButtons(TButtonSet buttons);

    // Delete asks "Delete record?" first and deletes only on OK.
    bool ConfirmDelete = true;

    // Tooltips naming each button's action.
    bool ShowHint() const { return showHint_; }
    void setShowHint(bool show);

    // Flat buttons show their frame only under the mouse; raised ones always.
    bool Flat() const { return flat_; }
    void setFlat(bool flat);

    QToolButton *Button(TNavigateBtn button) const { return buttons_.at(button); }

    // What a click on the button does. A move, an insert or a post of a row
    // being edited first has the dataset ask its controls to write what they
    // hold (an open cell editor) into the row.
    void BtnClick(TNavigateBtn button);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void DataEvent(TDataEvent event) override;
    TClientDataSet *dataSet() const;
    void updateButtons();
    void layoutButtons();

    QPointer<TDataSource> source_;
    std::array<QToolButton *, kNavigateBtnCount> buttons_{}; // children of the navigator
    TButtonSet visible_ = kAllNavigateButtons;
    bool showHint_ = false;
    bool flat_ = false;
};

} // namespace quenlith
