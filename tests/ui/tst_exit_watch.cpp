// A control's exit: every move of the focus to another control of the same
// window, and nothing when a box or another window takes the focus.

#include "os/exceptions.h"
#include "support/ui/modal_box_answerer.h"
#include "support/ui/test_main.h"
#include "ui/exit_watch.h"
#include "ui/glyphs.h"
#include "ui/message_boxes.h"
#include "ui/speed_button.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace quenlith;
using quenlith::test::ModalBoxAnswerer;

namespace {

// Three edits in a row (the watched one in the middle), a grid, and a speed
// button that shows a message box.
struct Form {
    QWidget window;
    QLineEdit *before;
    QLineEdit *watched;
    QLineEdit *after;
    QTableWidget *grid;
    TSpeedButton *button;
    ExitWatch *watch;
    int exits = 0;
    QWidget *focusAtExit = nullptr;

    Form()
    {
        window.resize(300, 320);
        auto *layout = new QVBoxLayout(&window);
        before = new QLineEdit;
        watched = new QLineEdit;
        after = new QLineEdit;
        grid = new QTableWidget(2, 2);
        button = new TSpeedButton;
        button->setGlyph(GlyphCancelar());
        button->setText(QStringLiteral("Box"));
        button->setFixedSize(65, 50);
        for (QWidget *w : {static_cast<QWidget *>(before), static_cast<QWidget *>(watched),
                           static_cast<QWidget *>(after), static_cast<QWidget *>(grid),
                           static_cast<QWidget *>(button)})
            layout->addWidget(w);
        QObject::connect(button, &QAbstractButton::clicked, [] { ShowMessage(QStringLiteral("Aviso")); });

        watch = new ExitWatch(watched);
        watch->OnExit = [this] {
            ++exits;
            focusAtExit = QApplication::focusWidget();
        };
        window.show();
        window.activateWindow();
    }

    bool Ready()
    {
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        watched->setFocus();
        return QApplication::focusWidget() == watched && exits == 0;
    }
};

} // namespace

class ExitWatchTest : public QObject {
    Q_OBJECT

private slots:
    void everyMoveInsideTheWindow_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("target");
        QTest::newRow("Tab") << "Tab" << "after";
        QTest::newRow("Shift+Tab") << "Backtab" << "before";
        QTest::newRow("click on another edit") << "click" << "after";
        QTest::newRow("click on the grid") << "click grid" << "grid";
        QTest::newRow("program gives the focus") << "setFocus" << "before";
        QTest::newRow("focusNextChild") << "next" << "after";
    }

    // Each way of moving on runs the exit once, after the focus has moved.
    void everyMoveInsideTheWindow()
    {
        QFETCH(QString, cause);
        QFETCH(QString, target);
        Form form;
        QVERIFY(form.Ready());

        if (cause == u"Tab")
            QTest::keyClick(form.window.windowHandle(), Qt::Key_Tab);
        else if (cause == u"Backtab")
            QTest::keyClick(form.window.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        else if (cause == u"click")
            QTest::mouseClick(form.after, Qt::LeftButton);
        else if (cause == u"click grid")
            QTest::mouseClick(form.grid->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        else if (cause == u"setFocus")
            form.before->setFocus();
        else
            form.watched->nextInFocusChain()->setFocus(Qt::TabFocusReason);

        QWidget *expected = target == u"after" ? form.after : target == u"before" ? static_cast<QWidget *>(form.before)
                                                                                   : form.grid;
        QCOMPARE(form.exits, 1);
        QCOMPARE(form.focusAtExit, expected);
        QCOMPARE(QApplication::focusWidget(), expected);

        // Coming back and leaving again is another exit.
        QTest::mouseClick(form.watched, Qt::LeftButton);
        QCOMPARE(form.exits, 1);
        form.before->setFocus();
        QCOMPARE(form.exits, 2);
    }

    // A click on a speed button that opens a message box: the focus goes to
    // the box and comes back; no exit. Leaving afterwards is one exit.
    void notWhenABoxOpens()
    {
        Form form;
        QVERIFY(form.Ready());
        ModalBoxAnswerer answerer;
        bool focusWentToTheBox = false;
        const auto connection = QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget *, QWidget *now) {
            if (now && QApplication::activeModalWidget() && now->window() == QApplication::activeModalWidget())
                focusWentToTheBox = true;
        });

        QTest::mouseClick(form.button, Qt::LeftButton);
        QObject::disconnect(connection);
        QCOMPARE(answerer.Boxes().size(), 1);
        QVERIFY(focusWentToTheBox);
        QCOMPARE(form.exits, 0);
        QTRY_COMPARE(QApplication::focusWidget(), form.watched);
        QCOMPARE(form.exits, 0);

        QTest::keyClick(form.window.windowHandle(), Qt::Key_Tab);
        QCOMPARE(form.exits, 1);
    }

    // Another window taking the focus is no exit either, nor is coming back.
    void notWhenAnotherWindowIsActivated()
    {
        Form form;
        QVERIFY(form.Ready());
        QWidget other;
        auto *otherEdit = new QLineEdit(&other);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        otherEdit->setFocus();
        QCOMPARE(QApplication::focusWidget(), otherEdit);
        QCOMPARE(form.exits, 0);

        form.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        QCOMPARE(QApplication::focusWidget(), form.watched);
        QCOMPARE(form.exits, 0);
    }

    // The handler may move the focus itself: the exit runs once, the focus
    // ends where the handler put it, and the control it passed through on
    // the way has not been entered.
    void handlerMovesTheFocus()
    {
        Form form;
        int afterExits = 0;
        auto *afterWatch = new ExitWatch(form.after);
        afterWatch->OnExit = [&] { ++afterExits; };
        form.watch->OnExit = [&] {
            ++form.exits;
            form.before->setFocus();
        };
        QVERIFY(form.Ready());

        QTest::keyClick(form.window.windowHandle(), Qt::Key_Tab);
        QCOMPARE(form.exits, 1);
        QCOMPARE(QApplication::focusWidget(), form.before);
        QCOMPARE(afterExits, 0);
        form.grid->setFocus();
        QCOMPARE(afterExits, 0);
        QCOMPARE(form.exits, 1);
    }

    // A watched container: moving between its own children is no exit.
    void insideTheControlIsNoExit()
    {
        Form form;
        auto *gridWatch = new ExitWatch(form.grid);
        int gridExits = 0;
        gridWatch->OnExit = [&] { ++gridExits; };
        QVERIFY(form.Ready());
        form.grid->setFocus();
        form.grid->setCurrentCell(0, 0);
        QTest::keyClick(form.window.windowHandle(), Qt::Key_F2);
        QVERIFY(form.grid->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(form.window.windowHandle(), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), form.grid);
        QCOMPARE(gridExits, 0);
        form.after->setFocus();
        QCOMPARE(gridExits, 1);
    }

    // An exception from the exit ends it at the default exception box; the
    // focus stays where it went and the window goes on.
    void exceptionFromTheExit()
    {
        Form form;
        form.watch->OnExit = [] { throw Exception(QStringLiteral("Unable to connect")); };
        QVERIFY(form.Ready());
        ModalBoxAnswerer answerer;
        QTest::keyClick(form.window.windowHandle(), Qt::Key_Tab);
        QCOMPARE(answerer.Boxes().size(), 1);
        QCOMPARE(answerer.Boxes().first().text, QStringLiteral("Unable to connect."));
        QTRY_COMPARE(QApplication::focusWidget(), form.after);
        QTest::keyClicks(form.after, QStringLiteral("ok"));
        QCOMPARE(form.after->text(), QStringLiteral("ok"));
    }
};

QUENLITH_TEST_MAIN(ExitWatchTest)
#include "tst_exit_watch.moc"
