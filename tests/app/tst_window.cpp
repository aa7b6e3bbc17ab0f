// The window on its own: what it shows at start, the server list it offers,
// moving on with Enter, connecting when the company field is left, and closing.

#include "window_fixture.h"

#include "sql_helpers.h"
#include "os/bytes_as_text.h"
#include "support/ui/test_main.h"
#include "ui/adv_panel.h"
#include "ui/application.h"
#include "ui/grid/data_grid.h"
#include "ui/grid/db_navigator.h"
#include "ui/panel.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace quenlith;
using namespace quenlith::test;

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        TApplication::Instance()->ClearShownBoxes();
        TApplication::Instance()->ClearBeepCount();
    }

    void startState()
    {
        InstallFixture install;
        auto w = OpenWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Quenlith"));
        QCOMPARE(w->size(), QSize(346, 255));
        QCOMPARE(w->Servidor->count(), 2);
        QCOMPARE(w->Servidor->currentText(), install.serverEntry());
        QCOMPARE(w->EFecIni->Date(), QDate(2003, 1, 20));
        QCOMPARE(w->EFecFin->Date(), QDate(2003, 1, 20));
        QVERIFY(!w->SpeedButton3->isEnabled());
        QVERIFY(w->SpeedButton2->isEnabled());
        QVERIFY(!w->Panel5->isVisible());
        QVERIFY(!w->AdvPanel1->isVisible());
        QVERIFY(!w->AdvPanel2->isVisible());
        QVERIFY(!w->ckniif->isChecked());
        QVERIFY(!w->Teravon->Connected());
        QCOMPARE(w->TClave->echoMode(), QLineEdit::Password);
        QCOMPARE(w->Panel5->geometry(), QRect(8, 66, 337, 41));
        QCOMPARE(w->AdvPanel1->geometry(), QRect(8, 16, 305, 169));
        QCOMPARE(w->AdvPanel2->geometry(), QRect(32, 24, 305, 169));
        QCOMPARE(w->GroupBox1->geometry(), QRect(0, 57, 346, 105));
        QCOMPARE(w->Panel1->geometry(), QRect(0, 203, 346, 52));
        QCOMPARE(QApplication::focusWidget(), w->Servidor);
        QCOMPARE(w->DBNavigator1->VisibleButtons(),
                 TButtonSet(nbbFirst | nbbPrior | nbbNext | nbbLast | nbbInsert | nbbDelete | nbbCancel));
        QCOMPARE(w->DBNavigator2->VisibleButtons(), w->DBNavigator1->VisibleButtons());
        QCOMPARE(w->DBGridEh2->ColumnCount(), 5);
        QVERIFY(w->firstActivationPending() == false); // the first activation took the latch
        QVERIFY(TApplication::Instance()->ShownBoxes().isEmpty());

        // Made taller, only the date range takes the extra height.
        w->resize(346, 355);
        QCOMPARE(w->GroupBox2->height(), 141);
        QCOMPARE(w->Panel1->geometry(), QRect(0, 303, 346, 52));
        QCOMPARE(w->AdvPanel1->geometry(), QRect(8, 16, 305, 169));
    }

    // No edit box cuts the text it is given, however long.
    void longTexts()
    {
        InstallFixture install;
        auto w = OpenWindow();
        const QString text(65536, u'u');
        for (QLineEdit *field : {w->Tusua, w->TClave, w->Cia}) {
            field->setText(text);
            QCOMPARE(field->text().size(), text.size());
        }
    }

    // Tab runs through the fields in order and wraps; Enter does the same in
    // the six fields and reaches the control as nothing.
    void focusOrder_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void focusOrder()
    {
        QFETCH(int, key);
        InstallFixture install;
        auto w = OpenWindow();
        const QList<QWidget *> order{w->Servidor, w->Tusua, w->TClave, w->Cia, w->ckniif, w->EFecIni, w->EFecFin, w->Servidor};
        for (int i = 0; i + 1 < order.size(); ++i) {
            order[i]->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            if (key == Qt::Key_Return && order[i] == w->ckniif) {
                QCOMPARE(QApplication::focusWidget(), w->ckniif); // Enter in the check box does nothing
                continue;
            }
            QVERIFY2(QApplication::focusWidget() == order[i + 1],
                     qPrintable(QStringLiteral("from %1 to %2").arg(order[i]->objectName(),
                                                                    QApplication::focusWidget()->objectName())));
        }
        QCOMPARE(TApplication::Instance()->BeepCount(), 0);
        QVERIFY(w->Tusua->text().isEmpty());
    }

    void otherKeysReachTheFields()
    {
        InstallFixture install;
        auto w = OpenWindow();
        TypeInto(w->Tusua, QStringLiteral("ana maria"));
        TypeInto(w->Cia, QStringLiteral("0001"));
        QCOMPARE(w->Tusua->text(), QStringLiteral("ana maria"));
        QCOMPARE(w->Cia->text(), QStringLiteral("0001"));
    }

    // Leaving the company field with the three fields filled connects to the
    // company's database, sets today's dates and moves to the from-date;
    // with one of them empty it does nothing and the focus goes on.
    void leavingCiaConnects()
    {
        InstallFixture install;
        const QString path = install.addCompany();
        auto w = OpenWindow();
        TypeInto(w->Tusua, QStringLiteral("SYSDBA"));
        TypeInto(w->Cia, QStringLiteral("0001"));
        QTest::keyClick(w->Cia, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->ckniif);
        QVERIFY(!w->Teravon->Connected());
        QVERIFY(!w->Panel5->isVisible());

        TypeInto(w->TClave, QStringLiteral("clave"));
        w->Cia->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w->Cia, Qt::Key_Return);
        QVERIFY(w->Teravon->Connected());
        QCOMPARE(QApplication::focusWidget(), w->EFecIni);
        QCOMPARE(w->EFecIni->Date(), QDate::currentDate());
        QCOMPARE(w->EFecFin->Date(), QDate::currentDate());
        QVERIFY(w->SpeedButton3->isEnabled());
        QVERIFY(!w->Panel5->isVisible());
        QCOMPARE(w->Teravon->Params.Values("Database"), path);
        QVERIFY(w->Teravon->Params.lines().contains("password=clave"));
        QVERIFY(!w->Teravon->Params.lines().contains("Password=")); // replaced in place
        QCOMPARE(QueryValue(*w->Teravon, "select count(*) from AJUSTE_CIERRE"), QStringLiteral("0"));

        // Leaving again reconnects and sets the dates back to today.
        w->EFecIni->setDate(QDate(2020, 5, 1));
        w->Cia->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(w->Tusua, Qt::LeftButton);
        QCOMPARE(w->EFecIni->Date(), QDate::currentDate());
        QCOMPARE(QApplication::focusWidget(), w->EFecIni);
        QVERIFY(TApplication::Instance()->ShownBoxes().isEmpty());
    }

    // A connection that fails ends in the default exception box; the status
    // panel keeps the connecting text and the run button stays as it was.
    void failedConnectShowsTheError()
    {
        InstallFixture install; // no company database made
        auto w = OpenWindow();
        ModalBoxAnswerer answerer;
        ConnectWindow(*w, QStringLiteral("0099"));
        QVERIFY(answerer.WaitForBoxes(1));
        const AnsweredBox box = answerer.Boxes().first();
        QCOMPARE(box.caption, QStringLiteral("Quenlith"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QVERIFY2(box.text.startsWith("dbExpress Error: [0x0015]: Connection failed\r\nSQL Server Error: "), qPrintable(box.text));
        QVERIFY(w->Panel5->isVisible());
        QCOMPARE(w->Panel5->Caption(), QStringLiteral("Conectando a la base de datos 0099 ..."));
        QVERIFY(!w->SpeedButton3->isEnabled());
        QVERIFY(!w->Teravon->Connected());
        QVERIFY(w->isVisible());
    }

    // A server entry reaches the database path with the bytes it has in the
    // file: a leading byte-order mark as three bytes, and a byte that is no
    // UTF-8, which Firebird itself then refuses (it takes a path on Linux as
    // UTF-8) instead of opening some other path.
    void serverEntryBytesReachThePath()
    {
        InstallFixture install;
        const QByteArray latin1 = QFile::encodeName(install.serverEntry()) + "/caf\xE9";
        install.writeServerList("\xEF\xBB\xBF" "srv\r\n" + latin1 + "\r\n");
        auto w = OpenWindow();
        QCOMPARE(w->Servidor->count(), 2);
        QCOMPARE(w->Servidor->itemText(0), QStringLiteral("\uFEFFsrv"));
        TypeInto(w->Tusua, QStringLiteral("SYSDBA"));
        TypeInto(w->TClave, QStringLiteral("clave"));
        TypeInto(w->Cia, QStringLiteral("0001"));
        for (const QByteArray &entry : {QByteArray("\xEF\xBB\xBF" "srv"), latin1}) {
            w->Servidor->setCurrentIndex(entry == latin1 ? 1 : 0);
            ModalBoxAnswerer answerer;
            w->activateWindow(); // back from the box of the entry before
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            w->Cia->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(w->Cia, Qt::Key_Tab);
            QVERIFY(answerer.WaitForBoxes(1));
            QCOMPARE(BytesOfText(w->Teravon->Params.Values("Database")), entry + "/datos/0001/teravon.fdb");
            if (entry == latin1) {
                const QString text = answerer.Boxes().first().text;
                QVERIFY2(text.contains("Cannot transliterate character between character sets"), qPrintable(text));
            }
        }
    }

    // Only a server refuses a login: its text reaches the box.
    void refusedLoginOnTheServer()
    {
        QUENLITH_REQUIRE_SERVER();
        InstallFixture install;
        install.writeServerList(QByteArray("localhost:") + install.serverEntry().toLocal8Bit() + "\n");
        auto w = OpenWindow();
        ModalBoxAnswerer answerer;
        TypeInto(w->Tusua, ServerUser());
        TypeInto(w->TClave, ServerPassword() + QStringLiteral("-wrong"));
        TypeInto(w->Cia, QStringLiteral("0001"));
        QTest::keyClick(w->Cia, Qt::Key_Tab);
        QVERIFY(answerer.WaitForBoxes(1));
        const QString text = answerer.Boxes().first().text;
        QVERIFY2(text.contains("Your user name and password are not defined"), qPrintable(text));
        QVERIFY(!text.contains(ServerPassword()));
        QVERIFY(w->Panel5->isVisible());
    }

    // The install directory's registry key and value, at start-up.
    void registryCases_data()
    {
        QTest::addColumn<QByteArray>("registry");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("servers");
        QTest::newRow("key missing") << QByteArray("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Otra]\r\n")
                                     << "No se encontró la Clave HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017\\Directorio" << 0;
        QTest::newRow("value missing") << QByteArray("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017]\r\n")
                                       << "" << 0;
        QTest::newRow("value of another type")
            << QByteArray("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017]\r\n\"Directorio\"=dword:00000001\r\n")
            << "Invalid data type for 'Directorio'" << 0; // a quote sorts before the full stop: none added
        QTest::newRow("no registry file") << QByteArray() << "No se encontró la Clave HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017\\Directorio" << 0;
    }
    void registryCases()
    {
        QFETCH(QByteArray, registry);
        QFETCH(QString, box);
        QFETCH(int, servers);
        InstallFixture install;
        if (registry.isEmpty())
            QFile::remove(install.registryPath());
        else
            install.writeRegistry(registry);
        ModalBoxAnswerer answerer;
        TApplication::Instance()->ClearShownBoxes();
        auto w = OpenWindow();
        if (box.isEmpty()) {
            // The window's creation has shown its boxes by the time it is made.
            QVERIFY(TApplication::Instance()->ShownBoxes().isEmpty());
            QVERIFY(answerer.Boxes().isEmpty());
        } else {
            QVERIFY(answerer.WaitForBoxes(1));
            QCOMPARE(answerer.Boxes().first().text, box);
        }
        QCOMPARE(w->Servidor->count(), servers);
        QCOMPARE(w->Servidor->currentText(), QString());
        QVERIFY(w->isVisible());
    }

    // An export cut short after a continuation line, where the value read so
    // far names the install directory's parent folder: the file is not read
    // in part, so the key's box is shown rather than that folder's server list.
    void cutExportShowsTheKeyBox()
    {
        InstallFixture install;
        const QString parent = QFileInfo(install.installDir()).path() + u'/';
        {
            QFile list(parent + QStringLiteral("SERVIDORES.cfg"));
            QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
            list.write(install.serverEntry().toUtf8() + "\r\n");
        }
        QByteArray reg = "Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017]\r\n\"Directorio\"=hex(2):";
        QStringList bytes;
        for (const QChar c : parent)
            bytes << QString::asprintf("%02x,%02x", c.unicode() & 0xff, c.unicode() >> 8);
        reg += bytes.join(u',').toLatin1() + ",\\\r\n";
        install.writeRegistry(reg);

        ModalBoxAnswerer answerer;
        auto w = OpenWindow();
        QVERIFY(answerer.WaitForBoxes(1));
        QCOMPARE(
            answerer.Boxes().first().text,
            QStringLiteral("No se encontró la Clave HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017\\Directorio"));
        QCOMPARE(w->Servidor->count(), 0);
    }

    void closingEndsTheWindow()
    {
        InstallFixture install;
        auto w = OpenWindow();
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton); // disabled: nothing
        QVERIFY(w->isVisible());
        QTest::mouseClick(w->SpeedButton2, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    }
};

QUENLITH_TEST_MAIN(TestWindow)
#include "tst_window.moc"
