// The application object: exceptions that leave an event handler end in the
// default exception box (or nowhere, for the silent abort), and the program's
// message boxes and beeps.

#include "os/exceptions.h"
#include "support/ui/modal_box_answerer.h"
#include "support/ui/readable_box.h"
#include "support/ui/test_main.h"
#include "ui/application.h"
#include "ui/message_boxes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <stdexcept>

using namespace quenlith;
using quenlith::test::ModalBoxAnswerer;
using quenlith::test::UnreadableBox;

namespace {

// What a handler throws, by name, so that the cases can be listed as data.
void Throw(const QString &kind, const QString &message)
{
    if (kind == u"Exception")
        throw Exception(message);
    if (kind == u"EAbort")
        Abort();
    if (kind == u"runtime_error")
        throw std::runtime_error(message.toStdString());
    throw 42; // not an exception class at all
}

// A line edit whose key handler throws on F9, after counting the key.
class ThrowingEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> onF9;
    int f9Seen = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_F9) {
            ++f9Seen;
            onF9();
        }
        QLineEdit::keyPressEvent(event);
    }
};

TApplication &App()
{
    return *TApplication::Instance();
}

// A database path made of a server entry of 255 bytes, as long as an entry
// may be, whose folder name has nothing to break a line at.
QString LongPath()
{
    QString folder;
    while (folder.size() < 255 - 5)
        folder += QStringLiteral("EmpresaSucursal_Principal2017_");
    folder.truncate(255 - 5);
    return QStringLiteral("/srv/") + folder + QStringLiteral("/datos/0001/teravon.fdb");
}

} // namespace

class ExceptionBoxTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        App().ClearShownBoxes();
        App().ClearBeepCount();
    }

    void exceptionFromSlotIsShown_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");

        QTest::newRow("own exception, letter") << "Exception" << "Unable to complete network request to host"
                                               << true << "Unable to complete network request to host.";
        QTest::newRow("own exception, full stop") << "Exception" << "Tabla desconocida." << true
                                                  << "Tabla desconocida.";
        QTest::newRow("own exception, parenthesis") << "Exception" << "I/O error (open)" << true
                                                    << "I/O error (open)";
        QTest::newRow("own exception, empty") << "Exception" << "" << true << "";
        QTest::newRow("std exception uses what()") << "runtime_error" << "disk full" << true << "disk full.";
        QTest::newRow("silent abort") << "EAbort" << "" << false << "";
        QTest::newRow("not an exception class") << "int" << "" << true << "Unknown exception.";
    }

    // A click whose slot throws: the work done before the throw stays done,
    // the box is modal with the error icon, one OK and the title as caption,
    // and the window goes on working afterwards.
    void exceptionFromSlotIsShown()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(bool, shown);
        QFETCH(QString, text);

        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *button = new QPushButton(QStringLiteral("Run"));
        layout->addWidget(button);
        int ran = 0;
        connect(button, &QPushButton::clicked, [&] {
            ++ran;
            Throw(kind, message);
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        ModalBoxAnswerer answerer;
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(ran, 1);

        if (!shown) {
            QVERIFY(answerer.Boxes().isEmpty());
            QVERIFY(App().ShownBoxes().isEmpty());
        } else {
            QCOMPARE(answerer.Boxes().size(), 1);
            const auto &box = answerer.Boxes().first();
            QCOMPARE(box.caption, QStringLiteral("Quenlith"));
            QCOMPARE(box.text, text);
            QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
            QCOMPARE(box.icon, QMessageBox::Critical);
            QCOMPARE(App().ShownBoxes().size(), 1);
            QCOMPARE(App().ShownBoxes().first().kind, BoxKind::Exception);
            QCOMPARE(App().ShownBoxes().first().text, text);
        }
        QCOMPARE(App().BeepCount(), 0);

        // The loop went on: the window is still there and handles the next click.
        QVERIFY(window.isVisible());
        answerer.Clear();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(ran, 2);
        QCOMPARE(answerer.Boxes().size(), shown ? 1 : 0);
    }

    // An exception from a key handler ends that handler; the key does not
    // reach the rest of it, and later keys are handled as usual.
    void exceptionFromKeyHandlerIsShown()
    {
        QWidget window;
        auto *edit = new ThrowingEdit(&window);
        edit->onF9 = [] { throw Exception(QStringLiteral("Key failed")); };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        ModalBoxAnswerer answerer;
        QTest::keyClick(edit, Qt::Key_F9);
        QCOMPARE(edit->f9Seen, 1);
        QCOMPARE(answerer.Boxes().size(), 1);
        QCOMPARE(answerer.Boxes().first().text, QStringLiteral("Key failed."));

        QTest::keyClicks(edit, QStringLiteral("ok"));
        QCOMPARE(edit->text(), QStringLiteral("ok"));
        QCOMPARE(answerer.Boxes().size(), 1);

        edit->onF9 = [] { Abort(); };
        QTest::keyClick(edit, Qt::Key_F9);
        QCOMPARE(edit->f9Seen, 2);
        QCOMPARE(answerer.Boxes().size(), 1);
    }

    // Callers that catch at a boundary show the exception the same way.
    void handleExceptionShowsTheSameBox()
    {
        ModalBoxAnswerer answerer;
        App().HandleException(std::runtime_error("Creation failed"));
        App().HandleException(EAbort());
        App().HandleException(Exception(QStringLiteral("Sin servidores (vacío)")));
        QCOMPARE(answerer.Boxes().size(), 2);
        QCOMPARE(answerer.Boxes().at(0).text, QStringLiteral("Creation failed."));
        QCOMPARE(answerer.Boxes().at(0).caption, QStringLiteral("Quenlith"));
        QCOMPARE(answerer.Boxes().at(1).text, QStringLiteral("Sin servidores (vacío)"));
    }

    // The caption of plain boxes and of the exception box follows the title.
    void titleIsTheCaption()
    {
        ModalBoxAnswerer answerer;
        App().setTitle(QStringLiteral("Otro título"));
        ShowMessage(QStringLiteral("Hola"));
        App().HandleException(Exception(QStringLiteral("Falla")));
        App().setTitle(QStringLiteral("Quenlith"));
        QCOMPARE(answerer.Boxes().size(), 2);
        QCOMPARE(answerer.Boxes().at(0).caption, QStringLiteral("Otro título"));
        QCOMPARE(answerer.Boxes().at(1).caption, QStringLiteral("Otro título"));
    }

    void messageBoxes_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("result");

        const QStringList ok{QStringLiteral("OK")};
        const QStringList okCancel{QStringLiteral("OK"), QStringLiteral("Cancel")};
        QTest::newRow("plain") << 0 << "OK" << "Quenlith" << ok << int(QMessageBox::NoIcon)
                               << int(BoxKind::Plain) << true;
        QTest::newRow("error") << 1 << "OK" << "Error" << ok << int(QMessageBox::Critical)
                               << int(BoxKind::Error) << true;
        QTest::newRow("confirm, OK") << 2 << "OK" << "Confirm" << okCancel << int(QMessageBox::Question)
                                     << int(BoxKind::Confirm) << true;
        QTest::newRow("confirm, Cancel") << 2 << "Cancel" << "Confirm" << okCancel
                                         << int(QMessageBox::Question) << int(BoxKind::Confirm) << false;
    }

    // Each box shows its text as plain text (markup characters stay as they
    // are), with the literal button texts, and none of them beeps.
    void messageBoxes()
    {
        QFETCH(int, which);
        QFETCH(QString, answer);
        QFETCH(QString, caption);
        QFETCH(QStringList, buttons);
        QFETCH(int, icon);
        QFETCH(int, kind);
        QFETCH(bool, result);

        const QString text = QStringLiteral("Ya existe <b>el</b> registro & más");
        ModalBoxAnswerer answerer;
        answerer.SetAnswers({answer});
        bool returned = true;
        if (which == 0)
            ShowMessage(text);
        else if (which == 1)
            ErrorBox(text);
        else
            returned = ConfirmBox(text);

        QCOMPARE(returned, result);
        QCOMPARE(answerer.Boxes().size(), 1);
        const auto &box = answerer.Boxes().first();
        QCOMPARE(box.caption, caption);
        QCOMPARE(box.text, text);
        QCOMPARE(box.buttons, buttons);
        QCOMPARE(int(box.icon), icon);
        QCOMPARE(box.pressed, answer);
        QCOMPARE(App().ShownBoxes().size(), 1);
        QCOMPARE(int(App().ShownBoxes().first().kind), kind);
        QCOMPARE(App().ShownBoxes().first().caption, caption);
        QCOMPARE(App().BeepCount(), 0);
    }

    // A long message is shown whole: the box wraps it within two thirds of
    // the screen's width, long unbroken paths included, in each kind of box.
    void longTextShownWhole_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("text");
        const QString failedConnect = QStringLiteral("dbExpress Error: [0x0015]: Connection failed\r\nSQL Server "
                                                     "Error: I/O error during \"open\" operation for file \"") +
                                      LongPath() + QStringLiteral("\"\r\nError while trying to open file");
        QString words;
        while (words.size() < 600)
            words += QStringLiteral("No se pudo contabilizar las facturas del punto de venta. ");
        const QString unbroken(400, u'x');
        QTest::newRow("exception box, failed connect") << 0 << failedConnect;
        QTest::newRow("error box, failed connect") << 1 << failedConnect;
        QTest::newRow("plain box, many words") << 2 << words.trimmed();
        QTest::newRow("confirm box, one unbroken word") << 3 << unbroken;
        QTest::newRow("exception box, the path alone") << 0 << LongPath();
    }

    void longTextShownWhole()
    {
        QFETCH(int, which);
        QFETCH(QString, text);
        QString fault = QStringLiteral("no box was shown");
        QTimer look;
        look.setInterval(10);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            look.stop();
            fault = UnreadableBox(box, which == 0 ? text + u'.' : text);
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->buttons().first()->click();
        });
        look.start();
        if (which == 0)
            RunHandler([&] { throw Exception(text); });
        else if (which == 1)
            ErrorBox(text);
        else if (which == 2)
            ShowMessage(text);
        else
            ConfirmBox(text);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void markupIsNotInterpreted()
    {
        ModalBoxAnswerer answerer;
        bool plain = false;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                plain = box->textFormat() == Qt::PlainText;
        });
        ErrorBox(QStringLiteral("<i>x</i>"));
        QVERIFY(plain);
    }

    void beepIsCounted()
    {
        App().Beep();
        App().Beep();
        QCOMPARE(App().BeepCount(), 2);
        QVERIFY(App().ShownBoxes().isEmpty());
    }
};

QUENLITH_TEST_MAIN(ExceptionBoxTest)
#include "tst_exception_box.moc"
