/*
 * TPanel paints its outer bevel and then its inner bevel, each DrawBevel call returning the
 * rectangle left inside it, and centres the caption in what remains. Each setter stores its value
 * and schedules a repaint. The caption's font and colour fall back to the panel's current font and
 * palette for as long as they are unset, so later changes to those still show.
 */
#include "ui/panel.h"

#include <QPainter>

namespace quenlith {

TPanel::TPanel(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // A panel covers what lies beneath it (the status panel lies over a group box).
    setAutoFillBackground(true);
}

void TPanel::setCaption(const QString &caption)
{
    // Setting the same caption again schedules no repaint.
    if (caption_ == caption)
        return;
    caption_ = caption;
    update();
}

void TPanel::setBevelOuter(BevelCut cut)
{
    bevelOuter_ = cut;
    update();
}

void TPanel::setBevelInner(BevelCut cut)
{
    bevelInner_ = cut;
    update();
}

QFont TPanel::CaptionFont() const
{
    return captionFont_.value_or(font());
}

void TPanel::setCaptionFont(const QFont &font)
{
    captionFont_ = font;
    update();
}

QColor TPanel::CaptionColor() const
{
    return captionColor_.value_or(palette().color(QPalette::WindowText));
}

void TPanel::setCaptionColor(const QColor &color)
{
    captionColor_ = color;
    update();
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect inside = DrawBevel(painter, rect(), bevelOuter_, palette());
    inside = DrawBevel(painter, inside, bevelInner_, palette());
    if (caption_.isEmpty())
        return;
    painter.setFont(CaptionFont());
    painter.setPen(CaptionColor());
    // Clipping to the space inside the bevels keeps a caption too long for the panel from being
    // drawn over them.
    painter.setClipRect(inside);
    painter.drawText(inside, Qt::AlignCenter | Qt::TextSingleLine, caption_);
}

} // namespace quenlith
