// The test helper that answers modal boxes.

#include "support/ui/modal_box_answerer.h"
#include "support/ui/test_main.h"
#include "ui/message_boxes.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace quenlith;
using quenlith::test::ModalBoxAnswerer;

class ModalBoxAnswererTest : public QObject {
    Q_OBJECT

private slots:
    // One action that shows two boxes in a row: both are recorded in order
    // and each gets its own answer.
    void answersTwoBoxesInARow()
    {
        ModalBoxAnswerer answerer;
        answerer.SetAnswers({QStringLiteral("OK"), QStringLiteral("Cancel")});
        bool confirmed = true;
        auto action = [&] {
            ErrorBox(QStringLiteral("Ya existe el registro en la tabla Ajuste"));
            confirmed = ConfirmBox(QStringLiteral("Delete record?"));
        };
        action();

        QCOMPARE(answerer.Boxes().size(), 2);
        QCOMPARE(answerer.Boxes().at(0).caption, QStringLiteral("Error"));
        QCOMPARE(answerer.Boxes().at(0).text, QStringLiteral("Ya existe el registro en la tabla Ajuste"));
        QCOMPARE(answerer.Boxes().at(0).pressed, QStringLiteral("OK"));
        QCOMPARE(answerer.Boxes().at(1).text, QStringLiteral("Delete record?"));
        QCOMPARE(answerer.Boxes().at(1).buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
        QCOMPARE(answerer.Boxes().at(1).pressed, QStringLiteral("Cancel"));
        QVERIFY(!confirmed);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // After the listed answers the default answer is pressed.
    void defaultAnswerAfterTheList()
    {
        ModalBoxAnswerer answerer;
        answerer.SetAnswers({QStringLiteral("Cancel")});
        answerer.SetDefaultAnswer(QStringLiteral("OK"));
        const bool first = ConfirmBox(QStringLiteral("one"));
        const bool second = ConfirmBox(QStringLiteral("two"));
        QVERIFY(!first);
        QVERIFY(second);
    }

    // A box without the wanted button is closed as with Esc, so the test goes on.
    void boxWithoutTheButtonIsClosed()
    {
        ModalBoxAnswerer answerer;
        answerer.SetAnswers({QStringLiteral("Retry")});
        const bool confirmed = ConfirmBox(QStringLiteral("Delete record?"));
        QVERIFY(!confirmed);
        QCOMPARE(answerer.Boxes().size(), 1);
        QVERIFY(answerer.Boxes().first().pressed.isEmpty());
    }

    // Any modal dialog is answered, not only message boxes.
    void plainDialog()
    {
        QDialog dialog;
        auto *label = new QLabel(QStringLiteral("Seguro?"), &dialog);
        auto *yes = new QPushButton(QStringLiteral("Sí"), &dialog);
        yes->move(0, label->sizeHint().height() + 4);
        connect(yes, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.setWindowTitle(QStringLiteral("Pregunta"));

        ModalBoxAnswerer answerer;
        answerer.SetDefaultAnswer(QStringLiteral("Sí"));
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(answerer.Boxes().size(), 1);
        QCOMPARE(answerer.Boxes().first().caption, QStringLiteral("Pregunta"));
        QCOMPARE(answerer.Boxes().first().text, QStringLiteral("Seguro?"));
    }

    // Waiting is bounded: it reports boxes that come later, and gives up on
    // boxes that never come.
    void waitingIsBounded()
    {
        ModalBoxAnswerer answerer;
        QTimer::singleShot(50, [] { ShowMessage(QStringLiteral("later")); });
        QVERIFY(answerer.WaitForBoxes(1, 30000));
        QCOMPARE(answerer.Boxes().first().text, QStringLiteral("later"));
        QVERIFY(!answerer.WaitForBoxes(2, 100));
    }

    // Stopped, it leaves boxes alone; started again, it answers them.
    void stopAndStart()
    {
        ModalBoxAnswerer answerer;
        answerer.Stop();
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("t"), QStringLiteral("x"), QMessageBox::Ok);
        box.open();
        QVERIFY(QTest::qWaitForWindowActive(&box, 30000));
        // Left for as long as a running answerer takes to answer an active
        // box: several of its looks.
        int looks = 0;
        QTimer witness;
        witness.setInterval(10);
        connect(&witness, &QTimer::timeout, [&looks] { ++looks; });
        witness.start();
        QVERIFY(QTest::qWaitFor([&looks] { return looks >= 5; }, 30000));
        QVERIFY(box.isVisible());
        QVERIFY(answerer.Boxes().isEmpty());
        answerer.Start();
        QVERIFY(answerer.WaitForBoxes(1));
        QTRY_VERIFY_WITH_TIMEOUT(!box.isVisible(), 30000);
    }
};

QUENLITH_TEST_MAIN(ModalBoxAnswererTest)
#include "tst_modal_box_answerer.moc"
