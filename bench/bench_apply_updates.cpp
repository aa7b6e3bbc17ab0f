// ApplyUpdates of 10,000 inserted rows against a raw prepared-insert loop in
// one transaction: the raw side prepares one INSERT of the six columns and
// executes it once per row with the same values, then commits, which is the
// database work an apply of 10,000 new rows does. Each run of each side starts
// on a fresh company database, attached beforehand; after one untimed run of
// each, the runs alternate and the best (the fastest fifth, raw_firebird.h) of
// the same number is compared (25: the time of one run of 10,000 inserts
// varies by a third from run to run on a shared machine). With --server both go
// through the Firebird server on 127.0.0.1 (login from QUENLITH_TEST_USER /
// QUENLITH_TEST_PASSWORD), else through the embedded engine.
// Prints the throughput ratio (raw time / ApplyUpdates time) last, as ratio=N.NN.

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
    const bool server = app.arguments().contains(QStringLiteral("--server"));
    constexpr int kRows = 10000;
    constexpr int kRuns = 25;

    bench::Login login;
    QString prefix;
    if (server) {
        login = {ServerUser(), ServerPassword()};
        if (login.user.isEmpty()) {
            std::fprintf(stderr, "bench_apply_updates --server: no login in QUENLITH_TEST_USER / QUENLITH_TEST_PASSWORD\n");
            return 2;
        }
        prefix = QStringLiteral("localhost:");
    }

    const auto [raw, ours] = bench::Alternate(
        kRuns,
        [&] {
            CompanyFixture company;
            return bench::RawInsertLoop(prefix + company.path(), QStringLiteral("AJUSTE_CIERRE"), kRows, login);
        },
        [&] {
            CompanyFixture company;
            TSQLConnection c;
            ConfigureTestConnection(c, prefix + company.path(), login.user, login.password);
            AdjustmentPath path(c);
            path.data->Open();
            for (int i = 0; i < kRows; ++i)
                path.addRow(0, QDate(2026, 12, 14), QDate(2026, 12, 31), (i % 50) * 10000, 8000);
            return bench::Timed([&] { path.data->ApplyUpdates(0); });
        });
    const double bestRaw = bench::Best(raw);
    const double bestOurs = bench::Best(ours);
    std::printf(
        "%s: raw insert loop best %.3f s (median %.3f), ApplyUpdates best %.3f s (median %.3f), %d rows, %d runs\n",
        server ? "server on 127.0.0.1" : "embedded", bestRaw, bench::Median(raw), bestOurs, bench::Median(ours), kRows,
        kRuns);
    std::printf("ratio=%.2f\n", bestRaw / bestOurs);
    return 0;
}
