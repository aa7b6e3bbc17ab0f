// F5 in the window over an AJUSTE_CIERRE of ROWS rows (100,000 unless
// --rows N): the adjustment seeding, which reads the whole table through the
// client dataset's filter, deletes the start date's rows in the cache, reads
// the VAT rates and makes a row per rate. The raw side does the same database
// work: on its own attachment, a fetch of every row of AJUSTE_CIERRE and of
// SELECT DISTINCT TAIV_PORC FROM TARIFA_IVA, decoding each column. Each run of
// each side starts attached (a window connected, a raw attachment made), one
// untimed run of each warms the engine first, and the runs of the two sides
// alternate; the best (the fastest fifth, raw_firebird.h) of the same number
// of runs is compared.
// Prints the time ratio (F5 / raw) last, as ratio=N.NN.

#include "raw_firebird.h"
#include "window_fixture.h"

#include "sql_helpers.h"
#include "ui/application.h"

#include <QTest>
#include <cstdio>

using namespace quenlith;
using namespace quenlith::test;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    app.setTitle(QStringLiteral("Quenlith"));
    const int rows = bench::IntOption(app.arguments(), QStringLiteral("--rows"), 100000);
    constexpr int kRuns = 15;

    InstallFixture install;
    const QString path = install.addCompany(QStringLiteral("0001"), true);
    OpenCompany(path)->ExecuteDirect(
        QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                       "insert into AJUSTE_CIERRE values (0, dateadd(-mod(:i, 365) day to current_date), current_date, "
                       "mod(:i, 50), 0.8, null); i = i + 1; end end")
            .arg(rows));

    const auto rawRun = [&] {
        long count = 0, rates = 0;
        return bench::RawFetchAll(path, QStringLiteral("select * from AJUSTE_CIERRE"), &count) +
               bench::RawFetchAll(path, QStringLiteral("SELECT DISTINCT TAIV_PORC FROM TARIFA_IVA"), &rates);
    };
    int shown = 0;
    const auto f5Run = [&] {
        std::unique_ptr<Tfquenlith> window = OpenWindow();
        ConnectWindow(*window);
        const double seconds = bench::Timed([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5); });
        shown = window->CAjuste->RecordCount();
        return seconds; // closing the window drops the seeding
    };

    const auto [raw, ours] = bench::Alternate(kRuns, rawRun, f5Run);
    const double bestRaw = bench::Best(raw);
    const double bestOurs = bench::Best(ours);
    std::printf("%d rows: raw fetch best %.3f s (median %.3f); F5 seeding best %.3f s (median %.3f), %d rows shown; "
                "%d warm runs each\n",
                rows, bestRaw, bench::Median(raw), bestOurs, bench::Median(ours), shown, kRuns);
    std::printf("seconds per row: raw %.3g, F5 %.3g\n", bestRaw / rows, bestOurs / rows);
    std::printf("ours_seconds=%.6f\n", bestOurs);
    std::printf("ratio=%.2f\n", bestOurs / bestRaw);
    return 0;
}
