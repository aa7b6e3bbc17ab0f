#include "ui/message_boxes.h"

#include "ui/application.h"
#include "ui/message_text.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace quenlith {

namespace {

QString ApplicationTitle()
{
    if (const auto *app = TApplication::Instance())
        return app->Title();
    return QCoreApplication::applicationName();
}

QMessageBox::Icon IconOf(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Plain:
        return QMessageBox::NoIcon;
    case BoxKind::Error:
    case BoxKind::Exception:
        return QMessageBox::Critical;
    case BoxKind::Confirm:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// A modal message box that places itself in the middle of the screen. Its
// text is shown by a MessageText in the place of QMessageBox's label (which
// keeps the text, text(), but breaks lines only at the ends of words and so
// cuts a long path): a long text wraps within half the screen's width, at
// most 500 pixels, as QMessageBox wraps it, a long path included, and the
// box is as high as the text needs.
class CentredMessageBox : public QMessageBox {
public:
    explicit CentredMessageBox(QWidget *parent) : QMessageBox(parent) {}

    // Shows the text, once it is set, in a MessageText.
    void showText()
    {
        auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (shown_ || !label || !layout())
            return;
        shown_ = new MessageText(text(), this);
        delete layout()->replaceWidget(label, shown_);
        label->hide();
        // The box is as wide as its widest line and what lies around the
        // text (the icon, the margins), up to QMessageBox's width for a
        // long text.
        shown_->setWidestLine(0);
        layout()->activate();
        const int around = layout()->totalMinimumSize().width() - shown_->minimumSizeHint().width();
        const QScreen *screen = this->screen();
        const int wrapped = std::min(screen ? screen->availableGeometry().width() / 2 : 500, 500);
        shown_->setWidestLine(std::max(wrapped - around, 1));
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        if (const QScreen *screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    }

private:
    MessageText *shown_ = nullptr; // a child of the box
};

// Frees the box when the call ends, unless its window has freed it already.
struct BoxOwner {
    QPointer<CentredMessageBox> box;
    ~BoxOwner() { delete box.data(); }
};

} // namespace

bool ShowBox(BoxKind kind, const QString &caption, const QString &text)
{
    if (auto *app = TApplication::Instance())
        app->RecordBox(kind, caption, text);

    // The box belongs to the active window and gives it back the activation
    // when it closes (where no window manager does so); it is centred on the
    // screen all the same. Should that window be freed while the box is
    // open, the box goes with it.
    const QPointer<QWidget> window = QApplication::activeWindow();
    QPointer<CentredMessageBox> box = new CentredMessageBox(window);
    const BoxOwner owner{box};
    box->setIcon(IconOf(kind));
    box->setWindowTitle(caption);
    box->setText(text);
    box->setTextFormat(Qt::PlainText);
    box->showText();
    QPushButton *ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    if (kind == BoxKind::Confirm)
        box->setEscapeButton(box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole));
    else
        box->setEscapeButton(ok);
    bool okPressed = false;
    QObject::connect(box, &QMessageBox::buttonClicked, box, [&okPressed, ok](QAbstractButton *button) {
        okPressed = button == ok;
    });
    box->exec();
    if (window && window->isVisible() && QApplication::activeWindow() != window)
        window->activateWindow();
    return okPressed;
}

void ShowMessage(const QString &text)
{
    ShowBox(BoxKind::Plain, ApplicationTitle(), text);
}

void ErrorBox(const QString &text)
{
    ShowBox(BoxKind::Error, QStringLiteral("Error"), text);
}

bool ConfirmBox(const QString &text)
{
    return ShowBox(BoxKind::Confirm, QStringLiteral("Confirm"), text);
}

} // namespace quenlith
