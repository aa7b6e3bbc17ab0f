/*
 * TSpeedButton keeps the glyph as it was given, along with two pixmaps made from it: the enabled
 * one, with the lower-left colour made transparent, and an engraved one for the disabled state.
 * setGlyph builds both, and a palette change rebuilds only the engraved one, from glyph_. Place
 * positions the glyph and the caption, centred together along the layout's axis, and paintEvent
 * draws the frame or bevel for the button's state, then the glyph and the caption, both moved one
 * pixel while the button is down. A click runs OnClick through RunHandler.
 */
#include "ui/speed_button.h"

#include "ui/application.h"
#include "ui/bevel.h"
#include "ui/fonts.h"

#include <QEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace quenlith {

namespace {

// The glyph with every pixel of its lower-left colour made transparent.
QImage WithTransparentColour(const QImage &glyph)
{
    QImage image = glyph.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    // Alpha is forced to opaque on both sides of the comparison, so only the colour counts: a
    // lower-left pixel of 0x80c0c0c0 clears every pixel whose colour is c0c0c0, whatever its
    // alpha, to fully transparent 0.
    const QRgb transparent = image.pixel(0, image.height() - 1) | 0xff000000u;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] | 0xff000000u) == transparent)
                line[x] = 0;
        }
    }
    return image;
}

// The pixels of the drawing that a greyed glyph shows: those darker than a
// light tint, so that pale antialiased fringes drop out as they would in a
// monochrome copy.
QImage InkIn(const QImage &transparentGlyph, const QColor &colour)
{
    QImage ink(transparentGlyph.size(), QImage::Format_ARGB32);
    ink.fill(Qt::transparent);
    for (int y = 0; y < transparentGlyph.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(transparentGlyph.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(ink.scanLine(y));
        for (int x = 0; x < transparentGlyph.width(); ++x) {
            // Transparent pixels, and pixels at or above grey level 200, are left out of the copy.
            if (qAlpha(in[x]) != 0 && qGray(in[x]) < 200)
                out[x] = colour.rgb();
        }
    }
    return ink;
}

// Engraved look of a disabled control: the shape in the light shade one pixel
// down and right, and in the dark shade over it (the shades of an enabled
// button's bevel, as a disabled button shows them).
QPixmap Engraved(const QImage &transparentGlyph, const QPalette &palette)
{
    if (transparentGlyph.isNull())
        return {};
    // The image is one pixel larger each way, to hold the light copy that is offset by one pixel.
    QImage result(transparentGlyph.width() + 1, transparentGlyph.height() + 1, QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    // The light copy goes down first and the dark one over it at 0,0, so the light shows only
    // along the lower-right edges.
    painter.drawImage(1, 1, InkIn(transparentGlyph, palette.color(QPalette::Active, QPalette::Light)));
    painter.drawImage(0, 0, InkIn(transparentGlyph, palette.color(QPalette::Active, QPalette::Dark)));
    painter.end();
    return QPixmap::fromImage(result);
}

} // namespace

TSpeedButton::TSpeedButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setFont(FontByName(QStringLiteral("Arial Narrow"), 11));
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (OnClick) {
            // The handler is copied before it runs, so a handler that assigns OnClick does not
            // destroy the function object while it is still running.
            const std::function<void()> handler = OnClick;
            RunHandler(handler);
        }
    });
}

void TSpeedButton::setFlat(bool flat)
{
    flat_ = flat;
    update();
}

void TSpeedButton::setGlyph(const QImage &glyph)
{
    glyph_ = glyph;
    const QImage transparent = WithTransparentColour(glyph);
    enabledGlyph_ = QPixmap::fromImage(transparent);
    disabledGlyph_ = Engraved(transparent, palette());
    updateGeometry();
    update();
}

void TSpeedButton::setGlyphLayout(ButtonLayout layout)
{
    layout_ = layout;
    update();
}

void TSpeedButton::setSpacing(int spacing)
{
    spacing_ = spacing;
    update();
}

TSpeedButton::Placement TSpeedButton::Place(const QRect &client) const
{
    const QFontMetrics metrics(font());
    const QSize textSize = text().isEmpty() ? QSize() : QSize(metrics.horizontalAdvance(text()), metrics.height());
    const QSize glyphSize = glyph_.size();
    const int spacing = textSize.isEmpty() || glyphSize.isEmpty() ? 0 : spacing_;
    QPoint glyphPos;
    QPoint textPos;

    if (layout_ == blGlyphLeft || layout_ == blGlyphRight) {
        // Leftover space is split with the odd pixel at the top: at a client height of 32 and a
        // 16-pixel glyph, y is (32-16+1)/2 = 8; at a height of 33, it is 9.
        glyphPos.setY((client.height() - glyphSize.height() + 1) / 2);
        textPos.setY((client.height() - textSize.height() + 1) / 2);
        const int margin = (client.width() - (glyphSize.width() + spacing + textSize.width()) + 1) / 2;
        if (layout_ == blGlyphLeft) {
            glyphPos.setX(margin);
            textPos.setX(margin + glyphSize.width() + spacing);
        } else {
            // With the glyph on the right, the margin is measured from the right edge and the
            // caption goes to the left of the glyph.
            glyphPos.setX(client.width() - margin - glyphSize.width());
            textPos.setX(glyphPos.x() - spacing - textSize.width());
        }
    } else {
        glyphPos.setX((client.width() - glyphSize.width() + 1) / 2);
        textPos.setX((client.width() - textSize.width() + 1) / 2);
        // Example: client height 40, glyph height 16, spacing 0, text height 13: margin =
        // (40-29+1)/2 = 6, so the glyph is at y 6 and the caption at y 22.
        const int margin = (client.height() - (glyphSize.height() + spacing + textSize.height()) + 1) / 2;
        if (layout_ == blGlyphTop) {
            glyphPos.setY(margin);
            textPos.setY(margin + glyphSize.height() + spacing);
        } else {
            glyphPos.setY(client.height() - margin - glyphSize.height());
            textPos.setY(glyphPos.y() - spacing - textSize.height());
        }
    }
    return {QRect(client.topLeft() + glyphPos, glyphSize), QRect(client.topLeft() + textPos, textSize)};
}

QSize TSpeedButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Here an empty text or null glyph counts as 0 by 0, so it adds nothing to the sums.
    const QSize textSize = text().isEmpty() ? QSize(0, 0) : QSize(metrics.horizontalAdvance(text()), metrics.height());
    const QSize glyphSize = glyph_.isNull() ? QSize(0, 0) : glyph_.size();
    const int spacing = textSize.isEmpty() || glyphSize.isEmpty() ? 0 : spacing_;
    QSize content;
    if (layout_ == blGlyphLeft || layout_ == blGlyphRight)
        content = QSize(glyphSize.width() + spacing + textSize.width(), qMax(glyphSize.height(), textSize.height()));
    else
        content = QSize(qMax(glyphSize.width(), textSize.width()), glyphSize.height() + spacing + textSize.height());
    // 8 pixels are added across and 6 down: a 16x16 glyph over a caption 30 wide and 13 high gives
    // a content size of 30x29 and a hint of 38x35.
    return content + QSize(8, 6);
}

bool TSpeedButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::EnabledChange:
        update();
        break;
    case QEvent::PaletteChange:
        // Only the engraved glyph uses the palette's shades, so only it is rebuilt.
        disabledGlyph_ = Engraved(WithTransparentColour(glyph_), palette());
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void TSpeedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &pal = palette();
    const bool enabled = isEnabled();
    // A disabled button is never drawn as pressed.
    const bool down = enabled && isDown();
    QRect client = rect();

    if (!flat_) {
        // A raised button draws a Windows-style frame and keeps its content 2 pixels in; a flat
        // one shows a lowered bevel while pressed, a raised bevel while hovered, and otherwise
        // only a 1-pixel inset.
        qDrawWinButton(&painter, client, pal, down, &pal.button());
        client.adjust(2, 2, -2, -2);
    } else if (down) {
        client = DrawBevel(painter, client, BevelCut::Lowered, pal);
    } else if (enabled && underMouse()) {
        client = DrawBevel(painter, client, BevelCut::Raised, pal);
    } else {
        client.adjust(1, 1, -1, -1);
    }

    // The placement is taken from the whole rectangle, not the inset one, so the glyph does not
    // shift between states; the clip keeps the drawing inside the frame.
    Placement place = Place(rect());
    if (down) {
        place.glyph.translate(1, 1);
        place.text.translate(1, 1);
    }
    painter.setClipRect(client);

    if (!glyph_.isNull())
        painter.drawPixmap(place.glyph.topLeft(), enabled ? enabledGlyph_ : disabledGlyph_);

    if (!text().isEmpty()) {
        painter.setFont(font());
        const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
        if (enabled) {
            painter.setPen(pal.color(QPalette::ButtonText));
            painter.drawText(place.text, flags, text());
        } else {
            // A disabled caption is engraved like the glyph: light one pixel down and right, then
            // dark over it.
            painter.setPen(pal.color(QPalette::Active, QPalette::Light));
            painter.drawText(place.text.translated(1, 1), flags, text());
            painter.setPen(pal.color(QPalette::Active, QPalette::Dark));
            painter.drawText(place.text, flags, text());
        }
    }
}

} // namespace quenlith
