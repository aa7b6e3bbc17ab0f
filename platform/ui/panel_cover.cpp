#include "ui/panel_cover.h"

#include "ui/adv_panel.h"

#include <QWidget>

namespace quenlith {

namespace {

// The child of `container` that holds `widget`, or is it.
const QWidget *ChildHolding(const QWidget *container, const QWidget *widget)
{
    while (widget && widget->parentWidget() != container)
        widget = widget->parentWidget();
    return widget;
}

// True when `upper` is drawn over `lower`: in their innermost common
// container, the child that holds `upper` comes later in the stacking order.
bool StackedAbove(const QWidget *upper, const QWidget *lower)
{
    for (const QWidget *container = lower->parentWidget(); container; container = container->parentWidget()) {
        if (!container->isAncestorOf(upper))
            continue;
        const QObjectList &children = container->children();
        return children.indexOf(ChildHolding(container, upper)) > children.indexOf(ChildHolding(container, lower));
    }
    return false;
}

QRect InWindow(const QWidget *widget) { return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()); }

// The control that takes the focus for `widget`: its focus proxy, followed to the end.
QWidget *FocusTaker(QWidget *widget)
{
    while (widget->focusProxy())
        widget = widget->focusProxy();
    return widget;
}

} // namespace

bool CoveredByPanel(const QWidget *control)
{
    const QWidget *window = control->window();
    const QRect place = InWindow(control);
    const QList<TAdvPanel *> panels = window->findChildren<TAdvPanel *>();
    for (const TAdvPanel *panel : panels) {
        if (panel == control || panel->window() != window || !panel->isVisibleTo(window) ||
            panel->isAncestorOf(control) || control->isAncestorOf(panel))
            continue;
        if (StackedAbove(panel, control) && InWindow(panel).intersects(place))
            return true;
    }
    return false;
}

bool FocusNextUncovered(QWidget *window, bool next)
{
    QWidget *from = window->focusWidget();
    if (!from)
        from = window;
    const auto step = [next](QWidget *widget) {
        return next ? widget->nextInFocusChain() : widget->previousInFocusChain();
    };
    for (QWidget *candidate = step(from); candidate && candidate != from; candidate = step(candidate)) {
        QWidget *taker = FocusTaker(candidate);
        if (taker == from || candidate->window() != window || taker->window() != window)
            continue; // a part of the control being left; another window's
        if ((taker->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !taker->isEnabled() ||
            !candidate->isVisibleTo(window) || !taker->isVisibleTo(window) || CoveredByPanel(taker))
            continue;
        taker->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

} // namespace quenlith
