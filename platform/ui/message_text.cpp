/*
 * MessageText is a read-only QTextEdit that shows the text, plus a second QTextDocument, measure_,
 * that holds the same text and is laid out only to answer size questions. naturalWidth and
 * heightForWidth set measure_'s text width and read its size back, adding the widget's margins.
 * minimumSizeHint, which sizeHint also returns, takes the smaller of the natural width and the
 * widest line set by setWidestLine, then asks heightForWidth for the height at that width. A font
 * change is copied to measure_, so the hints keep following the shown font.
 */
#include "ui/message_text.h"

#include <QEvent>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace quenlith {

namespace {

// The shown document and measure_ both use this wrap mode, so the heights that are measured match
// the lines that are drawn.
constexpr auto kWrap = QTextOption::WrapAtWordBoundaryOrAnywhere;

// CR LF and a lone CR end a line, as LF does.
QString WithLineFeeds(QString text)
{
    // CR LF is replaced before a lone CR is, because the other order would turn "a\r\nb" into
    // "a\n\nb", with an empty line between.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

MessageText::MessageText(const QString &text, QWidget *parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(kWrap);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    setPalette(colours);
    // A message box's label keeps two pixels free on its right.
    setViewportMargins(0, 0, 2, 0);
    document()->setDocumentMargin(0);
    setPlainText(WithLineFeeds(text));

    // Like the shown document, measure_ has no document margin; the widget's margins are added
    // separately by horizontalMargins and verticalMargins.
    measure_.setDocumentMargin(0);
    QTextOption option = measure_.defaultTextOption();
    option.setWrapMode(kWrap);
    measure_.setDefaultTextOption(option);
    measure_.setDefaultFont(font());
    measure_.setPlainText(WithLineFeeds(text));

    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int MessageText::horizontalMargins() const
{
    const QMargins margins = viewportMargins();
    return margins.left() + margins.right() + 2 * frameWidth();
}

int MessageText::verticalMargins() const
{
    const QMargins margins = viewportMargins();
    return margins.top() + margins.bottom() + 2 * frameWidth();
}

int MessageText::naturalWidth() const
{
    // A text width of -1 turns wrapping off, so idealWidth is the widest line; it is rounded up,
    // the margins are added, then one pixel more.
    measure_.setTextWidth(-1);
    return static_cast<int>(std::ceil(measure_.idealWidth())) + horizontalMargins() + 1;
}

int MessageText::heightForWidth(int width) const
{
    // The layout width is at least 1, even when the given width is no wider than the margins.
    measure_.setTextWidth(std::max(1, width - horizontalMargins()));
    return static_cast<int>(std::ceil(measure_.size().height())) + verticalMargins();
}

void MessageText::setWidestLine(int width)
{
    widestLine_ = width;
    updateGeometry();
}

QSize MessageText::sizeHint() const { return minimumSizeHint(); }

QSize MessageText::minimumSizeHint() const
{
    // With no widest line set, the cap is ten average characters plus the margins: at a character
    // width of 7 and margins of 2, that is 72 pixels.
    const int widest = widestLine_ > 0 ? widestLine_ : fontMetrics().averageCharWidth() * 10 + horizontalMargins();
    const int width = std::min(naturalWidth(), widest);
    return {width, heightForWidth(width)};
}

void MessageText::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        measure_.setDefaultFont(font());
        updateGeometry();
    }
}

} // namespace quenlith
