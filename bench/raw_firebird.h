#pragma once
// The baseline of the benchmarks: Firebird's client interfaces used directly,
// the way a hand-written loop would, with no layer of ours in between, in
// transactions of the kind the program's connection starts.

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <vector>

namespace quenlith::bench {

// Who the raw side attaches as: SYSDBA without a password on the embedded
// engine, the test login on a server.
struct Login {
    QString user = QStringLiteral("SYSDBA");
    QString password;
};

// Inserts `rows` closing-adjustment rows into `table` with one prepared
// statement in one transaction. Returns the seconds taken.
double RawInsertLoop(const QString &database, const QString &table, int rows, const Login &login = {});

// Fetches every row of `sql`, decoding each column into plain values.
// Returns the seconds taken and puts the row count in `count`.
double RawFetchAll(const QString &database, const QString &sql, long *count);

// The median of a set of measurements, and their best: the mean of the
// fastest fifth of them (the fastest alone below five). The same work varies
// by a fifth from run to run on a shared machine, both ways; the one fastest
// run of many is a lucky outlier more than the work's own time.
double Median(std::vector<double> values);
double Best(std::vector<double> values);

// The whole number after option `name` on the command line (`--rows 20000`),
// or `fallback` when the option is not there.
int IntOption(const QStringList &arguments, const QString &name, int fallback);

// Seconds taken by `work`.
double Timed(const std::function<void()> &work);

// Times both sides alike: one untimed run of each first, then `runs` timed
// runs of each, alternating; each call returns its seconds.
struct Measured {
    std::vector<double> raw, ours;
};
Measured Alternate(int runs, const std::function<double()> &raw, const std::function<double()> &ours);

} // namespace quenlith::bench
