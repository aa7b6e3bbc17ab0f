#include "ui/exit_watch.h"

#include "ui/application.h"

#include <QApplication>
#include <QList>

namespace quenlith {

// One listener to the application's focus changes for all watches, so that
// every exit is decided before any control is counted as entered, whatever
// order the watches were made in.
class ExitWatchDispatcher : public QObject {
public:
    static ExitWatchDispatcher &Instance()
    {
        if (!instance_)
            instance_ = new ExitWatchDispatcher(qApp); // owned by the application
        return *instance_;
    }

    // The dispatcher, unless the application has already freed it.
    static ExitWatchDispatcher *Existing() { return instance_; }

    void Add(ExitWatch *watch) { watches_.append(watch); }
    void Remove(ExitWatch *watch) { watches_.removeAll(watch); }

private:
    explicit ExitWatchDispatcher(QObject *parent) : QObject(parent)
    {
        connect(qApp, &QApplication::focusChanged, this, [this] { FocusChanged(); });
    }

    // Judged by where the focus is now, not by the signal's arguments: an
    // exit handler that moves the focus again makes the outer signal's
    // arguments out of date.
    void FocusChanged()
    {
        const QWidget *now = QApplication::focusWidget();
        QList<QPointer<ExitWatch>> exits;
        for (ExitWatch *watch : std::as_const(watches_)) {
            if (watch->focused_ && !watch->Holds(now) && now && watch->control_ &&
                now->window() == watch->control_->window()) {
                watch->focused_ = false;
                exits.append(watch);
            }
        }

        // Whoever holds the focus once the exit handlers are done has entered.
        struct Enter {
            ExitWatchDispatcher &dispatcher;
            ~Enter()
            {
                const QWidget *holder = QApplication::focusWidget();
                for (ExitWatch *watch : std::as_const(dispatcher.watches_)) {
                    if (watch->Holds(holder))
                        watch->focused_ = true;
                }
            }
        } enter{*this};

        for (const QPointer<ExitWatch> &watch : std::as_const(exits)) {
            if (watch && watch->OnExit) {
                const std::function<void()> handler = watch->OnExit;
                RunHandler(handler);
            }
        }
    }

    static inline QPointer<ExitWatchDispatcher> instance_;
    QList<ExitWatch *> watches_;
};

ExitWatch::ExitWatch(QWidget *control) : QObject(control), control_(control)
{
    focused_ = Holds(QApplication::focusWidget());
    ExitWatchDispatcher::Instance().Add(this);
}

ExitWatch::~ExitWatch()
{
    if (auto *dispatcher = ExitWatchDispatcher::Existing())
        dispatcher->Remove(this);
}

bool ExitWatch::Holds(const QWidget *widget) const
{
    return widget && control_ && (widget == control_ || control_->isAncestorOf(widget));
}

} // namespace quenlith
