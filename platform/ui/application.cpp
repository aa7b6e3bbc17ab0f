#include "ui/application.h"

#include "os/exceptions.h"
#include "ui/full_stop.h"
#include "ui/message_boxes.h"

#include <QMetaObject>

#include <mutex>
#include <optional>

namespace quenlith {

namespace {

// The text an exception is shown with; nothing for the silent abort.
std::optional<QString> MessageOf(const std::exception &error)
{
    if (dynamic_cast<const EAbort *>(&error))
        return std::nullopt;
    if (const auto *own = dynamic_cast<const Exception *>(&error))
        return own->Message();
    return QString::fromUtf8(error.what());
}

// The default exception box; also where no TApplication runs.
void ShowExceptionBox(const QString &message)
{
    const auto *app = TApplication::Instance();
    const QString title = app ? app->Title() : QCoreApplication::applicationName();
    ShowBox(BoxKind::Exception, title, MessageWithFullStop(message));
}

// The application that RequestStop reaches, guarded for other threads.
std::mutex runningMutex;
TApplication *running = nullptr;

} // namespace

bool RunHandler(const std::function<void()> &handler)
{
    std::optional<QString> message;
    try {
        handler();
        return true;
    } catch (const std::exception &error) {
        message = MessageOf(error);
    } catch (...) {
        message = QStringLiteral("Unknown exception");
    }
    if (message)
        ShowExceptionBox(*message);
    return false;
}

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    std::lock_guard lock(runningMutex);
    running = this;
}

TApplication::~TApplication()
{
    std::lock_guard lock(runningMutex);
    if (running == this)
        running = nullptr;
}

int TApplication::Run()
{
    // A stop that came before the loop (inside a box shown while the window
    // was being built) is not lost to the loop's start.
    if (!stopStatus_) {
        const int status = exec();
        if (!stopStatus_)
            return status;
    }
    return *stopStatus_;
}

void TApplication::Stop(int status)
{
    if (!stopStatus_)
        stopStatus_ = status;
    exit(*stopStatus_);
}

void TApplication::RequestStop(int status)
{
    std::lock_guard lock(runningMutex);
    if (running) {
        TApplication *app = running;
        QMetaObject::invokeMethod(app, [app, status] { app->Stop(status); }, Qt::QueuedConnection);
    }
}

TApplication *TApplication::Instance()
{
    return qobject_cast<TApplication *>(QCoreApplication::instance());
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    // The message is taken inside the handler and shown after it, so that the
    // box's own event loop does not run inside a catch block.
    std::optional<QString> message;
    {
        struct Mark {
            QList<Delivery> &list;
            Mark(QList<Delivery> &l, const QEvent *e, quint64 number) : list(l) { list.append({e, number}); }
            ~Mark() { list.removeLast(); }
        } mark(deliveries_, event, ++lastDelivery_);
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &error) {
            message = MessageOf(error);
        } catch (...) {
            message = QStringLiteral("Unknown exception");
        }
    }
    if (message)
        ShowExceptionMessage(*message);
    return false;
}

quint64 TApplication::DeliveryOf(const QEvent *event) const
{
    for (const Delivery &delivery : deliveries_) {
        if (delivery.event == event)
            return delivery.number;
    }
    return 0;
}

void TApplication::HandleException(const std::exception &error)
{
    if (const auto message = MessageOf(error))
        ShowExceptionMessage(*message);
}

void TApplication::ShowExceptionMessage(const QString &message)
{
    ShowExceptionBox(message);
}

void TApplication::Beep()
{
    ++beepCount_;
    QApplication::beep();
}

void TApplication::RecordBox(BoxKind kind, const QString &caption, const QString &text)
{
    shownBoxes_.append(ShownBox{kind, caption, text});
}

} // namespace quenlith
