/*
 * Builds the captioned panel on a vertical layout whose top margin leaves room for the caption
 * bar, so child controls start below it. Item 0 of the layout holds the filling control, or a
 * stretch while there is none, and bottom controls are appended after it. The caption is painted
 * rather than shown by a child widget, and a changed caption repaints only its bar.
 */
#include "ui/adv_panel.h"

#include "ui/fonts.h"

#include <QPainter>
#include <QVBoxLayout>

#include <memory>

namespace quenlith {

TAdvPanel::TAdvPanel(QWidget *parent) : QWidget(parent), layout_(new QVBoxLayout(this))
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    // The caption height goes into the top margin, so a 305 x 169 panel gives its children the
    // rect 1,19 303 x 149.
    layout_->setContentsMargins(kBorder, kBorder + kCaptionHeight, kBorder, kBorder);
    layout_->setSpacing(0);
    layout_->addStretch(1); // stands for the filling control until there is one
}

void TAdvPanel::setCaption(const QString &caption)
{
    if (caption_ == caption)
        return;
    caption_ = caption;
    update(CaptionRect());
}

void TAdvPanel::SetClientControl(QWidget *control)
{
    if (client_ == control)
        return;
    // Item 0 is the filling control, or a stretch while there is none.
    const std::unique_ptr<QLayoutItem> previous(layout_->takeAt(0));
    // Taking the item out of the layout frees only the layout item and leaves the old widget a
    // child of the panel, so it is hidden to keep it off the screen.
    if (client_)
        client_->hide();
    client_ = control;
    if (control)
        layout_->insertWidget(0, control, 1);
    else
        layout_->insertStretch(0, 1);
}

void TAdvPanel::AddBottomControl(QWidget *control, int height)
{
    control->setFixedHeight(height);
    layout_->addWidget(control, 0);
}

QRect TAdvPanel::CaptionRect() const
{
    return QRect(kBorder, kBorder, width() - 2 * kBorder, kCaptionHeight);
}

void TAdvPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    const QRect bar = CaptionRect();
    painter.fillRect(bar, palette().color(QPalette::Active, QPalette::Highlight));
    painter.setPen(palette().color(QPalette::Active, QPalette::HighlightedText));
    painter.setFont(FontByName(QStringLiteral("MS Sans Serif"), 11));
    painter.drawText(bar.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     caption_);
}

} // namespace quenlith
