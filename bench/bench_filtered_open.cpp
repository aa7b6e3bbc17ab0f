// Opening the adjustment table of ROWS rows (100,000 unless --rows N)
// filtered on one date, as F5 and the unattended run open it, against the
// same database work done raw: on its own attachment, a fetch of every row of
// AJUSTE_CIERRE decoding each column (the filter is the client dataset's, so
// the read sent to the database has no condition). Both sides start attached
// and warm; the best (the fastest fifth, raw_firebird.h) of the same number of
// alternating runs is compared.
// Prints the time ratio (filtered open / raw fetch) last, as ratio=N.NN.

#include "raw_firebird.h"

#include "adjustment_path.h"
#include "company_fixture.h"

#include <QCoreApplication>
#include <cstdio>

using namespace quenlith;
using namespace quenlith::test;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = bench::IntOption(app.arguments(), QStringLiteral("--rows"), 100000);
    constexpr int kRuns = 15;
    CompanyFixture company;
    {
        auto c = company.connect();
        c->ExecuteDirect(QStringLiteral("execute block as declare i integer = 1; begin "
                                        "while (i <= %1) do begin insert into AJUSTE_CIERRE values (:i, "
                                        "dateadd(mod(:i, 100) day to date '2026-09-01'), '2026-12-31', mod(:i, 50), 0.8, "
                                        "iif(mod(:i, 3) = 0, null, 'P' || mod(:i, 100))); i = i + 1; end end")
                             .arg(rows));
    }
    long count = 0;
    const auto rawRun = [&] {
        return bench::RawFetchAll(company.path(), QStringLiteral("select * from AJUSTE_CIERRE"), &count);
    };
    int shown = 0;
    const auto ourRun = [&] {
        auto c = company.connect();
        c->Open();
        AdjustmentPath path(*c);
        path.data->PacketRecords = 1000;
        path.data->setFilter(QStringLiteral("AJCI_FECINI = '2026-10-01'"));
        path.data->setFiltered(true);
        return bench::Timed([&] {
            path.data->Open();
            shown = path.data->RecordCount();
        });
    };
    const auto [raw, ours] = bench::Alternate(kRuns, rawRun, ourRun);
    const double bestRaw = bench::Best(raw);
    const double bestOurs = bench::Best(ours);
    std::printf(
        "%ld rows: raw fetch best %.3f s (median %.3f); filtered open best %.3f s (median %.3f), %d rows shown\n",
        count, bestRaw, bench::Median(raw), bestOurs, bench::Median(ours), shown);
    std::printf("seconds per row: raw %.3g, filtered open %.3g\n", bestRaw / rows, bestOurs / rows);
    std::printf("ours_seconds=%.6f\n", bestOurs);
    std::printf("ratio=%.2f\n", bestOurs / bestRaw);
    return 0;
}
