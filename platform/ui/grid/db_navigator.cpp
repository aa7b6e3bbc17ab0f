// The navigator: its buttons, their enabled states and what each does.

#include "ui/grid/db_navigator.h"
#include "ui/grid/source_link.h"

#include "data/client_dataset.h"
#include "ui/application.h"
#include "ui/grid/dataset_rows.h"
#include "ui/grid/navigator_glyphs.h"
#include "ui/message_boxes.h"

#include <QToolButton>

#include <algorithm>
#include <bit>

namespace quenlith {

namespace {

// Hints and names are indexed by the TNavigateBtn value, so their order must match the button
// enumeration; the hint text becomes a tooltip only while ShowHint is on.
const char *const kHints[kNavigateBtnCount] = {
    "First record", "Prior record", "Next record", "Last record", "Insert record",
    "Delete record", "Edit record",  "Post edit",   "Cancel edit", "Refresh data",
};

const char *const kNames[kNavigateBtnCount] = {
    "nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert", "nbDelete", "nbEdit", "nbPost", "nbCancel", "nbRefresh",
};

} // namespace

TDBNavigator::TDBNavigator(QWidget *parent) : QWidget(parent)
{
    // Neither the navigator nor its buttons take focus, so clicking a button leaves the keyboard
    // focus on the control that had it.
    setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < kNavigateBtnCount; ++i) {
        const auto which = static_cast<TNavigateBtn>(i);
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(kNames[i]));
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setIcon(NavigatorGlyph(which));
        button->setIconSize(QSize(11, 11));
        button->setAutoRaise(flat_);
        // Each button's click is passed, through RunHandler, to BtnClick with the button it stands
        // for.
        connect(button, &QToolButton::clicked, this, [this, which] { RunHandler([&] { BtnClick(which); }); });
        buttons_[static_cast<size_t>(i)] = button;
    }
    // Layout and enabled states are set once here; afterwards dataset events and BtnClick keep the
    // enabled states current.
    setVisibleButtons(visible_);
    updateButtons();
}

TDBNavigator::~TDBNavigator()
{
    // Unlinks from the data source that is still alive, so the source keeps no link to a destroyed
    // navigator.
    if (source_)
        source_->removeLink(this);
}

void TDBNavigator::setDataSource(TDataSource *source)
{
    if (source_ == source)
        return;
    // The same updateButtons is given as the callback and then called directly, so the buttons
    // match the new source at once, even when it is null.
    RelinkDataSource(source_, source, this, this, [this] { updateButtons(); });
    updateButtons();
}

void TDBNavigator::setVisibleButtons(TButtonSet buttons)
{
    visible_ = buttons;
    for (int i = 0; i < kNavigateBtnCount; ++i)
        buttons_[static_cast<size_t>(i)]->setVisible(buttons.testFlag(BitOf(static_cast<TNavigateBtn>(i))));
    layoutButtons();
}

void TDBNavigator::setShowHint(bool show)
{
    showHint_ = show;
    for (int i = 0; i < kNavigateBtnCount; ++i)
        buttons_[static_cast<size_t>(i)]->setToolTip(show ? QString::fromLatin1(kHints[i]) : QString());
}

void TDBNavigator::setFlat(bool flat)
{
    flat_ = flat;
    for (QToolButton *button : buttons_)
        button->setAutoRaise(flat);
}

TClientDataSet *TDBNavigator::dataSet() const
{
    return source_ ? source_->DataSet() : nullptr;
}

void TDBNavigator::DataEvent(TDataEvent)
{
    updateButtons();
}

void TDBNavigator::updateButtons()
{
    const TClientDataSet *ds = dataSet();
    const bool active = ds && ds->Active();
    const bool editing = active && ds->IsEditing();
    const bool rows = active && !ds->IsEmpty();
    const bool canModify = active && !ds->ReadOnly;
    // Example: on row 1 of three, First and Prior are disabled, and Next and Last stay enabled
    // unless OnLastRow finds that the current row is the last.
    const bool up = rows && ds->RecNo() > 1;
    const bool down = rows && !OnLastRow(*ds);
    const bool enabled[kNavigateBtnCount] = {
        up,                                // first
        up,                                // prior
        down,                              // next
        down,                              // last
        canModify,                         // insert
        canModify && rows,                 // delete
        canModify && rows && !editing,     // edit
        editing,                           // post
        editing,                           // cancel
        false,                             // refresh: a client dataset has nothing to refresh from
    };
    for (int i = 0; i < kNavigateBtnCount; ++i)
        buttons_[static_cast<size_t>(i)]->setEnabled(enabled[i]);
}

void TDBNavigator::BtnClick(TNavigateBtn button)
{
    TClientDataSet *ds = dataSet();
    // With no dataset, or a closed one, every button does nothing.
    if (!ds || !ds->Active())
        return;
    switch (button) {
    case nbFirst:
        ds->First();
        break;
    case nbPrior:
        ds->Prior();
        break;
    case nbNext:
        ds->Next();
        break;
    case nbLast:
        ds->Last();
        break;
    case nbInsert:
        ds->Insert();
        break;
    case nbDelete:
        // Asks for confirmation only when ConfirmDelete is set; a refusal leaves the row in place.
        if (!ConfirmDelete || ConfirmBox(QStringLiteral("Delete record?")))
            ds->Delete();
        break;
    case nbEdit:
        ds->Edit();
        break;
    case nbPost:
        ds->Post();
        break;
    case nbCancel:
        ds->Cancel();
        break;
    case nbRefresh:
        break;
    }
    // A move that did not change the row (Prior on the first) sends no event
    // that changes the buttons; they are brought up to date all the same.
    updateButtons();
}

QSize TDBNavigator::sizeHint() const
{
    // The width is 25 pixels for each visible button, counted from the bits set in the button set;
    // with none visible it is sized for one. Example: all ten buttons give 250 by 18.
    const int count = std::max(1, static_cast<int>(std::popcount(visible_.toInt())));
    return QSize(count * 25, 18);
}

void TDBNavigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

void TDBNavigator::layoutButtons()
{
    // Only the visible buttons are laid out, in enumeration order; hidden ones keep their old
    // geometry.
    QList<QToolButton *> shown;
    for (int i = 0; i < kNavigateBtnCount; ++i) {
        if (visible_.testFlag(BitOf(static_cast<TNavigateBtn>(i))))
            shown.append(buttons_[static_cast<size_t>(i)]);
    }
    if (shown.isEmpty())
        return;
    // Equal widths; the pixels left over widen the first buttons by one each.
    const int count = static_cast<int>(shown.size());
    // Example: a width of 103 pixels over four buttons gives base 25 and extra 3, so the widths
    // are 26, 26, 26 and 25, filling the width exactly.
    const int base = width() / count;
    int extra = width() - base * count;
    int x = 0;
    for (QToolButton *button : shown) {
        const int w = base + (extra > 0 ? 1 : 0);
        if (extra > 0)
            --extra;
        // Every button takes the navigator's full height.
        button->setGeometry(x, 0, w, height());
        x += w;
    }
}

} // namespace quenlith
