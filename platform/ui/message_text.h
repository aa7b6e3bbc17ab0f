#pragma once
// The text of a message box: plain text that wraps at the ends of words and,
// in a run too long for a line (a long path), where the line is full; every
// line shown, none cut. It can be selected with the mouse and copied as it
// is, takes no focus and draws no frame or background of its own.
//
// Its width hints are the width of its widest line, up to the width set for
// its lines (setWidestLine), where it wraps; its height follows its width
// (heightForWidth).

#include <QTextDocument>
#include <QTextEdit>

namespace quenlith {

class MessageText : public QTextEdit {
    Q_OBJECT

public:
    explicit MessageText(const QString &text, QWidget *parent = nullptr);

    // The width the text takes unwrapped: its widest line, margins included.
    int naturalWidth() const;
    // The widest the lines are to be when the text is laid out at its width
    // hint, margins included; 0: no wider than ten characters.
    void setWidestLine(int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    int horizontalMargins() const;
    int verticalMargins() const;

    int widestLine_ = 0;
    mutable QTextDocument measure_; // the same text, laid out for the hints
};

} // namespace quenlith
