// What a person sees on a real X display with a window manager: the status
// panel on the screen while the program waits for the database (connecting,
// posting), the window's frame centred on the screen, and typed text landing
// in the cell it was typed for. The program runs as its own binary where only
// its command line is needed, and as the window in this process where the
// test presses keys; pictures taken while this process is held by the posting
// come from a second process (ScreenWatch).

#include "window_fixture.h"

#include "os/regional_formats.h"
#include "sql_helpers.h"
#include "support/ui/readable_box.h"
#include "support/ui/test_main.h"
#include "support/ui/x_screen.h"
#include "ui/adv_panel.h"
#include "ui/grid/data_grid.h"
#include "ui/main_form.h"
#include "ui/panel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace quenlith;
using namespace quenlith::test;

namespace {

// Share of the pixels of a picture of the screen that may differ from the
// window's own drawing and still count as the same picture.
constexpr double kSamePicture = 0.01;

// The program's binary, started on the tests' display with the install
// directory of `install`; killed by its process id if it is still running
// when the object goes.
class Program {
public:
    Program(const InstallFixture &install, const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUENLITH_REGISTRY"), install.registryPath());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(QUENLITH_BINARY), arguments);
        process.waitForStarted(10000);
    }
    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
    bool running() const { return process.state() == QProcess::Running; }

    QProcess process;
};

// A server on 127.0.0.1 that lets clients connect and never answers them: the
// connections wait in its queue, unread.
class SilentServer {
public:
    SilentServer()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr *>(&address), size) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr *>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SilentServer(const SilentServer &) = delete;
    SilentServer &operator=(const SilentServer &) = delete;

    int Port() const { return port_; }
    // True once a client has connected, within the time given.
    bool WaitForClient(int milliseconds) const
    {
        pollfd waiting{fd_, POLLIN, 0};
        return ::poll(&waiting, 1, milliseconds) == 1;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Waits until the program's window is on the screen; its client area, or an
// empty rectangle when the program ended or took too long.
QRect ProgramWindow(const Program &program)
{
    QElapsedTimer clock;
    clock.start();
    while (program.running() && clock.elapsed() < 30000) {
        const QRect window = WindowOnScreen(QStringLiteral("Quenlith"));
        if (window.isValid())
            return window;
        QTest::qWait(50);
    }
    return {};
}

// The status panel showing a caption, as the window's own panel draws itself;
// and its place in the window.
struct PanelPicture {
    QImage image;
    QRect place;
};
PanelPicture StatusPanelShowing(const QString &caption)
{
    Tfquenlith window;
    window.Panel5->setCaption(caption);
    window.Panel5->setVisible(true);
    return {window.Panel5->grab().toImage(), window.Panel5->geometry()};
}

// Looks at the screen while the program runs until `rect` shows `expected`;
// the last picture taken goes to `seen`.
bool ScreenShowsWhileRunning(const Program &program, const QRect &rect, const QImage &expected, QImage &seen)
{
    QElapsedTimer clock;
    clock.start();
    while (program.running() && clock.elapsed() < 30000) {
        seen = ScreenPixels(rect);
        if (DifferingShare(seen, expected) <= kSamePicture)
            return program.running(); // still running: the picture was taken while it waited
        QTest::qWait(20);
    }
    return false;
}

QString SavedForLooking(const QImage &image, const char *name)
{
    const QString path = QDir::temp().filePath(QStringLiteral("quenlith-%1.png").arg(QLatin1String(name)));
    image.save(path);
    return path;
}

} // namespace

class TestOnScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InitRegionalFormats(); }

    // A server that accepts the connection and never answers: while the
    // program waits for it, the status panel with the connecting text is on
    // the screen at its place in the window.
    void statusPanelWhileConnecting()
    {
        QUENLITH_REQUIRE_DISPLAY();
        InstallFixture install;
        const PanelPicture panel = StatusPanelShowing(QStringLiteral("Conectando a la base de datos 0001 ..."));
        const SilentServer silent;
        QVERIFY(silent.Port() > 0);
        const QString server = QStringLiteral("127.0.0.1/%1:/srv").arg(silent.Port());
        Program program(install, {server, "SYSDBA", "clave", "0001"});
        QVERIFY2(silent.WaitForClient(30000), "the program did not try to connect");
        const QRect window = ProgramWindow(program);
        QVERIFY(window.isValid());
        QImage seen;
        QVERIFY2(ScreenShowsWhileRunning(program, panel.place.translated(window.topLeft()), panel.image, seen),
                 qPrintable("the panel's place shows " + SavedForLooking(seen, "connecting")));
    }

    // F2 with a posting procedure that takes seconds: while it runs, the
    // status panel with the posting text is on the screen; then the run ends
    // as always. The pictures are taken by another process, as this one is
    // held by the posting.
    void statusPanelWhilePosting()
    {
        QUENLITH_REQUIRE_DISPLAY();
        InstallFixture install;
        const QString path = install.addCompany(QStringLiteral("0001"), true);
        // The first ledger line of a posting waits four seconds.
        ExecSql(*OpenCompany(path), {"create trigger SLOW_POSTING for MOVIMIENTO_CONTABLE before insert as "
                                     "declare variable hasta timestamp; "
                                     "begin "
                                     "  if (rdb$get_context('USER_TRANSACTION', 'SLOW') is null) then begin "
                                     "    rdb$set_context('USER_TRANSACTION', 'SLOW', '1'); "
                                     "    hasta = dateadd(4 second to cast('NOW' as timestamp)); "
                                     "    while (cast('NOW' as timestamp) < hasta) do hasta = hasta; "
                                     "  end "
                                     "end"});
        const PanelPicture panel = StatusPanelShowing(QStringLiteral("Generando informe. espere un momento..."));
        Tfquenlith window;
        ShowMainForm(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ConnectWindow(window);
        // The connected window is on the screen, at its place: the panel's
        // place shows what the window draws there, the panel hidden.
        QRect panelOnScreen;
        const auto onScreen = [&] {
            panelOnScreen = QRect(window.mapToGlobal(panel.place.topLeft()), panel.place.size());
            return DifferingShare(ScreenPixels(panelOnScreen), window.grab(panel.place).toImage()) <= kSamePicture;
        };
        QTRY_VERIFY_WITH_TIMEOUT(onScreen(), 30000);

        ScreenWatch watch(panelOnScreen, 8000);
        QVERIFY(watch.Watching());
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QVERIFY2(clock.elapsed() >= 4000, "the posting did not wait");
        QVERIFY(!window.isVisible());
        QCOMPARE(QueryValue(*OpenCompany(path), "select count(*) from VENTA_CONTADO where VECO_CONTAB = 1"),
                 QStringLiteral("5"));
        const QList<QImage> pictures = watch.Pictures();
        QVERIFY(!pictures.isEmpty());
        const bool shown = std::any_of(pictures.begin(), pictures.end(), [&](const QImage &picture) {
            return DifferingShare(picture, panel.image) <= kSamePicture;
        });
        QVERIFY2(shown, qPrintable("the panel's place showed " + SavedForLooking(pictures.last(), "posting")));
    }

    // The window's frame, title bar included, is centred on the screen.
    void frameCentredOnTheScreen()
    {
        QUENLITH_REQUIRE_DISPLAY();
        InstallFixture install;
        Program program(install, {});
        QVERIFY(ProgramWindow(program).isValid());
        const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
        QRect frame;
        const auto centred = [&] {
            frame = NonBlackArea();
            return std::abs(frame.center().x() - centre.x()) <= 1 && std::abs(frame.center().y() - centre.y()) <= 1;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(centred(),
                                  qPrintable(QStringLiteral("the frame lies at %1,%2 %3x%4")
                                                 .arg(frame.x())
                                                 .arg(frame.y())
                                                 .arg(frame.width())
                                                 .arg(frame.height())),
                                  30000);
        QVERIFY(frame.height() > 255); // the frame, not the client area alone
    }

    // A panel opened for the first time shows the row its grid marks: once
    // the grid's scroll bars have settled, the current row (the last) lies
    // wholly inside the grid's viewport, not under its horizontal scroll
    // bar. 20 rules with F7; 10 VAT rates, seeded into 10 rows, with F5.
    void panelOpensWithItsCurrentRowInSight_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("F7, 20 rules") << int(Qt::Key_F7);
        QTest::newRow("F5, 10 VAT rates") << int(Qt::Key_F5);
    }
    void panelOpensWithItsCurrentRowInSight()
    {
        QFETCH(int, key);
        QUENLITH_REQUIRE_DISPLAY();
        InstallFixture install;
        const QString path = install.addCompany(QStringLiteral("0001"), false);
        QStringList rows;
        for (int i = 1; i <= 20; ++i)
            rows << QStringLiteral(
                        "insert into AJUSTE_CIERRE_AUTO values (0, '2027-01-01', '2027-12-31', %1, 0.5, null)")
                        .arg(i);
        for (int i = 1; i <= 10; ++i)
            rows << QStringLiteral("insert into TARIFA_IVA (TAIV_CODIGO, TAIV_PORC) values ('T%1', %1)").arg(i);
        ExecSql(*OpenCompany(path), rows);

        Tfquenlith window;
        ShowMainForm(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ConnectWindow(window);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        const bool rules = key == Qt::Key_F7;
        TDBGridEh *grid = rules ? window.DBGridEh1 : window.DBGridEh2;
        QVERIFY((rules ? window.AdvPanel2 : window.AdvPanel1)->isVisible());
        const int last = rules ? 19 : 9;
        QCOMPARE(grid->currentIndex().row(), last);
        // The five columns are wider than the grid: both scroll bars show.
        QTRY_VERIFY_WITH_TIMEOUT(grid->horizontalScrollBar()->isVisible() && grid->verticalScrollBar()->isVisible(),
                                 30000);
        QRect row;
        const auto inSight = [&] {
            row = grid->visualRect(grid->currentIndex());
            return grid->viewport()->isVisible() && grid->viewport()->rect().contains(row);
        };
        QTRY_VERIFY2_WITH_TIMEOUT(
            inSight(),
            qPrintable(QStringLiteral("the current row lies at %1,%2 %3x%4 in a viewport of %5x%6")
                           .arg(row.x())
                           .arg(row.y())
                           .arg(row.width())
                           .arg(row.height())
                           .arg(grid->viewport()->width())
                           .arg(grid->viewport()->height())),
            30000);
        QCOMPARE(grid->currentIndex().row(), last);
        window.close();
    }

    // A failed connect to a server entry of 255 bytes, as long as an entry
    // may be, whose folder name has no place to break a line: the error box
    // is at most two thirds of the screen wide and shows its whole text, the
    // path included, wrapped inside it.
    void longErrorShownWhole()
    {
        QUENLITH_REQUIRE_DISPLAY();
        InstallFixture install;
        QByteArray entry = "/tmp/";
        while (entry.size() < 255)
            entry += "EmpresaSucursal_Principal2017_";
        entry.truncate(255);
        install.writeServerList(entry + "\r\n");
        Tfquenlith window;
        ShowMainForm(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QString text;
        QString fault = QStringLiteral("no box was shown");
        QTimer look;
        look.setInterval(10);
        QElapsedTimer shown;
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (!shown.isValid())
                shown.start();
            if (!box->isActiveWindow() && shown.elapsed() < 30000)
                return; // placed and activated by the window manager first
            look.stop();
            text = box->text();
            fault = UnreadableBox(box, text);
            if (!fault.isEmpty())
                SavedForLooking(ScreenPixels(box->frameGeometry()), "long-error");
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->buttons().first()->click();
        });
        look.start();
        ConnectWindow(window);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY2(text.contains(QString::fromLatin1(entry) + QStringLiteral("/datos/0001/teravon.fdb")),
                 qPrintable(text));
        window.close();
    }

    // A rule typed into the "Tarifas previstas" grid: each value shows on the
    // screen in the cell it was typed for, and is stored in its column.
    void typedValuesLandInTheirCells()
    {
        QUENLITH_REQUIRE_DISPLAY();
        InstallFixture install;
        const QString path = install.addCompany(QStringLiteral("0001"), true);
        Tfquenlith window;
        ShowMainForm(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ConnectWindow(window);
        const auto press = [](int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); };
        press(Qt::Key_F7);
        QVERIFY(window.AdvPanel2->isVisible());
        press(Qt::Key_Insert);
        TDBGridEh *grid = window.DBGridEh1;
        const int row = grid->currentIndex().row();
        const auto cellOnScreen = [grid, row](int column) {
            const QRect cell = grid->visualRect(grid->model()->index(row, column));
            return QRect(grid->viewport()->mapToGlobal(cell.topLeft()), cell.size());
        };
        const QStringList values{ShortDateText(QDate(2027, 3, 1)), ShortDateText(QDate(2027, 3, 31)), "7", "0.25", "QX"};
        // What the grid draws for a cell, as the screen shows it once it is up to date.
        const auto cellAsDrawn = [grid, row](int column) {
            return grid->viewport()->grab(grid->visualRect(grid->model()->index(row, column))).toImage();
        };
        for (int column = 0; column < values.size(); ++column) {
            // The screen shows the cell as it is before typing.
            QTRY_VERIFY_WITH_TIMEOUT(
                DifferingShare(ScreenPixels(cellOnScreen(column)), cellAsDrawn(column)) <= kSamePicture, 30000);
            const QImage before = ScreenPixels(cellOnScreen(column));
            for (const QChar c : values[column])
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QTRY_VERIFY2_WITH_TIMEOUT(DifferingShare(ScreenPixels(cellOnScreen(column)), before) > 0.02,
                                      qPrintable(QStringLiteral("nothing appeared in column %1").arg(column)), 30000);
            press(Qt::Key_Return);
        }
        press(Qt::Key_F7);
        QVERIFY(!window.AdvPanel2->isVisible());
        QCOMPARE(QueryRows(*OpenCompany(path), "select AJCI_FECINI, AJCI_FECFIN, AJCI_FACTOR, AJCI_PREFNO "
                                               "from AJUSTE_CIERRE_AUTO where AJCI_PORC = 7"),
                 QStringList{"2027-03-01|2027-03-31|0.2500|QX"});
        window.close();
    }
};

QUENLITH_X_TEST_MAIN(TestOnScreen)
#include "tst_on_screen.moc"
