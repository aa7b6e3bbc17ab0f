#pragma once
// The grid's find dialog: a text to look for in the grid's current column.
// "Find next" looks from the row after the current one and wraps around; the
// dialog stays open beside the grid, takes Enter for "Find next", and says so
// when nothing matches.

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quenlith {

class GridFindDialog : public QDialog {
    Q_OBJECT

public:
    explicit GridFindDialog(QWidget *parent);

    // Looks for the text; true when a row was found.
    std::function<bool(const QString &text)> OnFindNext;

    QLineEdit *TextBox() const { return text_; }
    QPushButton *FindNextButton() const { return findNext_; }
    // "Text not found." after a search that found nothing, else empty.
    QString Status() const;

    void FindNext();

private:
    QLineEdit *text_;
    QPushButton *findNext_;
    QLabel *status_;
};

} // namespace quenlith
