#include "support/ui/readable_box.h"

#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>

namespace quenlith::test {

// The text is found in the text view or the label that shows it (a view
// shows CR LF as one line's end): a view must need no scrolling either way,
// a label must be as wide as its widest line and as high as its lines.
QString UnreadableBox(const QMessageBox *box, const QString &text)
{
    const QRect screen = box->screen()->availableGeometry();
    QStringList faults;
    if (box->frameGeometry().width() > screen.width() * 2 / 3)
        faults << QStringLiteral("the box is %1 wide on a screen of %2")
                      .arg(box->frameGeometry().width())
                      .arg(screen.width());
    if (!screen.contains(box->frameGeometry()))
        faults << QStringLiteral("the box is not wholly on the screen");
    const QWidget *shown = nullptr;
    for (const QTextEdit *view : box->findChildren<QTextEdit *>()) {
        if (!view->isVisible() ||
            view->toPlainText() != QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")))
            continue;
        shown = view;
        if (view->horizontalScrollBar()->maximum() > 0)
            faults
                << QStringLiteral("the text is wider than its view by %1").arg(view->horizontalScrollBar()->maximum());
        if (view->verticalScrollBar()->maximum() > 0)
            faults
                << QStringLiteral("the text is higher than its view by %1").arg(view->verticalScrollBar()->maximum());
    }
    for (const QLabel *label : box->findChildren<QLabel *>()) {
        if (shown || !label->isVisible() || label->text() != text)
            continue;
        shown = label;
        if (label->minimumSizeHint().width() > label->width())
            faults << QStringLiteral("a line of %1 pixels in a label of %2")
                          .arg(label->minimumSizeHint().width())
                          .arg(label->width());
        if (label->heightForWidth(label->width()) > label->height())
            faults << QStringLiteral("%1 pixels of text in a label %2 high")
                          .arg(label->heightForWidth(label->width()))
                          .arg(label->height());
    }
    if (!shown)
        return QStringLiteral("nothing in the box shows the whole text");
    if (!box->rect().contains(QRect(shown->mapTo(box, QPoint(0, 0)), shown->size())))
        faults << QStringLiteral("the text reaches out of the box");
    return faults.join(QStringLiteral("; "));
}

} // namespace quenlith::test
