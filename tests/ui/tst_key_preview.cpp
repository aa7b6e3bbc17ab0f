// The window's key preview: each key press of any control of the window,
// once, before the control, never eaten.

#include "support/ui/modal_box_answerer.h"
#include "support/ui/test_main.h"
#include "os/exceptions.h"
#include "ui/application.h"
#include "ui/key_preview.h"
#include "ui/virtual_keys.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace quenlith;

namespace {

struct Entry {
    QString who; // "preview" or the object name of the control
    int code;    // virtual-key code for the preview, Qt key for a control
    Qt::KeyboardModifiers modifiers;
};
using Log = QList<Entry>;

// A line edit that notes each key press it receives.
class NotingEdit : public QLineEdit {
public:
    NotingEdit(Log &log, const QString &name, QWidget *parent) : QLineEdit(parent), log_(log)
    {
        setObjectName(name);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        log_.append({objectName(), event->key(), event->modifiers()});
        QLineEdit::keyPressEvent(event);
    }

private:
    Log &log_;
};

// A window with a group box holding two edits, and a grid; its key preview
// notes into the log.
struct Form {
    Log log;
    QWidget window;
    NotingEdit *edit;
    NotingEdit *second;
    QTableWidget *grid;
    KeyPreview *preview;

    Form()
    {
        window.resize(400, 300);
        auto *layout = new QVBoxLayout(&window);
        auto *group = new QGroupBox(QStringLiteral("Origen:"));
        auto *inner = new QVBoxLayout(group);
        edit = new NotingEdit(log, QStringLiteral("edit"), group);
        second = new NotingEdit(log, QStringLiteral("second"), group);
        inner->addWidget(edit);
        inner->addWidget(second);
        layout->addWidget(group);
        grid = new QTableWidget(2, 2);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                grid->setItem(r, c, new QTableWidgetItem(QString::number(r * 2 + c)));
        layout->addWidget(grid);

        preview = new KeyPreview(&window);
        preview->OnKeyDown = [this](int key, Qt::KeyboardModifiers shift) {
            log.append({QStringLiteral("preview"), key, shift});
        };
        window.show();
        window.activateWindow();
    }

    QList<Entry> Previews() const
    {
        QList<Entry> previews;
        for (const Entry &e : log)
            if (e.who == u"preview")
                previews.append(e);
        return previews;
    }
};

} // namespace

class KeyPreviewTest : public QObject {
    Q_OBJECT

private slots:
    void nestedControlsOnceBeforeTheControl_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("throughWindow");

        const int none = int(Qt::NoModifier);
        for (const bool window : {true, false}) {
            const char *route = window ? "from the platform" : "sent to the control";
            QTest::addRow("F2, %s", route) << int(Qt::Key_F2) << none << 113 << window;
            QTest::addRow("F5, %s", route) << int(Qt::Key_F5) << none << 116 << window;
            QTest::addRow("F7, %s", route) << int(Qt::Key_F7) << none << 118 << window;
            QTest::addRow("Esc, %s", route) << int(Qt::Key_Escape) << none << 27 << window;
            QTest::addRow("Enter, %s", route) << int(Qt::Key_Return) << none << 13 << window;
            QTest::addRow("letter, %s", route) << int(Qt::Key_Q) << none << 81 << window;
            QTest::addRow("digit, %s", route) << int(Qt::Key_7) << none << 55 << window;
            QTest::addRow("Shift+F5, %s", route) << int(Qt::Key_F5) << int(Qt::ShiftModifier) << 116 << window;
            QTest::addRow("Ctrl+Alt+F2, %s", route)
                << int(Qt::Key_F2) << int(Qt::ControlModifier | Qt::AltModifier) << 113 << window;
        }
    }

    // The edit lies two levels down. Keys that the edit does not take (F2,
    // Esc) climb to its parents and the window, and are still previewed once.
    void nestedControlsOnceBeforeTheControl()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        QFETCH(bool, throughWindow);

        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.edit->setFocus();
        form.log.clear();

        const auto mods = Qt::KeyboardModifiers(modifiers);
        if (throughWindow)
            QTest::keyClick(form.window.windowHandle(), Qt::Key(key), mods);
        else
            QTest::keyClick(form.edit, Qt::Key(key), mods);

        // Modifier keys pressed with it are previewed on their own; the key
        // itself once, with the modifiers, and before the edit saw it.
        qsizetype previewAt = -1;
        int previews = 0;
        for (qsizetype i = 0; i < form.log.size(); ++i) {
            const Entry &e = form.log.at(i);
            if (e.who == u"preview" && e.code == code) {
                ++previews;
                previewAt = i;
                QCOMPARE(e.modifiers, mods);
            }
        }
        QCOMPARE(previews, 1);
        qsizetype editAt = -1;
        for (qsizetype i = 0; i < form.log.size(); ++i)
            if (form.log.at(i).who == u"edit" && form.log.at(i).code == key)
                editAt = i;
        QVERIFY2(editAt > previewAt, "the edit receives the key after the preview");
    }

    // The preview eats nothing: what is typed arrives.
    void keysAreNotEaten()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.edit->setFocus();
        form.log.clear();
        for (const char c : {'a', 'b', '1'})
            QTest::keyClick(form.window.windowHandle(), c);
        QCOMPARE(form.edit->text(), QStringLiteral("ab1"));
        QCOMPARE(form.Previews().size(), 3);
        QCOMPARE(form.Previews().at(0).code, 65);
        QCOMPARE(form.Previews().at(1).code, 66);
        QCOMPARE(form.Previews().at(2).code, 49);

        // Tab still moves on, after being previewed.
        QTest::keyClick(form.window.windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.second);
        QCOMPARE(form.Previews().last().code, 9);
    }

    // The grid's cell editor is made after the preview: F2 opens it, keys
    // typed into it and the Esc that closes it are previewed once each, Esc
    // before the editor's own handling.
    void cellEditorMadeLater()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.grid->setFocus();
        form.grid->setCurrentCell(0, 1);
        form.log.clear();

        QTest::keyClick(form.window.windowHandle(), Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QVERIFY(form.grid->isAncestorOf(editor));

        QTest::keyClick(form.window.windowHandle(), Qt::Key_End);
        QTest::keyClick(form.window.windowHandle(), Qt::Key_X);
        QCOMPARE(editor->text(), QStringLiteral("1x"));

        bool editorOpenAtEsc = false;
        form.preview->OnKeyDown = [&](int key, Qt::KeyboardModifiers shift) {
            if (key == 27)
                editorOpenAtEsc = QApplication::focusWidget() == editor;
            form.log.append({QStringLiteral("preview"), key, shift});
        };
        QTest::keyClick(form.window.windowHandle(), Qt::Key_Escape);
        QVERIFY(editorOpenAtEsc);
        QCOMPARE(QApplication::focusWidget(), form.grid);
        QCOMPARE(form.grid->item(0, 1)->text(), QStringLiteral("1"));

        QList<int> codes;
        for (const Entry &e : form.Previews())
            codes.append(e.code);
        QCOMPARE(codes, (QList<int>{113, 35, 88, 27}));
    }

    // A letter typed on the grid opens the editor, which the grid hands the
    // same key press: one preview.
    void keyHandedOnToAnEditor()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.grid->setFocus();
        form.grid->setCurrentCell(1, 0);
        form.log.clear();

        QTest::keyClick(form.window.windowHandle(), Qt::Key_Z, Qt::NoModifier);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("z"));
        QCOMPARE(form.Previews().size(), 1);
        QCOMPARE(form.Previews().first().code, 90);
    }

    // A held key: every repeated press is previewed.
    void autoRepeat()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.edit->setFocus();
        form.log.clear();
        for (int i = 0; i < 3; ++i)
            QTest::simulateEvent(form.window.windowHandle(), true, Qt::Key_F5, Qt::NoModifier, QString(), i > 0);
        QTest::simulateEvent(form.window.windowHandle(), false, Qt::Key_F5, Qt::NoModifier, QString(), false);
        QCOMPARE(form.Previews().size(), 3);

        // The same, sent straight to the control.
        form.log.clear();
        for (int i = 0; i < 3; ++i)
            QTest::simulateEvent(form.edit, true, Qt::Key_F7, Qt::NoModifier, QString(), i > 0);
        QTest::simulateEvent(form.edit, false, Qt::Key_F7, Qt::NoModifier, QString(), false);
        QCOMPARE(form.Previews().size(), 3);
    }

    // Keys of another window, or of a box that the handler opens, are not
    // the window's; the key that opened the box still reaches its control,
    // once previewed.
    void otherWindowsAreNotPreviewed()
    {
        Form form;
        QWidget other;
        auto *otherEdit = new QLineEdit(&other);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        otherEdit->setFocus();
        form.log.clear();
        QTest::keyClick(other.windowHandle(), Qt::Key_F5);
        QTest::keyClick(otherEdit, Qt::Key_F2);
        QVERIFY(form.Previews().isEmpty());

        form.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.edit->setFocus();
        form.preview->OnKeyDown = [&](int key, Qt::KeyboardModifiers shift) {
            form.log.append({QStringLiteral("preview"), key, shift});
            if (key == vk::F2) {
                QMessageBox box(QMessageBox::NoIcon, QStringLiteral("t"), QStringLiteral("x"));
                box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
                QTimer::singleShot(20, &box, [&box] { QTest::keyClick(&box, Qt::Key_Return); });
                box.exec();
            }
        };
        QTest::keyClick(form.window.windowHandle(), Qt::Key_F2);
        QCOMPARE(form.Previews().size(), 1);
        QCOMPARE(form.log.last().who, QStringLiteral("edit"));
        QCOMPARE(form.log.last().code, int(Qt::Key_F2));
    }

    // A handler that throws ends the key there: the box shows it, and the
    // control does not receive that key.
    void throwingHandler()
    {
        if (!TApplication::Instance())
            QSKIP("the default exception box belongs to the program's application object");
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.edit->setFocus();
        form.preview->OnKeyDown = [](int key, Qt::KeyboardModifiers) {
            if (key == vk::F7)
                throw Exception(QStringLiteral("F7 failed"));
        };
        form.log.clear();
        test::ModalBoxAnswerer answerer;
        QTest::keyClick(form.edit, Qt::Key_F7);
        QCOMPARE(answerer.Boxes().size(), 1);
        QCOMPARE(answerer.Boxes().first().text, QStringLiteral("F7 failed."));
        QVERIFY(form.log.isEmpty());
    }

    void virtualKeyCodes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        const int none = int(Qt::NoModifier);
        const int keypad = int(Qt::KeypadModifier);
        QTest::newRow("F1") << int(Qt::Key_F1) << none << 112;
        QTest::newRow("F2") << int(Qt::Key_F2) << none << 113;
        QTest::newRow("F5") << int(Qt::Key_F5) << none << 116;
        QTest::newRow("F7") << int(Qt::Key_F7) << none << 118;
        QTest::newRow("F12") << int(Qt::Key_F12) << none << 123;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << none << 27;
        QTest::newRow("Return") << int(Qt::Key_Return) << none << 13;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad << 13;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << none << 9;
        QTest::newRow("Backtab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 9;
        QTest::newRow("A") << int(Qt::Key_A) << none << 65;
        QTest::newRow("Z") << int(Qt::Key_Z) << none << 90;
        QTest::newRow("0") << int(Qt::Key_0) << none << 48;
        QTest::newRow("keypad 0") << int(Qt::Key_0) << keypad << 96;
        QTest::newRow("keypad +") << int(Qt::Key_Plus) << keypad << 107;
        QTest::newRow("shifted 1") << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << 49;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << none << 46;
        QTest::newRow("Down") << int(Qt::Key_Down) << none << 40;
        QTest::newRow("Space") << int(Qt::Key_Space) << none << 32;
        QTest::newRow("Shift") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << 16;
        QTest::newRow("comma") << int(Qt::Key_Comma) << none << 188;
        QTest::newRow("enye") << int(Qt::Key_Ntilde) << none << 192;
        QTest::newRow("no code") << int(Qt::Key_MediaPlay) << none << 0;
    }

    void virtualKeyCodes()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        QCOMPARE(VirtualKeyCode(key, Qt::KeyboardModifiers(modifiers)), code);
    }
};

#ifdef QUENLITH_PLAIN_QAPPLICATION
// The same cases under a plain QApplication, where the preview tells one key
// press from the next by the key's own data.
QTEST_MAIN(KeyPreviewTest)
#else
QUENLITH_TEST_MAIN(KeyPreviewTest)
#endif
#include "tst_key_preview.moc"
