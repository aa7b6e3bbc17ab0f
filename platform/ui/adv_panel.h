#pragma once
// The captioned panel: a one-pixel border, a caption bar 18 pixels high across
// the top (highlight-text caption on plain highlight colour, no buttons) and a
// client area below it. The panel cannot be moved, resized or collapsed by the
// user and takes no focus itself.
//
// Controls go into the client area through its layout: one fills the space
// (SetClientControl), others run along the bottom edge (AddBottomControl). A
// 305 x 169 panel gives a filling control 1,19 303 x 131 above an 18 pixel
// bottom control at 1,150 303 x 18.

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace quenlith {

class TAdvPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ Caption WRITE setCaption)

public:
    static constexpr int kBorder = 1;
    static constexpr int kCaptionHeight = 18;

    explicit TAdvPanel(QWidget *parent = nullptr);

    const QString &Caption() const { return caption_; }
    void setCaption(const QString &caption);

    // The control that fills the client area above the bottom controls. The
    // panel takes it as a child.
    void SetClientControl(QWidget *control);
    // A control of fixed height along the bottom edge, below the earlier ones.
    void AddBottomControl(QWidget *control, int height);

    // The rectangle of the caption bar, in panel coordinates.
    QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString caption_;
    QVBoxLayout *layout_; // owned by this widget
    QWidget *client_ = nullptr;
};

} // namespace quenlith
