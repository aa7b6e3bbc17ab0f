#pragma once
// A plain panel: a raised outer bevel, an optional inner bevel, and a caption
// centred in its own font and colour. It holds other controls at fixed places
// and never takes the focus.

#include "ui/bevel.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QString>

#include <optional>

namespace quenlith {

class TPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString caption READ Caption WRITE setCaption)

public:
    explicit TPanel(QWidget *parent = nullptr);

    const QString &Caption() const { return caption_; }
    void setCaption(const QString &caption);

    BevelCut BevelOuter() const { return bevelOuter_; }
    void setBevelOuter(BevelCut cut);
    BevelCut BevelInner() const { return bevelInner_; }
    void setBevelInner(BevelCut cut);

    // The caption's font and colour; they do not pass on to the controls that
    // the panel holds. By default the panel's font and window-text colour.
    QFont CaptionFont() const;
    void setCaptionFont(const QFont &font);
    QColor CaptionColor() const;
    void setCaptionColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString caption_;
    BevelCut bevelOuter_ = BevelCut::Raised;
    BevelCut bevelInner_ = BevelCut::None;
    std::optional<QFont> captionFont_;
    std::optional<QColor> captionColor_;
};

} // namespace quenlith
