// The data grid over the adjustment table: typing edits the row and moving
// posts it; Esc undoes a cell; the editor that fits each field (a text one
// counting characters as the database does); inserting,
// appending and deleting rows; a refused post; leaving the grid; moving
// between cells with Tab and Enter; titles, widths, resizing and moving
// columns; following the dataset's own changes.

#include "grid_window.h"
#include "sql_helpers.h"

#include "data/db_errors.h"
#include "os/regional_formats.h"
#include "support/ui/modal_box_answerer.h"
#include "support/ui/test_main.h"
#include "ui/adv_panel.h"
#include "ui/grid/cell_editors.h"
#include "ui/grid/grid_model.h"
#include "ui/key_preview.h"
#include "ui/message_boxes.h"
#include "ui/virtual_keys.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

using namespace quenlith;
using namespace quenlith::test;

namespace {

const QDate kDay(2026, 12, 14);
const QDate kEnd(2026, 12, 31);

enum Column { FecIni, FecFin, Porc, Factor, PrefNo };

QStringList ThreeRows()
{
    return {AdjustmentRow(1, kDay, kEnd, "0", "0.8"), AdjustmentRow(2, kDay, kEnd, "5", "0.8"),
            AdjustmentRow(3, kDay, kEnd, "16.5", "0.75", "FV")};
}

QString ValueText(const TField *field) { return VariantDebugText(field->Value()); }

// A character beyond the Basic Multilingual Plane: two units of a QString.
const QString kFace = QString::fromUcs4(U"\U0001F600");

// Drags with the left button held, as a user's mouse does.
void Drag(QWidget *widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    const int steps = 5;
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / steps;
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
}

TApplication &App() { return *TApplication::Instance(); }

} // namespace

class DataGridTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitRegionalFormats(); }
    void init() { App().ClearShownBoxes(); }

    // A value typed in a cell goes into the row once the editor closes, and
    // the row reaches the change cache when the cursor leaves it, whatever
    // moves it.
    void typingThenMovingPosts_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("leave");
        QTest::addColumn<int>("recNo");
        QTest::addColumn<QString>("stored");

        QTest::newRow("Down") << int(Porc) << "21" << "Down" << 3 << "21.0000";
        QTest::newRow("Up") << int(Porc) << "21" << "Up" << 1 << "21.0000";
        QTest::newRow("Page Down") << int(Porc) << "21" << "PageDown" << 3 << "21.0000";
        QTest::newRow("Page Up") << int(Porc) << "21" << "PageUp" << 1 << "21.0000";
        QTest::newRow("Ctrl+Home") << int(Porc) << "21" << "CtrlHome" << 1 << "21.0000";
        QTest::newRow("Ctrl+End") << int(Porc) << "21" << "CtrlEnd" << 3 << "21.0000";
        QTest::newRow("click on another row") << int(Porc) << "21" << "click" << 1 << "21.0000";
        QTest::newRow("click on a row's indicator") << int(Porc) << "21" << "indicator" << 3 << "21.0000";
        QTest::newRow("Tab past the last cell") << int(PrefNo) << "XY" << "Tab" << 3 << "XY";
        QTest::newRow("Enter past the last cell") << int(PrefNo) << "XY" << "Enter" << 3 << "XY";
        QTest::newRow("four characters beyond the plane, Tab")
            << int(PrefNo) << kFace.repeated(4) << "Tab" << 3 << kFace.repeated(4);
    }

    void typingThenMovingPosts()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, leave);
        QFETCH(int, recNo);
        QFETCH(QString, stored);

        GridWindow w(ThreeRows());
        w.data()->setRecNo(2);
        w.grid->setSelectedIndex(column);
        Type(typed);
        QVERIFY(w.grid->EditorMode());
        QCOMPARE(w.grid->InplaceEditor()->text(), typed);
        QCOMPARE(w.data()->State(), TDataSetState::dsEdit);
        QCOMPARE(w.data()->ChangeCount(), 0);

        if (leave == "Down")
            Press(Qt::Key_Down);
        else if (leave == "Up")
            Press(Qt::Key_Up);
        else if (leave == "PageDown")
            Press(Qt::Key_PageDown);
        else if (leave == "PageUp")
            Press(Qt::Key_PageUp);
        else if (leave == "CtrlHome")
            Press(Qt::Key_Home, Qt::ControlModifier);
        else if (leave == "CtrlEnd")
            Press(Qt::Key_End, Qt::ControlModifier);
        else if (leave == "click")
            w.clickCell(0, Factor);
        else if (leave == "indicator")
            QTest::mouseClick(w.grid->verticalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(5, w.grid->verticalHeader()->sectionViewportPosition(2) + 5));
        else if (leave == "Tab")
            Press(Qt::Key_Tab);
        else if (leave == "Enter")
            Press(Qt::Key_Return);

        QVERIFY(!w.grid->EditorMode());
        QCOMPARE(w.data()->State(), TDataSetState::dsBrowse);
        QCOMPARE(w.data()->RecNo(), recNo);
        QCOMPARE(w.data()->ChangeCount(), 1);
        QCOMPARE(w.currentCell().x(), recNo - 1);
        QCOMPARE(VariantDebugText(w.data()->viewValue(1, w.data()->Fields(column + 1)->Index())), stored);
        QVERIFY(App().ShownBoxes().isEmpty());

        // What the cache holds is what the table gets.
        w.data()->ApplyUpdates(0);
        const QString columnName = w.data()->Fields(column + 1)->FieldName;
        QCOMPARE(QueryValue(*w.connection, "select " + columnName + " from AJUSTE_CIERRE where AJCI_ID = 2"), stored);
    }

    // Esc in the editor undoes that cell only; a second Esc cancels the row's
    // other changes; an unchanged row leaves nothing in the cache.
    void escUndoesTheCell()
    {
        GridWindow w(ThreeRows());
        w.data()->setRecNo(2);
        w.grid->setSelectedIndex(Porc);
        Type("77");
        Press(Qt::Key_Escape);
        QVERIFY(!w.grid->EditorMode());
        QCOMPARE(ValueText(w.path->porc), QStringLiteral("5.0000"));
        QCOMPARE(w.data()->State(), TDataSetState::dsEdit);
        QVERIFY(!w.data()->Modified());
        Press(Qt::Key_Down);
        QCOMPARE(w.data()->ChangeCount(), 0);

        // Porc written with Enter, Factor typed and undone: Porc stays.
        Press(Qt::Key_Up);
        w.grid->setSelectedIndex(Porc);
        Type("77");
        Press(Qt::Key_Return);
        QCOMPARE(w.grid->SelectedIndex(), int(Factor));
        Type("9");
        Press(Qt::Key_Escape);
        QCOMPARE(ValueText(w.path->porc), QStringLiteral("77.0000"));
        QCOMPARE(ValueText(w.path->factor), QStringLiteral("0.8000"));
        QVERIFY(w.data()->Modified());

        // Esc without an editor cancels what the row holds.
        Press(Qt::Key_Escape);
        QCOMPARE(w.data()->State(), TDataSetState::dsBrowse);
        QCOMPARE(ValueText(w.path->porc), QStringLiteral("5.0000"));
        Press(Qt::Key_Down);
        QCOMPARE(w.data()->ChangeCount(), 0);
    }

    // Each field gets an editor that fits it: what it takes while typed and
    // what reaches the field.
    void editorsFitTheField_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");

        const QString date = ShortDateText(QDate(2027, 1, 5));
        QTest::newRow("date in the regional short form") << int(FecIni) << date << date << "2027-01-05";
        QTest::newRow("rate with a comma") << int(Porc) << "16,5" << "16,5" << "16.5000";
        QTest::newRow("rate with a point") << int(Porc) << "16.5" << "16.5" << "16.5000";
        QTest::newRow("rate stops at four decimals") << int(Porc) << "0.12345" << "0.1234" << "0.1234";
        QTest::newRow("rate refuses letters") << int(Porc) << "1x2" << "12" << "12.0000";
        QTest::newRow("factor below one") << int(Factor) << ",75" << ",75" << "0.7500";
        QTest::newRow("prefix cut at four") << int(PrefNo) << "ABCDEF" << "ABCD" << "ABCD";
        QTest::newRow("prefix of four") << int(PrefNo) << "Z9" << "Z9" << "Z9";
        // Four characters, whatever plane they lie in; never half of one.
        QTest::newRow("prefix beyond the plane cut at four")
            << int(PrefNo) << kFace.repeated(6) << kFace.repeated(4) << kFace.repeated(4);
        QTest::newRow("prefix mixing planes cut at four")
            << int(PrefNo) << "ab" + kFace + "c" + kFace << "ab" + kFace + "c"
            << "ab" + kFace + "c";
        QTest::newRow("prefix ending beyond the plane")
            << int(PrefNo) << "abc" + kFace << "abc" + kFace << "abc" + kFace;
    }

    void editorsFitTheField()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);

        GridWindow w(ThreeRows());
        w.data()->setRecNo(2);
        w.grid->setSelectedIndex(column);
        Type(typed);
        QLineEdit *editor = w.grid->InplaceEditor();
        QVERIFY(editor);
        QCOMPARE(editor->text(), shown);
        switch (column) {
        case FecIni:
            QVERIFY(qobject_cast<DateCellEditor *>(editor));
            break;
        case Porc:
        case Factor:
            QVERIFY(qobject_cast<const FixedPointValidator *>(editor->validator()));
            break;
        case PrefNo: {
            const auto *limit = qobject_cast<const CharacterLimitValidator *>(editor->validator());
            QVERIFY(limit);
            QCOMPARE(limit->limit(), 4);
            break;
        }
        }

        // Enter writes the cell and goes to the next one (from the last
        // column, to the next row, which posts this one).
        Press(Qt::Key_Return);
        QVERIFY(!w.grid->EditorMode());
        const int fieldIndex = w.data()->Fields(column + 1)->Index();
        const Variant value = w.data()->viewValue(1, fieldIndex);
        QCOMPARE(VariantDebugText(value), stored);
        if (stored == "16.5000") // ten-thousandths, no floating point on the way
            QCOMPARE(std::get<Fixed4>(value).units, std::int64_t(165000));
        if (column != PrefNo) {
            QCOMPARE(w.data()->State(), TDataSetState::dsEdit);
            QCOMPARE(w.data()->ChangeCount(), 0);
        }
        Press(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(w.data()->ChangeCount(), 1);
        QCOMPARE(VariantDebugText(w.data()->viewValue(1, fieldIndex)), stored);
    }

    // A text cell holding all the characters its column takes, some or all
    // beyond the Basic Multilingual Plane, opens whole: a character typed
    // into it is refused, a character deleted is the only one gone, and the
    // row posts the cell as it was left when another of its cells changes.
    void fullTextCellOpensWhole_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("stored");

        const QString mixed = "a" + kFace + "b" + kFace;
        for (const QString &held : {kFace.repeated(4), mixed}) {
            const char *what = held == mixed ? "mixed planes" : "all beyond the plane";
            QTest::addRow("%s, opened and left", what) << held << "" << held;
            QTest::addRow("%s, one more typed at the end", what) << held << "type at the end" << held;
            QTest::addRow("%s, one more typed at the start", what) << held << "type at the start" << held;
            QTest::addRow("%s, first one deleted", what)
                << held << "delete" << held.mid(held.at(0).isHighSurrogate() ? 2 : 1);
        }
    }

    void fullTextCellOpensWhole()
    {
        QFETCH(QString, held);
        QFETCH(QString, edit);
        QFETCH(QString, stored);

        GridWindow w({AdjustmentRow(1, kDay, kEnd, "0", "0.8"), AdjustmentRow(2, kDay, kEnd, "5", "0.8", held)});
        w.data()->setRecNo(2);
        QCOMPARE(w.path->prefNo->AsString(), held);
        w.grid->setSelectedIndex(PrefNo);
        Press(Qt::Key_F2);
        QVERIFY(w.grid->EditorMode());
        QLineEdit *editor = w.grid->InplaceEditor();
        QCOMPARE(editor->text(), held);
        if (edit.startsWith("type")) {
            Press(edit == "type at the end" ? Qt::Key_End : Qt::Key_Home);
            Type(kFace);
            QCOMPARE(editor->text(), held);
            Type("z");
            QCOMPARE(editor->text(), held);
        } else if (edit == "delete") {
            Press(Qt::Key_Home);
            Press(Qt::Key_Delete);
            QCOMPARE(editor->text(), stored);
        }

        // Another cell of the row changed, and the row left: it is posted.
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(w.grid->SelectedIndex(), int(Factor));
        Type(",5");
        Press(Qt::Key_Up);
        QCOMPARE(w.data()->State(), TDataSetState::dsBrowse);
        QCOMPARE(w.data()->ChangeCount(), 1);
        QVERIFY(App().ShownBoxes().isEmpty());
        w.data()->ApplyUpdates(0);
        QCOMPARE(QueryValue(*w.connection, "select AJCI_PREFNO from AJUSTE_CIERRE where AJCI_ID = 2"), stored);
        QCOMPARE(QueryValue(*w.connection, "select AJCI_FACTOR from AJUSTE_CIERRE where AJCI_ID = 2"),
                 QStringLiteral("0.5000"));
    }

    // Text pasted into a text cell is cut to the room left, at the end of
    // what was pasted, never within a character.
    void pasteIsCutToTheRoom_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");

        QTest::newRow("into an empty cell") << QString() << "ab" + kFace + "c" + kFace << "ab" + kFace + "c";
        QTest::newRow("before what the cell holds") << "x" << kFace.repeated(4) << kFace.repeated(3) + "x";
        QTest::newRow("into a full cell") << "ab" + kFace + "c" << kFace << "ab" + kFace + "c";
    }

    void pasteIsCutToTheRoom()
    {
        QFETCH(QString, held);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);

        GridWindow w({AdjustmentRow(1, kDay, kEnd, "0", "0.8", held.isEmpty() ? QString() : held)});
        w.grid->setSelectedIndex(PrefNo);
        Press(Qt::Key_F2);
        QVERIFY(w.grid->EditorMode());
        Press(Qt::Key_Home);
        QApplication::clipboard()->setText(pasted);
        Press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.grid->InplaceEditor()->text(), shown);
        Press(Qt::Key_Up); // writes the cell and posts the row
        QVERIFY(!w.grid->EditorMode());
        QCOMPARE(w.data()->State(), TDataSetState::dsBrowse);
        QCOMPARE(w.path->prefNo->AsString(), shown);
    }

    // A text that is no value of its field is refused when the editor
    // closes: one exception box, the editor stays open with the text, the
    // field keeps its value.
    void invalidTextIsRefused_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("message");

        QTest::newRow("date, Enter") << int(FecIni) << "99/99/99" << int(Qt::Key_Return)
                                     << "'99/99/99' is not a valid date.";
        QTest::newRow("date, Down") << int(FecIni) << "1/2/3/4" << int(Qt::Key_Down)
                                    << "'1/2/3/4' is not a valid date.";
        QTest::newRow("rate, Tab") << int(Porc) << "-" << int(Qt::Key_Tab)
                                   << "'-' is not a valid value for field 'Porc'";
    }

    void invalidTextIsRefused()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, message);

        GridWindow w(ThreeRows());
        w.data()->setRecNo(2);
        w.grid->setSelectedIndex(column);
        const QString before = ValueText(w.data()->Fields(column + 1));
        Type(typed);
        ModalBoxAnswerer answerer;
        Press(key);
        QCOMPARE(answerer.Boxes().size(), 1);
        QCOMPARE(answerer.Boxes().at(0).text, message);
        w.waitActive();
        QCOMPARE(Focused(), static_cast<QWidget *>(w.grid->InplaceEditor()));
        QVERIFY(w.grid->EditorMode());
        QCOMPARE(w.grid->InplaceEditor()->text(), typed);
        QCOMPARE(ValueText(w.data()->Fields(column + 1)), before);
        QCOMPARE(w.data()->RecNo(), 2);
        QCOMPARE(w.grid->SelectedIndex(), column);

        // The grid goes on: Esc undoes the cell and the row can be left.
        Press(Qt::Key_Escape);
        QVERIFY(!w.grid->EditorMode());
        Press(Qt::Key_Down);
        QCOMPARE(w.data()->RecNo(), 3);
        QCOMPARE(w.data()->ChangeCount(), 0);
    }

    // F2 and a double click open the editor on the value as it is; closing it
    // unchanged changes nothing. The date editor drops a calendar down.
    void editorWithoutTyping()
    {
        GridWindow w(ThreeRows());
        w.data()->setRecNo(2);
        Press(Qt::Key_F2);
        QVERIFY(w.grid->EditorMode());
        QCOMPARE(w.grid->InplaceEditor()->text(), ShortDateText(kDay));
        Press(Qt::Key_Return);
        QVERIFY(!w.data()->Modified());
        QCOMPARE(w.grid->SelectedIndex(), int(FecFin));

        w.doubleClickCell(1, FecFin);
        QVERIFY(w.grid->EditorMode());
        QCOMPARE(w.grid->InplaceEditor()->text(), ShortDateText(kEnd));

        // Alt+Down drops the calendar; a day picked with the keyboard is written.
        auto *dateEditor = qobject_cast<DateCellEditor *>(w.grid->InplaceEditor());
        QVERIFY(dateEditor);
        Press(Qt::Key_Down, Qt::AltModifier);
        QCalendarWidget *calendar = dateEditor->calendar();
        QVERIFY(calendar);
        QCOMPARE(calendar->selectedDate(), kEnd);
        QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Left);
        QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Return);
        QVERIFY(!dateEditor->calendar());
        QCOMPARE(dateEditor->text(), ShortDateText(kEnd.addDays(-1)));
        QCOMPARE(Focused(), static_cast<QWidget *>(dateEditor));
        Press(Qt::Key_Return);
        QCOMPARE(w.path->fecFin->AsDate(), kEnd.addDays(-1));
    }

    // Insert adds a row at the current place; Down on the last row appends
    // one; Down or Up on a new row that was left as it came drops it; a
    // changed new row is posted.
    void insertAndAppend()
    {
        GridWindow w(ThreeRows());
        w.giveNewRowsAnId();
        auto *model = qobject_cast<GridModel *>(w.grid->model());
        w.data()->setRecNo(2);
        Press(Qt::Key_Insert);
        QCOMPARE(w.data()->State(), TDataSetState::dsInsert);
        QCOMPARE(w.data()->RecordCount(), 4);
        QCOMPARE(w.data()->RecNo(), 2);
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(w.currentCell().x(), 1);
        QCOMPARE(model->displayText(1, Porc), QString());
        QCOMPARE(model->displayText(2, Porc), QStringLiteral("5"));
        QCOMPARE(model->headerData(1, Qt::Vertical, GridModel::IndicatorRole).toInt(), int(GridModel::InsertingRow));

        // AJCI_ID set by the dataset's AfterInsert counts as a change: the
        // row is posted when left.
        Press(Qt::Key_Up);
        QCOMPARE(w.data()->State(), TDataSetState::dsBrowse);
        QCOMPARE(w.data()->RecordCount(), 4);
        QCOMPARE(w.data()->ChangeCount(), 1);

        // Without the hook, a new row that was not typed in is dropped.
        w.data()->AfterInsert = nullptr;
        Press(Qt::Key_End, Qt::ControlModifier);
        const int rows = w.data()->RecordCount();
        Press(Qt::Key_Down);
        QCOMPARE(w.data()->State(), TDataSetState::dsInsert);
        QCOMPARE(w.data()->RecordCount(), rows + 1);
        QCOMPARE(w.data()->RecNo(), rows + 1);
        QCOMPARE(w.currentCell().x(), rows);
        Press(Qt::Key_Down);
        QCOMPARE(w.data()->State(), TDataSetState::dsBrowse);
        QCOMPARE(w.data()->RecordCount(), rows);
        QCOMPARE(w.data()->RecNo(), rows);
        QCOMPARE(model->rowCount(), rows);

        Press(Qt::Key_Down);
        Press(Qt::Key_Up);
        QCOMPARE(w.data()->State(), TDataSetState::dsBrowse);
        QCOMPARE(w.data()->RecordCount(), rows);
        QCOMPARE(w.data()->RecNo(), rows - 1);

        // A typed new row is posted by Down, which then appends the next one.
        w.giveNewRowsAnId();
        Press(Qt::Key_End, Qt::ControlModifier);
        Press(Qt::Key_Down);
        w.grid->setSelectedIndex(Porc);
        Type("19");
        Press(Qt::Key_Down);
        QCOMPARE(w.data()->RecordCount(), rows + 2);
        QCOMPARE(w.data()->State(), TDataSetState::dsInsert);
        QCOMPARE(model->displayText(rows, Porc), QStringLiteral("19"));
        QCOMPARE(w.data()->ChangeCount(), 2);
    }

    // Ctrl+Delete asks "Delete record?" and deletes only on OK.
    void ctrlDeleteAsks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("changes");
        QTest::newRow("OK") << "OK" << 2 << 1;
        QTest::newRow("Cancel") << "Cancel" << 3 << 0;
    }

    void ctrlDeleteAsks()
    {
        QFETCH(QString, answer);
        QFETCH(int, rows);
        QFETCH(int, changes);

        GridWindow w(ThreeRows());
        w.data()->setRecNo(2);
        ModalBoxAnswerer answerer;
        answerer.SetAnswers({answer});
        Press(Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(answerer.Boxes().size(), 1);
        QCOMPARE(answerer.Boxes().at(0).caption, QStringLiteral("Confirm"));
        QCOMPARE(answerer.Boxes().at(0).text, QStringLiteral("Delete record?"));
        QCOMPARE(answerer.Boxes().at(0).buttons, QStringList({"OK", "Cancel"}));
        QCOMPARE(w.data()->RecordCount(), rows);
        QCOMPARE(w.data()->ChangeCount(), changes);
        QCOMPARE(w.grid->model()->rowCount(), rows);
        QCOMPARE(w.currentCell().x(), w.data()->RecNo() - 1);
        w.waitActive();
        QCOMPARE(Focused(), static_cast<QWidget *>(w.grid));
    }

    // A post that the dataset refuses, however the row is left: the hook's
    // error box once (or the exception box once, without a hook), and the
    // row is still being inserted with what was typed; the grid goes on.
    void refusedPostKeepsTheRow_data()
    {
        QTest::addColumn<bool>("hooked");
        QTest::addColumn<QString>("leave");

        for (const bool hooked : {true, false}) {
            const char *how = hooked ? "hook answers abort" : "no hook";
            for (const char *leave : {"Down", "Up", "click", "Tab", "Insert"})
                QTest::addRow("%s, %s", how, leave) << hooked << QString::fromLatin1(leave);
        }
    }

    void refusedPostKeepsTheRow()
    {
        QFETCH(bool, hooked);
        QFETCH(QString, leave);

        GridWindow w(ThreeRows());
        if (hooked) {
            w.data()->OnPostError = [](TClientDataSet *, EDatabaseError &e, TDataAction &action) {
                ErrorBox(e.Message());
                action = daAbort;
            };
        }
        w.data()->setRecNo(2);
        Press(Qt::Key_Insert);
        w.grid->setSelectedIndex(leave == "Tab" ? PrefNo : Porc);
        Type("7");

        ModalBoxAnswerer answerer;
        if (leave == "Down")
            Press(Qt::Key_Down);
        else if (leave == "Up")
            Press(Qt::Key_Up);
        else if (leave == "click")
            w.clickCell(3, FecIni);
        else if (leave == "Tab")
            Press(Qt::Key_Tab);
        else if (leave == "Insert")
            Press(Qt::Key_Insert);

        QCOMPARE(answerer.Boxes().size(), 1);
        QCOMPARE(App().ShownBoxes().size(), 1);
        QCOMPARE(App().ShownBoxes().at(0).kind, hooked ? BoxKind::Error : BoxKind::Exception);
        QCOMPARE(answerer.Boxes().at(0).text, hooked ? QStringLiteral("Field 'AJCI_ID' must have a value")
                                                     : QStringLiteral("Field 'AJCI_ID' must have a value."));
        QCOMPARE(w.data()->State(), TDataSetState::dsInsert);
        QCOMPARE(w.data()->RecNo(), 2);
        QCOMPARE(w.data()->RecordCount(), 4);
        QCOMPARE(w.data()->ChangeCount(), 0);
        QVERIFY(!w.grid->EditorMode());
        QCOMPARE(w.currentCell().x(), 1);
        QCOMPARE(w.data()->Fields(w.grid->SelectedIndex() + 1)->AsString(), QStringLiteral("7"));
        w.waitActive();
        QCOMPARE(Focused(), static_cast<QWidget *>(w.grid));

        // Still usable: another cell takes a value, Esc cancels the row.
        w.grid->setSelectedIndex(Factor);
        Type("2");
        Press(Qt::Key_Escape);
        Press(Qt::Key_Escape);
        QCOMPARE(w.data()->State(), TDataSetState::dsBrowse);
        QCOMPARE(w.data()->RecordCount(), 3);
        QCOMPARE(w.currentCell().x(), w.data()->RecNo() - 1);
        QCOMPARE(answerer.Boxes().size(), 1);
    }

    // Leaving the grid for another control cancels a new row that was not
    // changed; a changed one keeps its values; a box taking the focus is no
    // leaving.
    void leavingCancelsAnUnchangedNewRow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("typeFirst");
        QTest::addColumn<bool>("cancelled");

        QTest::newRow("click on another control") << "click" << false << true;
        QTest::newRow("focus given by the program") << "program" << false << true;
        QTest::newRow("Ctrl+Tab") << "Ctrl+Tab" << false << true;
        QTest::newRow("a message box") << "box" << false << false;
        QTest::newRow("changed, click elsewhere") << "click" << true << false;
    }

    void leavingCancelsAnUnchangedNewRow()
    {
        QFETCH(QString, how);
        QFETCH(bool, typeFirst);
        QFETCH(bool, cancelled);

        GridWindow w(ThreeRows());
        Press(Qt::Key_End, Qt::ControlModifier);
        Press(Qt::Key_Down);
        QCOMPARE(w.data()->State(), TDataSetState::dsInsert);
        if (typeFirst) {
            w.grid->setSelectedIndex(PrefNo);
            Type("QQ");
        }
        ModalBoxAnswerer answerer;
        if (how == "click")
            QTest::mouseClick(w.after, Qt::LeftButton);
        else if (how == "program")
            w.before->setFocus();
        else if (how == "Ctrl+Tab")
            Press(Qt::Key_Tab, Qt::ControlModifier);
        else if (how == "box")
            ShowMessage(QStringLiteral("Aviso"));

        if (how == "box") {
            w.waitActive();
            QVERIFY(w.grid->hasFocus());
        } else {
            QVERIFY(!w.grid->hasFocus());
        }
        QCOMPARE(w.data()->State(), cancelled ? TDataSetState::dsBrowse : TDataSetState::dsInsert);
        QCOMPARE(w.data()->RecordCount(), cancelled ? 3 : 4);
        QCOMPARE(w.grid->model()->rowCount(), w.data()->RecordCount());
        QVERIFY(!w.grid->EditorMode());
        if (typeFirst)
            QCOMPARE(w.path->prefNo->AsString(), QStringLiteral("QQ"));
        QCOMPARE(w.data()->ChangeCount(), 0);
    }

    // Tab and Enter go to the next cell, Shift+Tab and Shift+Enter to the
    // previous one, wrapping between rows; past the last cell of the last row
    // a new row is appended, before the first cell of the first row the
    // focus stays: neither leaves the grid. Ctrl+Tab and Ctrl+Shift+Tab leave
    // it, from any cell and from the cell editor.
    void tabAndEnterMoveBetweenCells_data()
    {
        QTest::addColumn<QPoint>("start"); // (row, column)
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<QString>("focus");

        const int none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
        QTest::newRow("Tab") << QPoint(0, 0) << int(Qt::Key_Tab) << none << false << QPoint(0, 1) << "grid";
        QTest::newRow("Enter") << QPoint(0, 2) << int(Qt::Key_Return) << none << false << QPoint(0, 3) << "grid";
        QTest::newRow("keypad Enter") << QPoint(0, 2) << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false
                                      << QPoint(0, 3) << "grid";
        QTest::newRow("Tab wraps to the next row")
            << QPoint(0, 4) << int(Qt::Key_Tab) << none << false << QPoint(1, 0) << "grid";
        QTest::newRow("Enter wraps to the next row")
            << QPoint(1, 4) << int(Qt::Key_Return) << none << false << QPoint(2, 0) << "grid";
        QTest::newRow("Shift+Tab") << QPoint(1, 3) << int(Qt::Key_Backtab) << shift << false << QPoint(1, 2) << "grid";
        QTest::newRow("Shift+Tab wraps back")
            << QPoint(1, 0) << int(Qt::Key_Backtab) << shift << false << QPoint(0, 4) << "grid";
        QTest::newRow("Shift+Enter") << QPoint(2, 1) << int(Qt::Key_Return) << shift << false << QPoint(2, 0) << "grid";
        QTest::newRow("Tab after the last cell appends a row")
            << QPoint(2, 4) << int(Qt::Key_Tab) << none << false << QPoint(3, 0) << "grid";
        QTest::newRow("Enter after the last cell appends a row")
            << QPoint(2, 4) << int(Qt::Key_Return) << none << false << QPoint(3, 0) << "grid";
        QTest::newRow("Enter in the editor after the last cell")
            << QPoint(2, 4) << int(Qt::Key_Return) << none << true << QPoint(3, 0) << "grid";
        QTest::newRow("Shift+Tab before the first cell stays")
            << QPoint(0, 0) << int(Qt::Key_Backtab) << shift << false << QPoint(0, 0) << "grid";
        QTest::newRow("Shift+Enter before the first cell stays")
            << QPoint(0, 0) << int(Qt::Key_Return) << shift << false << QPoint(0, 0) << "grid";
        QTest::newRow("Ctrl+Tab leaves") << QPoint(1, 2) << int(Qt::Key_Tab) << ctrl << false << QPoint(1, 2)
                                         << "after";
        QTest::newRow("Ctrl+Shift+Tab leaves back")
            << QPoint(1, 2) << int(Qt::Key_Backtab) << (ctrl | shift) << false << QPoint(1, 2) << "before";
        QTest::newRow("Ctrl+Tab from the editor")
            << QPoint(2, 4) << int(Qt::Key_Tab) << ctrl << true << QPoint(2, 4) << "after";
    }

    void tabAndEnterMoveBetweenCells()
    {
        QFETCH(QPoint, start);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, editing);
        QFETCH(QPoint, end);
        QFETCH(QString, focus);

        GridWindow w(ThreeRows());
        w.data()->setRecNo(start.x() + 1);
        w.grid->setSelectedIndex(start.y());
        if (editing)
            Press(Qt::Key_F2);
        QCOMPARE(w.grid->EditorMode(), editing);
        Press(key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(w.currentCell(), end);
        QCOMPARE(w.data()->RecNo(), end.x() + 1);
        QCOMPARE(Focused()->objectName(), focus == "grid" ? QStringLiteral("DBGridEh2") : focus);
        QVERIFY(!w.grid->EditorMode());
        QCOMPARE(w.data()->ChangeCount(), 0);
        // A row appended past the end is a new row, as yet unchanged.
        const bool appended = end.x() == 3;
        if (appended)
            QCOMPARE(w.data()->State(), TDataSetState::dsInsert);
        QCOMPARE(w.data()->RecordCount(), appended ? 4 : 3);
        QCOMPARE(w.grid->model()->rowCount(), w.data()->RecordCount());
        QVERIFY(w.before->text().isEmpty());
        QVERIFY(w.after->text().isEmpty());
    }

    // Where the grid cannot add a row (a read-only dataset, editing off),
    // and on a new row left as it came, Tab and Enter past the last cell
    // stay there; typing then never reaches another control.
    void tabStaysWhereNoRowIsAdded_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("key");
        QTest::newRow("read-only dataset, Tab") << "read-only" << int(Qt::Key_Tab);
        QTest::newRow("read-only dataset, Enter") << "read-only" << int(Qt::Key_Return);
        QTest::newRow("editing off, Tab") << "no editing" << int(Qt::Key_Tab);
        QTest::newRow("a new row left as it came, Tab") << "new row" << int(Qt::Key_Tab);
        QTest::newRow("a new row left as it came, Enter") << "new row" << int(Qt::Key_Return);
    }

    void tabStaysWhereNoRowIsAdded()
    {
        QFETCH(QString, how);
        QFETCH(int, key);

        GridWindow w(ThreeRows());
        if (how == "read-only")
            w.data()->ReadOnly = true;
        else if (how == "no editing")
            w.grid->setOptions(w.grid->Options() & ~TGridOptions(dgEditing));
        w.data()->Last();
        if (how == "new row")
            Press(Qt::Key_Down);
        const int rows = w.data()->RecordCount();
        w.grid->setSelectedIndex(PrefNo);
        Press(key);
        Press(key);
        QCOMPARE(Focused()->objectName(), QStringLiteral("DBGridEh2"));
        QCOMPARE(w.data()->RecordCount(), rows);
        QCOMPARE(w.data()->RecNo(), rows);
        QCOMPARE(w.grid->SelectedIndex(), int(PrefNo));
        Type("Z");
        QVERIFY(w.before->text().isEmpty());
        QVERIFY(w.after->text().isEmpty());
    }

    // A grid shown for the first time in a captioned panel, as the program's
    // panels show theirs (the rows read and the last made current while the
    // panel is hidden, the panel then shown): once the panel has laid the
    // grid out and its scroll bars have come, the current row lies wholly
    // inside the viewport, not under the horizontal scroll bar.
    void currentRowInSightAtTheFirstShowing()
    {
        QStringList rows;
        for (int i = 1; i <= 20; ++i)
            rows << AdjustmentRow(i, kDay, kEnd, QString::number(i), "0.8");
        GridWindow w(rows, false);
        auto *panel = new TAdvPanel(&w.window);
        panel->hide();
        panel->setGeometry(8, 16, 305, 169);
        panel->SetClientControl(w.grid);
        panel->AddBottomControl(w.navigator, 18);
        w.data()->Open();
        panel->show();
        w.grid->setFocus();
        w.data()->Last();
        QTRY_VERIFY_WITH_TIMEOUT(w.grid->horizontalScrollBar()->isVisible() && w.grid->verticalScrollBar()->isVisible(),
                                 30000);
        QCOMPARE(w.grid->currentIndex().row(), 19);
        QTRY_VERIFY_WITH_TIMEOUT(w.grid->viewport()->rect().contains(w.grid->visualRect(w.grid->currentIndex())),
                                 30000);
    }

    // Tab in the editor writes the cell and goes on.
    void tabInTheEditorWrites()
    {
        GridWindow w(ThreeRows());
        w.grid->setSelectedIndex(Porc);
        Type("7");
        Press(Qt::Key_Tab);
        QCOMPARE(w.grid->SelectedIndex(), int(Factor));
        QCOMPARE(ValueText(w.path->porc), QStringLiteral("7.0000"));
        Type("2");
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(w.grid->SelectedIndex(), int(Porc));
        QCOMPARE(ValueText(w.path->factor), QStringLiteral("2.0000"));
        QCOMPARE(w.data()->RecNo(), 1);
    }

    // Titles are the fields' display labels (the field name without one),
    // at the widths given; the user resizes and moves columns by their
    // titles, and moving between cells follows the order shown.
    void columnsTitlesWidthsResizeAndMove()
    {
        GridWindow w(ThreeRows());
        const QStringList titles{"F.Desde", "F.Hasta", "Porc", "Factor", "Pref.N/A"};
        const QList<int> widths{75, 75, 40, 50, 40};
        QHeaderView *header = w.grid->horizontalHeader();
        QCOMPARE(w.grid->ColumnCount(), 5);
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(w.grid->ColumnTitle(c), titles.at(c));
            QCOMPARE(header->sectionSize(c), widths.at(c));
        }
        w.path->prefNo->DisplayLabel.clear();
        QCOMPARE(w.grid->ColumnTitle(PrefNo), QStringLiteral("AJCI_PREFNO"));

        // Resize: drag the right edge of "F.Desde" 20 pixels to the right.
        const int edge = header->sectionViewportPosition(FecIni) + header->sectionSize(FecIni) - 1;
        const int middle = header->height() / 2;
        Drag(header->viewport(), QPoint(edge, middle), QPoint(edge + 20, middle));
        QCOMPARE(header->sectionSize(FecIni), 95);

        // Move: drag "Factor" onto the place of "F.Desde".
        const int factorX = header->sectionViewportPosition(Factor) + header->sectionSize(Factor) / 2;
        Drag(header->viewport(), QPoint(factorX, middle), QPoint(header->sectionViewportPosition(FecIni) + 5, middle));
        QCOMPARE(header->visualIndex(Factor), 0);
        QCOMPARE(header->visualIndex(FecIni), 1);

        Press(Qt::Key_Home);
        QCOMPARE(w.grid->SelectedIndex(), int(Factor));
        Press(Qt::Key_Tab);
        QCOMPARE(w.grid->SelectedIndex(), int(FecIni));
        Press(Qt::Key_End);
        QCOMPARE(w.grid->SelectedIndex(), int(PrefNo));
        Press(Qt::Key_Left);
        QCOMPARE(w.grid->SelectedIndex(), int(Porc));
    }

    // The grid follows what the dataset does by itself: moves, changes of
    // values, deletions, closing and opening.
    void followsTheDataSet()
    {
        GridWindow w(ThreeRows());
        auto *model = qobject_cast<GridModel *>(w.grid->model());
        w.data()->Last();
        QCOMPARE(w.currentCell().x(), 2);
        QCOMPARE(model->headerData(2, Qt::Vertical, GridModel::IndicatorRole).toInt(), int(GridModel::CurrentRow));
        QCOMPARE(model->headerData(0, Qt::Vertical, GridModel::IndicatorRole).toInt(), int(GridModel::NoIndicator));

        w.data()->Edit();
        QCOMPARE(model->headerData(2, Qt::Vertical, GridModel::IndicatorRole).toInt(), int(GridModel::EditingRow));
        w.path->prefNo->setAsString(QStringLiteral("ZZ"));
        QCOMPARE(model->displayText(2, PrefNo), QStringLiteral("ZZ"));
        w.data()->Post();

        w.data()->First();
        w.data()->Delete();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->displayText(0, Porc), QStringLiteral("5"));
        QCOMPARE(w.currentCell().x(), 0);

        w.data()->Close();
        QCOMPARE(model->rowCount(), 0);
        QVERIFY(!w.grid->currentIndex().isValid());
        // Keys on a closed dataset do nothing.
        Type("1");
        Press(Qt::Key_Down);
        Press(Qt::Key_Insert);
        QVERIFY(!w.grid->EditorMode());
        QVERIFY(App().ShownBoxes().isEmpty());

        w.data()->Open();
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(w.currentCell(), QPoint(0, int(FecIni)));

        // An empty view: typing inserts the first row.
        GridWindow empty;
        QCOMPARE(empty.grid->model()->rowCount(), 0);
        Type("X");
        QCOMPARE(empty.data()->State(), TDataSetState::dsInsert);
        QCOMPARE(empty.grid->model()->rowCount(), 1);
        QVERIFY(empty.grid->EditorMode());
        QCOMPARE(empty.grid->InplaceEditor()->text(), QString()); // a date refuses a letter
    }

    // The window's key preview sees every key once, before the grid or its
    // editor acts on it, and the grid still acts on it afterwards.
    void keyPreviewSeesEveryKey()
    {
        GridWindow w(ThreeRows());
        KeyPreview preview(&w.window);
        QList<int> seen;
        QList<bool> editorOpenWhenSeen;
        preview.OnKeyDown = [&](int key, Qt::KeyboardModifiers) {
            seen.append(key);
            editorOpenWhenSeen.append(w.grid->EditorMode());
        };
        w.grid->setSelectedIndex(Porc);
        Type("5");
        Type("6");
        Press(Qt::Key_F5);
        Press(Qt::Key_Escape);
        Press(Qt::Key_F2);
        Press(Qt::Key_Tab);
        Press(Qt::Key_Down);
        QCOMPARE(seen, QList<int>({'5', '6', vk::F5, vk::Escape, vk::F2, vk::Tab, vk::Down}));
        QCOMPARE(editorOpenWhenSeen, QList<bool>({false, true, true, true, false, true, false}));
        QCOMPARE(w.grid->SelectedIndex(), int(Factor)); // Tab from the editor opened by F2
        QCOMPARE(w.data()->RecNo(), 2);
        QCOMPARE(w.data()->ChangeCount(), 0); // Esc undid "56"
    }

    // With AutoEdit off or without dgEditing, typing edits nothing.
    void editingNeedsAutoEditAndOption()
    {
        GridWindow w(ThreeRows());
        w.grid->setSelectedIndex(PrefNo);
        w.source->AutoEdit = false;
        Type("A");
        QVERIFY(!w.grid->EditorMode());
        QCOMPARE(w.data()->State(), TDataSetState::dsBrowse);

        w.data()->Edit(); // a row already being edited takes typing
        Type("A");
        QVERIFY(w.grid->EditorMode());
        Press(Qt::Key_Escape);
        Press(Qt::Key_Escape);

        w.source->AutoEdit = true;
        w.grid->setOptions(w.grid->Options() & ~TGridOptions(dgEditing));
        Type("A");
        Press(Qt::Key_F2);
        Press(Qt::Key_Insert);
        QVERIFY(!w.grid->EditorMode());
        QCOMPARE(w.data()->State(), TDataSetState::dsBrowse);
        QCOMPARE(w.data()->RecordCount(), 3);
    }
};

QUENLITH_TEST_MAIN(DataGridTest)
#include "tst_data_grid.moc"
