#pragma once
// Answers the modal boxes that an action under test shows. Made before the
// action, it looks for the active modal widget every few milliseconds (while
// the box's own event loop runs), waits until the box is the active window
// (as a user would; at most a second), records the box's caption, text,
// buttons and icon, and presses a button: the next of the answers given, else the
// default answer ("OK"). A box without such a button is closed as with Esc,
// so that no test waits for a box forever.

#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace quenlith::test {

struct AnsweredBox {
    QString caption;
    QString text;
    QStringList buttons;  // button texts, in the order they are shown
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString pressed;      // the button pressed; empty when the box was closed with Esc
};

class ModalBoxAnswerer : public QObject {
    Q_OBJECT

public:
    // Starts watching at once.
    explicit ModalBoxAnswerer(QObject *parent = nullptr);
    ~ModalBoxAnswerer() override;

    void Start();
    void Stop();

    // The buttons to press, one per box, in the order the boxes come; after
    // them the default answer is pressed.
    void SetAnswers(const QStringList &buttonTexts);
    void SetDefaultAnswer(const QString &buttonText);

    const QList<AnsweredBox> &Boxes() const { return boxes_; }
    void Clear() { boxes_.clear(); }

    // Processes events until count boxes have been answered, or until the
    // time is up (generous by default, for a loaded machine); true when they
    // were.
    bool WaitForBoxes(int count, int timeoutMs = 30000);

private:
    void Poll();

    QTimer timer_;
    QStringList answers_;
    QString defaultAnswer_ = QStringLiteral("OK");
    QList<AnsweredBox> boxes_;
    static constexpr int kActivationWaitMs = 1000;
    QPointer<QWidget> lastAnswered_;
    QPointer<QWidget> waiting_; // the box seen, waiting to become active
    QElapsedTimer waitingSince_;
};

} // namespace quenlith::test
