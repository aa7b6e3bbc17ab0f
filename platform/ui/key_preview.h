#pragma once
// The window's key preview: every key press of the window's controls (any
// descendant that is not a window of its own, including controls created
// later, such as a grid's cell editor) goes to OnKeyDown before the control
// sees it, with its Windows virtual-key code and the modifiers held. The key
// is never eaten: the control receives it afterwards as usual. Held keys are
// seen at every repeat. A key press that climbs to the control's parents, or
// that a control hands on to a child, is previewed once. An exception that
// leaves the handler is shown in the default exception box and ends that key:
// the control does not receive it.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace quenlith {

class KeyPreview : public QObject {
    Q_OBJECT

public:
    using KeyHandler = std::function<void(int key, Qt::KeyboardModifiers shift)>;

    // Watches the window; the preview is a child of the window and ends with it.
    explicit KeyPreview(QWidget *window);
    ~KeyPreview() override;

    // Setting it replaces the previous handler. Keys without a virtual-key
    // code are not passed on. The modifiers are Shift, Control, Alt and Meta.
    KeyHandler OnKeyDown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Belongs(QObject *receiver) const;
    bool AlreadyPreviewed(const QObject *receiver, const QEvent *event);
    void Remember(const QObject *receiver, const QEvent *event);
    void ForgetAt(const QEvent *event);

    // A key event's identity while it is delivered: the application object's
    // delivery number, or without one the key's own data.
    struct Seen {
        const QEvent *event;
        quint64 delivery;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        quint64 timestamp;
        quint32 scanCode;
        QList<const QObject *> receivers; // the controls it has reached
    };
    static Seen SeenOf(const QEvent *event);

    QPointer<QWidget> window_;
    QList<Seen> previewed_;
};

} // namespace quenlith
