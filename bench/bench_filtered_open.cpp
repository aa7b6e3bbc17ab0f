// Opening the adjustment table with 100,000 rows filtered on one date, against
// a raw fetch of the same rows, on one company database. Target: at most 1.3x
// the raw time.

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
    constexpr int kRuns = 5;
    CompanyFixture company;
    {
        auto c = company.connect();
        c->ExecuteDirect("execute block as declare i integer = 1; begin "
                         "while (i <= 100000) do begin insert into AJUSTE_CIERRE values (:i, "
                         "dateadd(mod(:i, 100) day to date '2026-09-01'), '2026-12-31', mod(:i, 50), 0.8, "
                         "iif(mod(:i, 3) = 0, null, 'P' || mod(:i, 100))); i = i + 1; end end");
    }
    long rows = 0;
    const double raw = bench::bestOf(kRuns, [&] {
        return bench::rawFetchAll(company.path(), QStringLiteral("select * from AJUSTE_CIERRE"), &rows);
    });
    int shown = 0;
    const double ours = bench::bestOf(kRuns, [&] {
        auto c = company.connect();
        c->Open();
        AdjustmentPath path(*c);
        path.data->PacketRecords = 1000;
        path.data->setFilter(QStringLiteral("AJCI_FECINI = '2026-10-01'"));
        path.data->setFiltered(true);
        return bench::timed([&] {
            path.data->Open();
            shown = path.data->RecordCount();
        });
    });
    std::printf("raw fetch: %.3f s for %ld rows; filtered open: %.3f s (%d rows shown)\n", raw, rows, ours, shown);
    std::printf("time ratio (filtered open / raw fetch): %.2f (target <= 1.30)\n", ours / raw);
    return 0;
}
