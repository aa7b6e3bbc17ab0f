// Locate called many times over the open adjustment table, at 10,000 and at
// 100,000 rows: each size opens the whole table (every row in the view),
// looks each column up once, then times LOOKUPS calls (200,000 unless
// --lookups N) alternating an identifier and a rate, as the unattended run
// and the seeding look rows up. The identifiers are the same 1,000 at both
// sizes, spread evenly over the table, so that what grows with the table is
// the work of a call (a scan reads every row before the match: 10 times as
// many at 100,000 rows) and not whether the processor's cache still holds
// the rows looked up (1,000 random rows of 100,000 are further from it than
// of 10,000, whatever finds them). The two sizes' runs alternate, the same
// number each, and each size's best (the fastest fifth, raw_firebird.h) is
// kept. Locate touches no database after the open, so
// there is no raw side: the ratio is the time per call at 100,000 rows over
// that at 10,000, printed last as ratio=N.NN (flat: 1.00).

#include "raw_firebird.h"

#include "adjustment_path.h"
#include "company_fixture.h"

#include <QCoreApplication>
#include <cstdio>

using namespace quenlith;
using namespace quenlith::test;

namespace {

constexpr std::uint32_t kIdentifiers = 1000;

// The adjustment table of a fresh company filled with `rows` rows and open
// whole, each column looked up once.
struct OpenTable {
    explicit OpenTable(int rows) : rows(rows), connection(company.connect())
    {
        connection->ExecuteDirect(
            QStringLiteral("execute block as declare i integer = 1; begin "
                           "while (i <= %1) do begin insert into AJUSTE_CIERRE values (:i, "
                           "dateadd(mod(:i, 100) day to date '2026-09-01'), '2026-12-31', mod(:i, 50), 0.8, "
                           "null); i = i + 1; end end")
                .arg(rows));
        path = std::make_unique<AdjustmentPath>(*connection);
        path->data->Open();
        path->data->Locate(QStringLiteral("AJCI_ID"), std::int64_t{1});
        path->data->Locate(QStringLiteral("AJCI_PORC"), Fixed4::fromUnits(0));
    }

    // Seconds taken by `lookups` calls; counts the rows found.
    double time(int lookups)
    {
        const std::uint32_t spread = static_cast<std::uint32_t>(rows) / kIdentifiers;
        return bench::Timed([&] {
            std::uint32_t seed = 12345;
            for (int i = 0; i < lookups; ++i) {
                seed = seed * 1103515245u + 12345u;
                const std::uint32_t pick = seed >> 8;
                const bool byId = i % 2 == 0;
                found += byId ? path->data->Locate(QStringLiteral("AJCI_ID"),
                                                   std::int64_t{(pick % kIdentifiers) * spread + 1})
                              : path->data->Locate(QStringLiteral("AJCI_PORC"), Fixed4::fromUnits((pick % 50) * 10000));
            }
        });
    }

    int rows;
    CompanyFixture company;
    std::unique_ptr<TSQLConnection> connection;
    std::unique_ptr<AdjustmentPath> path;
    long found = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lookups = bench::IntOption(app.arguments(), QStringLiteral("--lookups"), 200000);
    constexpr int kRuns = 15;
    OpenTable small(10000), large(100000);
    // Both tables open side by side and their runs alternating, so that a
    // slower spell of the machine falls on both alike.
    const auto [smallRuns, largeRuns] = bench::Alternate(
        kRuns, [&] { return small.time(lookups); }, [&] { return large.time(lookups); });
    const long expected = static_cast<long>(kRuns + 1) * lookups;
    if (small.found != expected || large.found != expected)
        std::fprintf(stderr, "only %ld and %ld of %ld look-ups found their row\n", small.found, large.found, expected);
    const double perSmall = bench::Best(smallRuns) / lookups, perLarge = bench::Best(largeRuns) / lookups;
    std::printf("seconds per Locate: 10,000 rows %.3g, 100,000 rows %.3g (%d calls, best fifth of %d runs)\n", perSmall,
                perLarge, lookups, kRuns);
    std::printf("ratio=%.2f\n", perLarge / perSmall);
    return 0;
}
