// The navigator under the "Tarifas" grid: its seven buttons, which of them
// are enabled in each state of the dataset, what each does, the delete
// confirmation, a refused post, and that it never takes the focus.

#include "grid_window.h"

#include "data/db_errors.h"
#include "support/ui/modal_box_answerer.h"
#include "support/ui/test_main.h"
#include "ui/message_boxes.h"

#include <QTest>
#include <QToolButton>

using namespace quenlith;
using namespace quenlith::test;

namespace {

const QDate kDay(2026, 12, 14);
const QDate kEnd(2026, 12, 31);

const QList<TNavigateBtn> kShown{nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbCancel};

QStringList Rows(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << AdjustmentRow(i, kDay, kEnd, QString::number(i), "0.8");
    return list;
}

// The enabled state of the shown buttons, first to cancel, as "1" and "0".
QString EnabledButtons(const TDBNavigator *navigator)
{
    QString states;
    for (const TNavigateBtn button : kShown)
        states += navigator->Button(button)->isEnabled() ? u'1' : u'0';
    return states;
}

void Click(TDBNavigator *navigator, TNavigateBtn button)
{
    QTest::mouseClick(navigator->Button(button), Qt::LeftButton);
}

TApplication &App() { return *TApplication::Instance(); }

} // namespace

class NavigatorTest : public QObject {
    Q_OBJECT

private slots:
    void init() { App().ClearShownBoxes(); }

    // Ten buttons owned by the navigator, the seven asked for shown in their
    // order across its whole width, raised, without hints, never focused.
    void buttons()
    {
        GridWindow w(Rows(3));
        TDBNavigator *navigator = w.navigator;
        QCOMPARE(navigator->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly).size(), 10);
        QVERIFY(!navigator->Button(nbEdit)->isVisible());
        QVERIFY(!navigator->Button(nbPost)->isVisible());
        QVERIFY(!navigator->Button(nbRefresh)->isVisible());
        QVERIFY(!navigator->Flat());
        QCOMPARE(navigator->focusPolicy(), Qt::NoFocus);
        int x = 0;
        for (const TNavigateBtn which : kShown) {
            QToolButton *button = navigator->Button(which);
            QVERIFY(button->isVisible());
            QCOMPARE(button->parentWidget(), static_cast<QWidget *>(navigator));
            QCOMPARE(button->x(), x);
            QCOMPARE(button->height(), navigator->height());
            QVERIFY(button->width() >= navigator->width() / 7 && button->width() <= navigator->width() / 7 + 1);
            QVERIFY(!button->autoRaise());
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QVERIFY(button->toolTip().isEmpty());
            QVERIFY(!button->icon().isNull());
            x += button->width();
        }
        QCOMPARE(x, navigator->width());
    }

    // Which buttons are enabled: the moves back but on the first row, the
    // moves on but on the last, insert while open, delete while there is a
    // row, cancel while a row is edited or inserted; nothing while closed.
    void enabledByState_data()
    {
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("enabled"); // first prior next last insert delete cancel

        QTest::newRow("first row") << 3 << "first" << "0011110";
        QTest::newRow("middle row") << 3 << "middle" << "1111110";
        QTest::newRow("last row") << 3 << "last" << "1100110";
        QTest::newRow("last row reached by Next") << 3 << "next to last" << "1100110";
        QTest::newRow("editing") << 3 << "edit" << "1111111";
        QTest::newRow("inserting on the first row") << 3 << "insert" << "0011111";
        QTest::newRow("one row") << 1 << "first" << "0000110";
        QTest::newRow("no rows") << 0 << "first" << "0000100";
        QTest::newRow("closed") << 3 << "closed" << "0000000";
    }

    void enabledByState()
    {
        QFETCH(int, rowCount);
        QFETCH(QString, situation);
        QFETCH(QString, enabled);

        GridWindow w(Rows(rowCount));
        TClientDataSet *ds = w.data();
        if (situation == "middle") {
            ds->setRecNo(2);
        } else if (situation == "last") {
            ds->Last();
        } else if (situation == "next to last") {
            ds->Next();
            ds->Next();
        } else if (situation == "edit") {
            ds->setRecNo(2);
            ds->Edit();
        } else if (situation == "insert") {
            ds->Insert();
        } else if (situation == "closed") {
            ds->Close();
        }
        QCOMPARE(EnabledButtons(w.navigator), enabled);
    }

    // What each button does.
    void buttonsAct_data()
    {
        QTest::addColumn<int>("startRecNo");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("recNo");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<bool>("inserting");

        QTest::newRow("first") << 3 << int(nbFirst) << 1 << 4 << false;
        QTest::newRow("prior") << 3 << int(nbPrior) << 2 << 4 << false;
        QTest::newRow("next") << 2 << int(nbNext) << 3 << 4 << false;
        QTest::newRow("last") << 1 << int(nbLast) << 4 << 4 << false;
        QTest::newRow("insert") << 2 << int(nbInsert) << 2 << 5 << true;
    }

    void buttonsAct()
    {
        QFETCH(int, startRecNo);
        QFETCH(int, button);
        QFETCH(int, recNo);
        QFETCH(int, rowCount);
        QFETCH(bool, inserting);

        GridWindow w(Rows(4));
        w.data()->setRecNo(startRecNo);
        Click(w.navigator, TNavigateBtn(button));
        QCOMPARE(w.data()->RecNo(), recNo);
        QCOMPARE(w.data()->RecordCount(), rowCount);
        QCOMPARE(w.data()->State(), inserting ? TDataSetState::dsInsert : TDataSetState::dsBrowse);
        QCOMPARE(w.currentCell().x(), recNo - 1);

        // Cancel drops what the row holds.
        w.data()->Edit();
        w.path->prefNo->setAsString(QStringLiteral("XX"));
        Click(w.navigator, nbCancel);
        QCOMPARE(w.data()->State(), TDataSetState::dsBrowse);
        QCOMPARE(w.data()->RecordCount(), 4);
        QCOMPARE(w.data()->ChangeCount(), 0);
        QVERIFY(w.path->prefNo->IsNull());
        QVERIFY(!w.navigator->Button(nbCancel)->isEnabled());
    }

    // Delete asks "Delete record?" with OK and Cancel, and deletes only on OK.
    void deleteAsks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("rowCount");
        QTest::newRow("OK") << "OK" << 2;
        QTest::newRow("Cancel") << "Cancel" << 3;
    }

    void deleteAsks()
    {
        QFETCH(QString, answer);
        QFETCH(int, rowCount);

        GridWindow w(Rows(3));
        w.data()->setRecNo(2);
        ModalBoxAnswerer answerer;
        answerer.SetAnswers({answer});
        Click(w.navigator, nbDelete);
        QCOMPARE(answerer.Boxes().size(), 1);
        QCOMPARE(answerer.Boxes().at(0).text, QStringLiteral("Delete record?"));
        QCOMPARE(answerer.Boxes().at(0).buttons, QStringList({"OK", "Cancel"}));
        QCOMPARE(w.data()->RecordCount(), rowCount);
        QCOMPARE(w.data()->ChangeCount(), 3 - rowCount);
        QCOMPARE(w.grid->model()->rowCount(), rowCount);
    }

    // Clicking a button leaves the focus where it was; the navigator is no
    // stop on the way from the grid to the next control.
    void neverTakesTheFocus()
    {
        GridWindow w(Rows(3));
        w.before->setFocus();
        Click(w.navigator, nbNext);
        QCOMPARE(w.data()->RecNo(), 2);
        QCOMPARE(Focused(), static_cast<QWidget *>(w.before));

        w.grid->setFocus();
        w.data()->Last();
        w.grid->setSelectedIndex(4);
        Press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(Focused(), static_cast<QWidget *>(w.after));
    }

    // A value typed in the grid goes into the row before the navigator moves
    // off it, and the row is posted.
    void editorWrittenBeforeMoving()
    {
        GridWindow w(Rows(3));
        w.grid->setSelectedIndex(2);
        Type("42");
        QVERIFY(w.grid->EditorMode());
        Click(w.navigator, nbNext);
        QVERIFY(!w.grid->EditorMode());
        QCOMPARE(w.data()->RecNo(), 2);
        QCOMPARE(w.data()->ChangeCount(), 1);
        QCOMPARE(VariantDebugText(w.data()->viewValue(0, w.path->porc->Index())), QStringLiteral("42.0000"));

        // Cancel drops the editor with the row's changes.
        Type("9");
        Click(w.navigator, nbCancel);
        QVERIFY(!w.grid->EditorMode());
        QCOMPARE(w.data()->State(), TDataSetState::dsBrowse);
        QCOMPARE(w.data()->ChangeCount(), 1);
    }

    // Every button that leaves the row or posts it has the open editor's text
    // written into the row first, as the dataset asks its controls to.
    void editorWrittenByEachMoveOrPost_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("recNo");     // the current row after the click
        QTest::addColumn<int>("editedRow"); // where the edited row then stands in the view
        QTest::newRow("first") << int(nbFirst) << 1 << 1;
        QTest::newRow("prior") << int(nbPrior) << 1 << 1;
        QTest::newRow("next") << int(nbNext) << 3 << 1;
        QTest::newRow("last") << int(nbLast) << 3 << 1;
        QTest::newRow("insert") << int(nbInsert) << 2 << 2;
        QTest::newRow("post") << int(nbPost) << 2 << 1;
    }

    void editorWrittenByEachMoveOrPost()
    {
        QFETCH(int, button);
        QFETCH(int, recNo);
        QFETCH(int, editedRow);
        GridWindow w(Rows(3));
        w.navigator->setVisibleButtons(kAllNavigateButtons);
        w.data()->Next();
        w.grid->setSelectedIndex(2);
        Type("42");
        QVERIFY(w.grid->EditorMode());
        Click(w.navigator, static_cast<TNavigateBtn>(button));
        QVERIFY(!w.grid->EditorMode());
        QCOMPARE(w.data()->RecNo(), recNo);
        QCOMPARE(w.data()->ChangeCount(), 1);
        QCOMPARE(VariantDebugText(w.data()->viewValue(editedRow, w.path->porc->Index())), QStringLiteral("42.0000"));
    }

    // A post refused by the dataset when the navigator moves: the hook's box
    // (or the exception box) once; the row is still being inserted.
    void refusedPost_data()
    {
        QTest::addColumn<bool>("hooked");
        QTest::newRow("hook answers abort") << true;
        QTest::newRow("no hook") << false;
    }

    void refusedPost()
    {
        QFETCH(bool, hooked);

        GridWindow w(Rows(3));
        if (hooked) {
            w.data()->OnPostError = [](TClientDataSet *, EDatabaseError &e, TDataAction &action) {
                ErrorBox(e.Message());
                action = daAbort;
            };
        }
        Click(w.navigator, nbInsert);
        QCOMPARE(w.data()->State(), TDataSetState::dsInsert);
        w.grid->setSelectedIndex(4);
        Type("NEW");

        ModalBoxAnswerer answerer;
        Click(w.navigator, nbLast);
        QCOMPARE(answerer.Boxes().size(), 1);
        QCOMPARE(App().ShownBoxes().size(), 1);
        QCOMPARE(App().ShownBoxes().at(0).kind, hooked ? BoxKind::Error : BoxKind::Exception);
        QCOMPARE(w.data()->State(), TDataSetState::dsInsert);
        QCOMPARE(w.data()->RecNo(), 1);
        QCOMPARE(w.path->prefNo->AsString(), QStringLiteral("NEW"));
        QCOMPARE(EnabledButtons(w.navigator), QStringLiteral("0011111"));

        Click(w.navigator, nbCancel);
        QCOMPARE(w.data()->State(), TDataSetState::dsBrowse);
        QCOMPARE(w.data()->RecordCount(), 3);
        QCOMPARE(answerer.Boxes().size(), 1);
    }
};

QUENLITH_TEST_MAIN(NavigatorTest)
#include "tst_db_navigator.moc"
