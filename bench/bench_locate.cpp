// Locate called many times over the open adjustment table, at 10,000 and at
// 100,000 rows: each size opens the whole table (every row in the view),
// looks each column up once, then times LOOKUPS calls (20,000 unless
// --lookups N) alternating an identifier spread over the table and a rate,
// as the unattended run and the seeding look rows up. Each size is timed
// the same number of times and its best run kept. Locate touches no database
// after the open, so there is no raw side: the ratio is the time per call at
// 100,000 rows over that at 10,000, printed last as ratio=N.NN (flat: 1.00).

#include "raw_firebird.h"

#include "adjustment_path.h"
#include "company_fixture.h"

#include <QCoreApplication>
#include <cstdio>

using namespace quenlith;
using namespace quenlith::test;

namespace {

// The best time per Locate call over a table of `rows` rows.
double SecondsPerLocate(int rows, int lookups)
{
    constexpr int kRuns = 5;
    CompanyFixture company;
    auto c = company.connect();
    c->ExecuteDirect(QStringLiteral("execute block as declare i integer = 1; begin "
                                    "while (i <= %1) do begin insert into AJUSTE_CIERRE values (:i, "
                                    "dateadd(mod(:i, 100) day to date '2026-09-01'), '2026-12-31', mod(:i, 50), 0.8, "
                                    "null); i = i + 1; end end")
                         .arg(rows));
    AdjustmentPath path(*c);
    path.data->Open();
    path.data->Locate(QStringLiteral("AJCI_ID"), std::int64_t{1});
    path.data->Locate(QStringLiteral("AJCI_PORC"), Fixed4::fromUnits(0));
    long found = 0;
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        runs.push_back(bench::Timed([&] {
            std::uint32_t seed = 12345;
            for (int i = 0; i < lookups; ++i) {
                seed = seed * 1103515245u + 12345u;
                const std::uint32_t pick = seed >> 8;
                const bool byId = i % 2 == 0;
                found += byId ? path.data->Locate(QStringLiteral("AJCI_ID"),
                                                  std::int64_t{pick % static_cast<std::uint32_t>(rows) + 1})
                              : path.data->Locate(QStringLiteral("AJCI_PORC"), Fixed4::fromUnits((pick % 50) * 10000));
            }
        }));
    }
    if (found != static_cast<long>(kRuns) * lookups)
        std::fprintf(stderr, "only %ld of %ld look-ups found their row\n", found, static_cast<long>(kRuns) * lookups);
    return bench::Best(runs) / lookups;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--lookups"));
    const int lookups = at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : 20000;
    const double small = SecondsPerLocate(10000, lookups);
    const double large = SecondsPerLocate(100000, lookups);
    std::printf("seconds per Locate: 10,000 rows %.3g, 100,000 rows %.3g (%d calls, best of 5)\n", small, large,
                lookups);
    std::printf("ratio=%.2f\n", large / small);
    return 0;
}
