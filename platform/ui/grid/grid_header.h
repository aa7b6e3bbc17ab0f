#pragma once
// The grid's fixed cells: the title row (horizontal) and the row indicator
// column (vertical), drawn as raised header sections; the indicator cell of
// the current row shows a triangle while browsing, an I-beam while the row is
// edited and an asterisk while it is inserted.

#include <QHeaderView>

namespace quenlith {

class GridHeader : public QHeaderView {
    Q_OBJECT

public:
    GridHeader(Qt::Orientation orientation, QWidget *parent);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};

} // namespace quenlith
