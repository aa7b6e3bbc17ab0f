#include "ui/main_form.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace quenlith {

namespace {

// Where the frame's top-left corner goes so that the frame is centred on the
// primary screen's desktop; the current place when there is no screen.
QPoint CentredFramePosition(const QRect &frame)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return frame.topLeft();
    QRect centred = frame;
    centred.moveCenter(screen->availableGeometry().center());
    return centred.topLeft();
}

// Centres the form again, by its frame, at its window's first exposure;
// then it is done.
class CentreWhenExposed : public QObject {
public:
    explicit CentreWhenExposed(QWidget *form) : QObject(form), form_(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWindow *>(watched);
        if (event->type() == QEvent::Expose && window && window->isExposed() && form_) {
            window->removeEventFilter(this);
            const QRect frame = form_->frameGeometry();
            const QPoint place = CentredFramePosition(frame);
            if (place != frame.topLeft())
                window->setFramePosition(place);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> form_;
};

} // namespace

void ShowMainForm(QWidget *form)
{
    form->move(CentredFramePosition(form->frameGeometry()));
    form->show();
    if (QWindow *window = form->windowHandle())
        window->installEventFilter(new CentreWhenExposed(form));
    form->activateWindow();
}

} // namespace quenlith
