// ApplyUpdates of 10,000 inserted rows against a raw prepared-insert loop in
// one transaction, each on a fresh company database. Target: at least 0.8 of
// the raw throughput.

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
    constexpr int kRows = 10000;
    constexpr int kRuns = 3;

    const double raw = bench::bestOf(kRuns, [] {
        CompanyFixture company;
        return bench::rawInsertLoop(company.path(), QStringLiteral("AJUSTE_CIERRE"), kRows);
    });
    const double ours = bench::bestOf(kRuns, [] {
        CompanyFixture company;
        auto c = company.connect();
        AdjustmentPath path(*c);
        path.data->Open();
        for (int i = 0; i < kRows; ++i)
            path.addRow(0, QDate(2026, 12, 14), QDate(2026, 12, 31), (i % 50) * 10000, 8000);
        return bench::timed([&] { path.data->ApplyUpdates(0); });
    });
    std::printf("raw insert loop: %.3f s, ApplyUpdates: %.3f s for %d rows\n", raw, ours, kRows);
    std::printf("throughput ratio (ApplyUpdates / raw): %.2f (target >= 0.80)\n", raw / ours);
    return 0;
}
