#include "ui/key_preview.h"

#include "ui/application.h"
#include "ui/virtual_keys.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

namespace quenlith {

namespace {

constexpr Qt::KeyboardModifiers kShiftState =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool IsKeyEvent(const QEvent *event)
{
    const QEvent::Type type = event->type();
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

} // namespace

KeyPreview::KeyPreview(QWidget *window) : QObject(window), window_(window)
{
    // The application sees every event before its receiver and its receiver's
    // own filters do, which a filter on the window alone would not: key
    // presses go to the focused control, not to the window.
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

KeyPreview::Seen KeyPreview::SeenOf(const QEvent *event)
{
    const auto *key = static_cast<const QKeyEvent *>(event);
    const auto *app = TApplication::Instance();
    return Seen{event,
                app ? app->DeliveryOf(event) : 0,
                key->key(),
                key->modifiers(),
                key->isAutoRepeat(),
                key->timestamp(),
                key->nativeScanCode(),
                {}};
}

bool KeyPreview::Belongs(QObject *receiver) const
{
    if (!window_ || !receiver || !receiver->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(receiver);
    return widget == window_ || window_->isAncestorOf(widget);
}

bool KeyPreview::AlreadyPreviewed(const QObject *receiver, const QEvent *event)
{
    const Seen now = SeenOf(event);
    if (const auto *app = TApplication::Instance()) {
        // Exact: an entry counts while the same delivery of its event lasts.
        previewed_.removeIf([app](const Seen &seen) { return app->DeliveryOf(seen.event) != seen.delivery; });
        return std::any_of(previewed_.cbegin(), previewed_.cend(),
                           [&now](const Seen &seen) { return seen.event == now.event; });
    }
    // Without delivery numbers: the same address and the same key data, at a
    // control that this press has not reached yet (a press climbs to parents
    // or is handed on to a child, but never comes to the same control twice).
    for (Seen &seen : previewed_) {
        if (seen.event == now.event && seen.key == now.key && seen.modifiers == now.modifiers &&
            seen.autoRepeat == now.autoRepeat && seen.timestamp == now.timestamp &&
            seen.scanCode == now.scanCode && !seen.receivers.contains(receiver)) {
            seen.receivers.append(receiver);
            return true;
        }
    }
    return false;
}

void KeyPreview::Remember(const QObject *receiver, const QEvent *event)
{
    ForgetAt(event);
    Seen seen = SeenOf(event);
    seen.receivers.append(receiver);
    previewed_.append(seen);
}

void KeyPreview::ForgetAt(const QEvent *event)
{
    previewed_.removeIf([event](const Seen &seen) { return seen.event == event; });
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (!IsKeyEvent(event))
        return false;
    if (event->type() != QEvent::KeyPress || !Belongs(watched)) {
        // Another key event at the address of a remembered press means that
        // press has been delivered (the platform's own window receives each
        // new press first, at the address where the last one lay).
        ForgetAt(event);
        return false;
    }
    if (AlreadyPreviewed(watched, event))
        return false;
    Remember(watched, event);

    const auto *key = static_cast<const QKeyEvent *>(event);
    const int code = VirtualKeyCode(key->key(), key->modifiers());
    if (code == 0 || !OnKeyDown)
        return false;
    // A handler that fails ends the key there, as an exception would: it has
    // been shown, and the control does not receive the key.
    const KeyHandler handler = OnKeyDown; // the handler may replace itself
    return !RunHandler([&] { handler(code, key->modifiers() & kShiftState); });
}

} // namespace quenlith
