// A picture of the "Tarifas" panel: the grid with its five columns over a
// few adjustment rows, and the navigator below it, saved as a PNG for looking
// at (run under xvfb-run: grid_picture out.png [edit|insert|search]), with a
// copy three times larger beside it. Not a test.

#include "adjustment_path.h"
#include "grid_window.h"
#include "company_fixture.h"
#include "sql_helpers.h"
#include "os/regional_formats.h"
#include "ui/adv_panel.h"
#include "ui/application.h"
#include "ui/fonts.h"
#include "ui/grid/data_grid.h"
#include "ui/grid/db_navigator.h"

#include <QLineEdit>
#include <QPixmap>
#include <QTest>

using namespace quenlith;
using namespace quenlith::test;

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    InitRegionalFormats();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("grid.png");

    CompanyFixture company;
    auto connection = company.connect();
    ExecSql(*connection, {
                             "insert into AJUSTE_CIERRE values (1, '2026-12-14', '2026-12-31', 0, 0.8, null)",
                             "insert into AJUSTE_CIERRE values (2, '2026-12-14', '2026-12-31', 5, 0.8, null)",
                             "insert into AJUSTE_CIERRE values (3, '2026-12-14', '2026-12-31', 16.5, 0.75, 'FV')",
                             "insert into AJUSTE_CIERRE values (4, '2026-12-14', '2026-12-31', 19, 0.8, 'AB12')",
                         });
    AdjustmentPath path(*connection);
    TDataSource source;
    source.setDataSet(path.data);

    QWidget window;
    window.setFont(FontByName(QStringLiteral("MS Sans Serif"), 11));
    window.resize(330, 200);
    auto *panel = new TAdvPanel(&window);
    panel->setCaption(QStringLiteral("Tarifas"));
    panel->setGeometry(8, 16, 305, 169);
    auto *grid = new TDBGridEh;
    auto *navigator = new TDBNavigator;
    SetUpTarifas(grid, navigator, &source);
    panel->SetClientControl(grid);
    panel->AddBottomControl(navigator, 18);

    path.data->Open();
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        qWarning("the window did not become active");
    grid->setFocus();
    path.data->setRecNo(3);
    // What to show besides the rows: "edit" (a rate being typed), "insert"
    // (a new row), "search" (the incremental search bar).
    const QByteArray mode = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    if (mode == "edit") {
        grid->setSelectedIndex(2);
        QTest::keyClick(grid, Qt::Key_1);
    } else if (mode == "insert") {
        QTest::keyClick(grid, Qt::Key_Insert);
    } else if (mode == "search") {
        grid->setSelectedIndex(4);
        QTest::keyClick(grid, Qt::Key_I, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_A);
    }
    QTest::qWait(100);
    const QPixmap picture = window.grab();
    // A second picture three times larger, to look at single pixels.
    picture.save(out);
    picture.scaled(picture.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(QString(out).replace(QStringLiteral(".png"), QStringLiteral("-x3.png")));
    qInfo("grid %dx%d at %d,%d; navigator %dx%d at %d,%d", grid->width(), grid->height(), grid->x(), grid->y(),
          navigator->width(), navigator->height(), navigator->x(), navigator->y());
    return 0;
}
