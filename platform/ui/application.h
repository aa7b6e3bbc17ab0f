#pragma once
// The application object: its title, the default exception box for every
// exception that leaves an event handler, and the beep.

#include "ui/box_kind.h"

#include <QApplication>
#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace quenlith {

class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    // The running application object, or nullptr when the running
    // QApplication is not a TApplication.
    static TApplication *Instance();

    // Caption of plain message boxes and of the default exception box. Set it
    // before the main window is created, so that a box shown while the window
    // is being built already carries it.
    const QString &Title() const { return title_; }
    void setTitle(const QString &title) { title_ = title; }

    // Delivers the event; an exception that leaves the receiver's handler ends
    // that handler and is shown by HandleException. The loop goes on.
    bool notify(QObject *receiver, QEvent *event) override;

    // Shows an exception in the default exception box: a silent abort
    // (EAbort) shows nothing; a quenlith::Exception shows its Message(); any
    // other exception its what(). For callers that catch at a boundary.
    void HandleException(const std::exception &error);

    // Which delivery of an event is under way: a number given to the
    // outermost notify() of that event that has not returned yet, 0 when the
    // event is not being delivered. A key press that climbs from a widget to
    // its parents, or that a view hands on to its cell editor, keeps its
    // number; a later event at the same address gets a new one.
    quint64 DeliveryOf(const QEvent *event) const;

    // The system's default sound.
    void Beep();

    // Runs the message loop until the main window closes (0) or the program is
    // told to stop (the status given to Stop).
    int Run();
    // Ends the program as a stop request asks: every event loop ends (a box
    // that waits is closed unanswered, a box shown later does not wait), and
    // Run returns `status`. On the application's thread.
    void Stop(int status);
    bool Stopping() const { return stopStatus_.has_value(); }
    // Stop(status) for the running application, queued to its thread; from any
    // thread. Nothing when no application runs.
    static void RequestStop(int status);

    // Observation for tests: every box shown through ShowBox (message_boxes.h)
    // and every beep, in order. Reading them changes nothing.
    void RecordBox(BoxKind kind, const QString &caption, const QString &text);
    const QList<ShownBox> &ShownBoxes() const { return shownBoxes_; }
    void ClearShownBoxes() { shownBoxes_.clear(); }
    int BeepCount() const { return beepCount_; }
    void ClearBeepCount() { beepCount_ = 0; }

private:
    void ShowExceptionMessage(const QString &message);

    QString title_;
    struct Delivery {
        const QEvent *event;
        quint64 number;
    };
    QList<Delivery> deliveries_; // innermost last
    quint64 lastDelivery_ = 0;
    QList<ShownBox> shownBoxes_;
    int beepCount_ = 0;
    std::optional<int> stopStatus_;
};

// Runs what a control does for the user (a click, a key, a key preview, an
// exit, a grid's or a navigator's action) and catches what leaves it there,
// showing it as the message loop would (the silent abort shows nothing). Caught
// at this boundary, an exception never unwinds through the window system's own
// code, which is built without exception support and would skip its clean-up.
// True when the handler returned normally.
bool RunHandler(const std::function<void()> &handler);

} // namespace quenlith
