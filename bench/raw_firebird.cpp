/*
 * The raw side of the benchmarks, with the helpers that time and summarise runs. RawInsertLoop and
 * RawFetchAll each load the Firebird client and attach before the clock starts, so their times
 * cover only the transaction, the statement and its rows. Alternate gives each side one untimed
 * warm-up and then interleaves timed runs. Median and Best reduce the collected times to the
 * figures the benchmarks print.
 */
#include "raw_firebird.h"

#include "data/fb_client.h"
#include "data/fb_status.h"

#include <QDate>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace quenlith::bench {

namespace {

// The password goes into the DPB only when it is non-empty. Dialect 3 is always set, and the
// database path is passed in the local 8-bit encoding.
FbAttachment Attach(Firebird::IMaster *master, const QString &database, const Login &login = {})
{
    FbStatus status(master);
    FbXpbBuilder dpb(master,
                     master->getUtilInterface()->getXpbBuilder(status.get(), Firebird::IXpbBuilder::DPB, nullptr, 0));
    dpb->insertString(status.get(), isc_dpb_user_name, login.user.toUtf8().constData());
    if (!login.password.isEmpty())
        dpb->insertString(status.get(), isc_dpb_password, login.password.toUtf8().constData());
    dpb->insertInt(status.get(), isc_dpb_sql_dialect, 3);
    FbProvider provider(master, master->getDispatcher());
    return FbAttachment(master,
                        provider->attachDatabase(status.get(), database.toLocal8Bit().constData(),
                                                 dpb->getBufferLength(status.get()), dpb->getBuffer(status.get())));
}

// The transactions the program's connection starts with its settings: read
// committed, record version, waiting on locks.
FbTransaction StartTransaction(Firebird::IMaster *master, FbAttachment &attachment)
{
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                        isc_tpb_wait};
    FbStatus status(master);
    return FbTransaction(master, attachment->startTransaction(status.get(), sizeof tpb, tpb));
}

} // namespace

int IntOption(const QStringList &arguments, const QString &name, int fallback)
{
    const qsizetype at = arguments.indexOf(name);
    // The value must follow the name. An option given last, or not given at all, yields the
    // fallback: {"--rows", "5000"} gives 5000, while {"--rows"} alone gives the fallback. A value
    // that is not a number gives 0.
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toInt() : fallback;
}

double Timed(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Measured Alternate(int runs, const std::function<double()> &raw, const std::function<double()> &ours)
{
    // One untimed call of each side warms the engine and caches. Within each run, raw runs before
    // ours, so both vectors end up holding exactly `runs` times.
    raw();
    ours();
    Measured m;
    for (int run = 0; run < runs; ++run) {
        m.raw.push_back(raw());
        m.ours.push_back(ours());
    }
    return m;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper of the two middle values: with four values it is
    // index 2.
    return values.empty() ? 0 : values[values.size() / 2];
}

double Best(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // The mean of the fastest fifth, never fewer than one value. For example, 15 runs average the
    // 3 fastest, 25 runs average 5, and 4 runs take only the single fastest.
    const size_t fifth = std::max<size_t>(1, values.size() / 5);
    return std::accumulate(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(fifth), 0.0) /
           static_cast<double>(fifth);
}

double RawInsertLoop(const QString &database, const QString &table, int rows, const Login &login)
{
    Firebird::IMaster *master = LoadFirebirdClient(QStringLiteral("libfbclient.so.2"));
    // Attaching happens outside Timed, so the time of making the connection is never counted.
    FbAttachment attachment = Attach(master, database, login);
    FbStatus status(master);
    return Timed([&] {
        FbTransaction tr = StartTransaction(master, attachment);
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (AJCI_ID, AJCI_FECINI, AJCI_FECFIN, AJCI_PORC, "
                                              "AJCI_FACTOR, AJCI_PREFNO) VALUES (?, ?, ?, ?, ?, ?)")
                                   .arg(table)
                                   .toLatin1();
        // The statement is prepared once, in dialect 3, and then executed once per row with the
        // same message buffer.
        FbStatement st(master, attachment->prepare(status.get(), tr.get(), 0, sql.constData(), 3, 0));
        FbMetadata meta(master, st->getInputMetadata(status.get()));
        std::vector<unsigned> at, nullAt;
        for (unsigned i = 0; i < 6; ++i) {
            at.push_back(meta->getOffset(status.get(), i));
            nullAt.push_back(meta->getNullOffset(status.get(), i));
        }
        std::vector<unsigned char> buffer(meta->getMessageLength(status.get()), 0);
        // Copies n bytes to column i's offset and writes a 2-byte indicator of 0 to mark the
        // column as not null.
        auto put = [&](unsigned i, const void *v, size_t n) {
            std::memcpy(buffer.data() + at[i], v, n);
            const short notNull = 0;
            std::memcpy(buffer.data() + nullAt[i], &notNull, 2);
        };
        // A Firebird DATE counts days from 17 November 1858, which is Julian day 2400001, so
        // subtracting that gives the stored day number.
        const int from = static_cast<int>(QDate(2026, 12, 14).toJulianDay() - 2400001);
        const int to = static_cast<int>(QDate(2026, 12, 31).toJulianDay() - 2400001);
        const short isNull = -1;
        for (int i = 0; i < rows; ++i) {
            const int id = 0;
            // These are the same values the ApplyUpdates side passes to addRow: the rate is (i %
            // 50) * 10000 and the factor is 8000.
            const long long porc = (i % 50) * 10000LL, factor = 8000;
            put(0, &id, 4);
            put(1, &from, 4);
            put(2, &to, 4);
            put(3, &porc, 8);
            put(4, &factor, 8);
            // The sixth column, AJCI_PREFNO, is only marked null with indicator -1; no value is
            // written for it.
            std::memcpy(buffer.data() + nullAt[5], &isNull, 2);
            st->execute(status.get(), tr.get(), meta.get(), buffer.data(), nullptr, nullptr);
        }
        // The statement is released before the commit; the transaction handle is then dropped with
        // forget once the commit is done.
        st.reset();
        tr->commit(status.get());
        tr.forget();
    });
}

double RawFetchAll(const QString &database, const QString &sql, long *count)
{
    Firebird::IMaster *master = LoadFirebirdClient(QStringLiteral("libfbclient.so.2"));
    FbAttachment attachment = Attach(master, database);
    FbStatus status(master);
    return Timed([&] {
        FbTransaction tr = StartTransaction(master, attachment);
        // PREPARE_PREFETCH_METADATA requests the output metadata along with the prepare.
        FbStatement st(master, attachment->prepare(status.get(), tr.get(), 0, sql.toLatin1().constData(), 3,
                                                   Firebird::IStatement::PREPARE_PREFETCH_METADATA));
        FbMetadata meta(master, st->getOutputMetadata(status.get()));
        const unsigned n = meta->getCount(status.get());
        std::vector<unsigned> offsets, types;
        for (unsigned i = 0; i < n; ++i) {
            offsets.push_back(meta->getOffset(status.get(), i));
            types.push_back(meta->getType(status.get(), i));
        }
        std::vector<unsigned char> buffer(meta->getMessageLength(status.get()));
        FbResultSet rs(master, st->openCursor(status.get(), tr.get(), nullptr, nullptr, meta.get(), 0));
        long rowsSeen = 0;
        // Every decoded value is added into sum, and sum feeds into *count, so the decoding work
        // is used rather than discarded.
        long long sum = 0;
        std::string text;
        while (rs->fetchNext(status.get(), buffer.data()) == Firebird::IStatus::RESULT_OK) {
            // Decode every column as a plain client would.
            for (unsigned i = 0; i < n; ++i) {
                const unsigned char *p = buffer.data() + offsets[i];
                // Each column is read by type. A VARYING value carries a 2-byte length before its
                // text, INT64 takes 8 bytes, and every other type is read as 4 bytes.
                if (types[i] == SQL_VARYING) {
                    unsigned short len;
                    std::memcpy(&len, p, 2);
                    text.assign(reinterpret_cast<const char *>(p + 2), len);
                    sum += static_cast<long long>(text.size());
                } else if (types[i] == SQL_INT64) {
                    long long v;
                    std::memcpy(&v, p, 8);
                    sum += v;
                } else {
                    int v;
                    std::memcpy(&v, p, 4);
                    sum += v;
                }
            }
            ++rowsSeen;
        }
        rs->close(status.get());
        rs.forget();
        tr->commit(status.get());
        tr.forget();
        *count = rowsSeen + (sum == -1 ? 1 : 0);
    });
}

} // namespace quenlith::bench
