// The "Tarifas" panel over 100,000 rows of AJUSTE_CIERRE: the window's start
// time, an F5 seeding and its save, and the peak memory with the table open,
// next to a raw fetch of the same table in the same run.

#include "raw_firebird.h"
#include "window_fixture.h"

#include "sql_helpers.h"
#include "ui/application.h"

#include <QTest>
#include <cstdio>
#include <sys/resource.h>

using namespace quenlith;
using namespace quenlith::test;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    app.setTitle(QStringLiteral("Quenlith"));

    InstallFixture install;
    const QString path = install.addCompany(QStringLiteral("0001"), true);
    openCompany(path)->ExecuteDirect(
        "execute block as declare i integer = 1; begin while (i <= 100000) do begin "
        "insert into AJUSTE_CIERRE values (0, dateadd(-mod(:i, 365) day to current_date), current_date, mod(:i, 50), 0.8, null); "
        "i = i + 1; end end");

    long rows = 0;
    const double raw = bench::bestOf(3, [&] { return bench::rawFetchAll(path, QStringLiteral("select * from AJUSTE_CIERRE"), &rows); });

    std::unique_ptr<Tfquenlith> window;
    const double start = bench::timed([&] { window = openWindow(); });
    connectWindow(*window);
    const double seeding = bench::timed([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5); });
    const int shown = window->CAjuste->RecordCount();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double save = bench::timed([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5); });

    std::printf("raw fetch of %ld rows: %.3f s\n", rows, raw);
    std::printf("window start: %.3f s\n", start);
    std::printf("F5 seeding (reads the whole table, %d rows of the day shown): %.3f s (%.2fx the raw fetch)\n", shown, seeding,
                seeding / raw);
    std::printf("F5 save: %.3f s\n", save);
    std::printf("peak memory with the table open: %ld MiB\n", usage.ru_maxrss / 1024);
    return 0;
}
