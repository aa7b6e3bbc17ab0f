#include "ui/message_boxes.h"

#include "ui/application.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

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

// A modal message box that places itself in the middle of the screen.
class CentredMessageBox : public QMessageBox {
public:
    explicit CentredMessageBox(QWidget *parent) : QMessageBox(parent) {}

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        if (const QScreen *screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    }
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
