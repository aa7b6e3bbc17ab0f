#pragma once
// The speed button: a flat button with a glyph and a caption that never takes
// the focus. By default it is set up as the program's buttons are: flat, glyph
// above the caption with no space between, caption in "Arial Narrow" 8 points
// (11 pixels high).

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>

#include <functional>

namespace quenlith {

class TSpeedButton : public QAbstractButton {
    Q_OBJECT

public:
    enum ButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
    Q_ENUM(ButtonLayout)

    explicit TSpeedButton(QWidget *parent = nullptr);

    // The click handler; setting it replaces the previous one. An exception
    // that leaves it is shown in the default exception box.
    std::function<void()> OnClick;

    // Flat: no frame until the mouse is over the button; sunk while pressed.
    bool Flat() const { return flat_; }
    void setFlat(bool flat);

    // The glyph; its lower-left pixel's colour is drawn transparent.
    const QImage &Glyph() const { return glyph_; }
    void setGlyph(const QImage &glyph);

    ButtonLayout Layout() const { return layout_; }
    void setGlyphLayout(ButtonLayout layout);

    // Pixels between glyph and caption.
    int Spacing() const { return spacing_; }
    void setSpacing(int spacing);

    // The glyph as an enabled button draws it, and as a disabled one does.
    const QPixmap &TransparentGlyph() const { return enabledGlyph_; }
    const QPixmap &DisabledGlyph() const { return disabledGlyph_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Placement {
        QRect glyph;
        QRect text;
    };
    Placement Place(const QRect &client) const;

    bool flat_ = true;
    ButtonLayout layout_ = blGlyphTop;
    int spacing_ = 0;
    QImage glyph_;
    QPixmap enabledGlyph_;
    QPixmap disabledGlyph_;
};

} // namespace quenlith
