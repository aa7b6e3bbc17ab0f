#include "ui/application.h"

#include "os/exceptions.h"
#include "ui/full_stop.h"
#include "ui/message_boxes.h"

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

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

TApplication::~TApplication() = default;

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
