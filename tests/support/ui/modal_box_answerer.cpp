/*
 * Answers modal boxes during tests. A 10 ms timer polls for the active modal widget, records its
 * caption, text, icon and visible buttons, and presses the button whose text matches the next
 * queued answer or else the default one. Each box consumes one queued answer. When no enabled
 * button matches, the box is rejected or closed and recorded with an empty pressed text.
 * WaitForBoxes spins the event loop until enough boxes have been recorded or the time runs out.
 */
#include "support/ui/modal_box_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>

#include <algorithm>

namespace quenlith::test {

namespace {

// The buttons of a box in the order they are shown (left to right, top to bottom).
QList<QAbstractButton *> ButtonsOf(QWidget *box)
{
    QList<QAbstractButton *> buttons;
    for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
        if (button->isVisible())
            buttons.append(button);
    }
    // Sorts by each button's position inside the box: higher rows first, then left to right within
    // a row.
    std::sort(buttons.begin(), buttons.end(), [box](QAbstractButton *a, QAbstractButton *b) {
        const QPoint pa = a->mapTo(box, QPoint());
        const QPoint pb = b->mapTo(box, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return buttons;
}

QString TextOf(QWidget *box)
{
    // A QMessageBox gives only its main text; any other box joins the texts of its visible,
    // non-empty labels with newlines.
    if (auto *message = qobject_cast<QMessageBox *>(box))
        return message->text();
    QStringList texts;
    for (QLabel *label : box->findChildren<QLabel *>()) {
        if (label->isVisible() && !label->text().isEmpty())
            texts.append(label->text());
    }
    return texts.join(u'\n');
}

} // namespace

ModalBoxAnswerer::ModalBoxAnswerer(QObject *parent) : QObject(parent)
{
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &ModalBoxAnswerer::Poll);
    Start();
}

ModalBoxAnswerer::~ModalBoxAnswerer() = default;

void ModalBoxAnswerer::Start()
{
    timer_.start();
}

void ModalBoxAnswerer::Stop()
{
    timer_.stop();
}

void ModalBoxAnswerer::SetAnswers(const QStringList &buttonTexts)
{
    answers_ = buttonTexts;
}

void ModalBoxAnswerer::SetDefaultAnswer(const QString &buttonText)
{
    defaultAnswer_ = buttonText;
}

bool ModalBoxAnswerer::WaitForBoxes(int count, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (boxes_.size() < count && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    return boxes_.size() >= count;
}

void ModalBoxAnswerer::Poll()
{
    QWidget *box = QApplication::activeModalWidget();
    // A box being closed stays the active modal widget until its loop ends.
    if (!box || !box->isVisible() || box == lastAnswered_)
        return;
    // A user answers a box once it has become the active window and taken the
    // focus; where the window system never activates it, after a short while.
    if (box != waiting_) {
        waiting_ = box;
        waitingSince_.start();
    }
    // kActivationWaitMs bounds how long an inactive box waits before it is answered anyway.
    if (!box->isActiveWindow() && waitingSince_.elapsed() < kActivationWaitMs)
        return;
    lastAnswered_ = box;

    AnsweredBox shown;
    shown.caption = box->windowTitle();
    shown.text = TextOf(box);
    if (auto *message = qobject_cast<QMessageBox *>(box))
        shown.icon = message->icon();
    const QList<QAbstractButton *> buttons = ButtonsOf(box);
    for (QAbstractButton *button : buttons)
        shown.buttons.append(button->text());

    // The queued answer is used up even when no button carries its text.
    const QString wanted = answers_.isEmpty() ? defaultAnswer_ : answers_.takeFirst();
    QAbstractButton *chosen = nullptr;
    for (QAbstractButton *button : buttons) {
        // If several buttons share the text, the last one in shown order is chosen.
        if (button->text() == wanted)
            chosen = button;
    }
    if (chosen && chosen->isEnabled())
        shown.pressed = chosen->text();
    // Recorded before the box is answered, so WaitForBoxes sees it even when the click blocks or
    // closes the box.
    boxes_.append(shown);

    if (shown.pressed.isEmpty()) {
        if (auto *dialog = qobject_cast<QDialog *>(box))
            dialog->reject();
        else
            box->close();
        return;
    }
    // chosen is non-null and enabled here, since pressed is only set in that case.
    chosen->click();
}

} // namespace quenlith::test
