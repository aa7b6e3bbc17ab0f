// The grid's title row and row indicator column.

#include "ui/grid/grid_header.h"

#include "ui/grid/grid_model.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace quenlith {

GridHeader::GridHeader(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent)
{
    // Titles take no clicks, and no section is drawn highlighted for the current row or column.
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // Nothing is drawn for an empty rect or while no model is set.
    if (!rect.isValid() || !model())
        return;
    // The section as the style draws it; the title in the fixed cells' own
    // narrow margins, so that short titles fit narrow columns.
    painter->save();
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    option.orientation = orientation();
    // Drawing every section as a middle one gives the first and last sections the same frame as
    // the rest.
    option.position = QStyleOptionHeader::Middle;
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    painter->restore();
    if (orientation() == Qt::Horizontal) {
        const QString title = model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
        // Two pixels in from each edge, so a 40-pixel column leaves 36 for the title; the clip
        // keeps a long title from running into the next column.
        const QRect text = rect.adjusted(2, 0, -2, 0);
        painter->save();
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->setFont(font());
        painter->setClipRect(text);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
        painter->restore();
        return;
    }
    // The vertical header asks the model what the row shows; only the current record's row gets
    // anything but NoIndicator.
    const int indicator = model()->headerData(logicalIndex, Qt::Vertical, GridModel::IndicatorRole).toInt();
    if (indicator == GridModel::NoIndicator)
        return;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QColor ink = palette().color(QPalette::ButtonText);
    const QPoint c = rect.center();
    switch (indicator) {
    case GridModel::CurrentRow: {
        painter->setPen(Qt::NoPen);
        painter->setBrush(ink);
        // A right-pointing triangle with its tip 2 pixels right of the centre and its base 2
        // pixels left of it, spanning 8 pixels in height.
        const QPoint arrow[] = {{c.x() - 2, c.y() - 4}, {c.x() + 2, c.y()}, {c.x() - 2, c.y() + 4}};
        painter->drawPolygon(arrow, 3);
        break;
    }
    case GridModel::EditingRow:
        painter->setPen(ink);
        // The I-beam: a 9-pixel stem with two-pixel serifs a row above and below it, leaving a gap
        // at the stem's own column.
        painter->drawLine(c.x(), c.y() - 4, c.x(), c.y() + 4);
        painter->drawLine(c.x() - 2, c.y() - 5, c.x() - 1, c.y() - 5);
        painter->drawLine(c.x() + 1, c.y() - 5, c.x() + 2, c.y() - 5);
        painter->drawLine(c.x() - 2, c.y() + 5, c.x() - 1, c.y() + 5);
        painter->drawLine(c.x() + 1, c.y() + 5, c.x() + 2, c.y() + 5);
        break;
    case GridModel::InsertingRow:
        painter->setPen(ink);
        // The asterisk: a 7-pixel plus crossed by a 5-pixel X, all through the centre.
        painter->drawLine(c.x(), c.y() - 3, c.x(), c.y() + 3);
        painter->drawLine(c.x() - 3, c.y(), c.x() + 3, c.y());
        painter->drawLine(c.x() - 2, c.y() - 2, c.x() + 2, c.y() + 2);
        painter->drawLine(c.x() - 2, c.y() + 2, c.x() + 2, c.y() - 2);
        break;
    default:
        break;
    }
    painter->restore();
}

} // namespace quenlith
