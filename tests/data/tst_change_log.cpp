// The change log on its own, without a database: what each sequence of edits,
// posts, cancels, deletes and stores leaves a row as (its kind of change,
// whether it is still held and in the log, its values and the values it is
// found by), and the order the log keeps its rows in.

#include "data/change_log.h"

#include <QTest>

#include <algorithm>

using namespace quenlith;

namespace {

// A row as read holds 10 in its one field.
const Row readValues{Variant{std::int64_t{10}}};

// A row's one value as a text; "-": no values of its own.
QString Text(const Row *values)
{
    if (!values)
        return QStringLiteral("-");
    const Variant &v = values->at(0);
    return VariantIsNull(v) ? QStringLiteral("null") : QString::number(std::get<std::int64_t>(v));
}

// Plays the steps of `script` on one row the way the dataset does: "read" (a
// fetched row gets a record of its own), "insert", "edit" (the values as read
// taken at the first change), "set N", "post", "postInserted", "cancel",
// "discard", "delete", "stored" and "refused" (an apply that stored the row's
// change or not).
class Player {
public:
    explicit Player(ChangeLog &log) : log_(log) {}

    ChangedRow *play(const QString &script)
    {
        for (const QString &step : script.split(u',', Qt::SkipEmptyParts)) {
            const QStringList words = step.trimmed().split(u' ');
            const QString &verb = words.first();
            if (verb == u"read") {
                row_ = &log_.own(record_);
            } else if (verb == u"insert") {
                row_ = &log_.insert(1);
            } else if (verb == u"edit") {
                if (!row_->values())
                    row_->setValues(readValues);
                before_ = *row_->values();
                log_.beginEdit(*row_);
            } else if (verb == u"set") {
                row_->values()->at(0) = Variant{std::int64_t{words.at(1).toLongLong()}};
            } else if (verb == u"post") {
                log_.post(*row_, *row_->values() != before_);
            } else if (verb == u"postInserted") {
                log_.post(*row_, true);
            } else if (verb == u"cancel") {
                log_.revert(*row_, before_);
            } else if (verb == u"discard") {
                log_.discard(*row_);
            } else if (verb == u"delete") {
                log_.remove(*row_);
            } else if (verb == u"stored" || verb == u"refused") {
                std::vector<size_t> stored;
                const auto &pending = log_.pending();
                const auto at = std::find(pending.begin(), pending.end(), row_);
                if (verb == u"stored" && at != pending.end())
                    stored.push_back(static_cast<size_t>(at - pending.begin()));
                log_.setSubmitted(stored);
            } else {
                qFatal("unknown step %s", qPrintable(step));
            }
        }
        return row_;
    }

private:
    ChangeLog &log_;
    const unsigned char record_[2] = {};
    ChangedRow *row_ = nullptr;
    Row before_;
};

} // namespace

Q_DECLARE_METATYPE(RowOp)

class TestChangeLog : public QObject {
    Q_OBJECT
private slots:
    void transitions_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<RowOp>("op");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("logged");
        // The row's values now / the values it is found by ("-": none of its own).
        QTest::addColumn<QString>("values");

        // Rows as read.
        QTest::newRow("read only") << "read" << RowOp::None << true << false << "-/-";
        QTest::newRow("edited, posted unchanged") << "read, edit, post" << RowOp::None << true << false << "10/10";
        QTest::newRow("edited, cancelled") << "read, edit, set 20, cancel" << RowOp::None << true << false << "10/10";
        QTest::newRow("changed") << "read, edit, set 20, post" << RowOp::Update << true << true << "20/10";
        QTest::newRow("changed, then a cancelled edit")
            << "read, edit, set 20, post, edit, set 30, cancel" << RowOp::Update << true << true << "20/10";
        QTest::newRow("changed twice: found by the values as read")
            << "read, edit, set 20, post, edit, set 30, post" << RowOp::Update << true << true << "30/10";
        QTest::newRow("change refused: stays pending")
            << "read, edit, set 20, post, refused" << RowOp::Update << true << true << "20/10";
        QTest::newRow("change stored") << "read, edit, set 20, post, stored" << RowOp::None << true << false << "20/-";
        QTest::newRow("changed after a store: found by the stored values")
            << "read, edit, set 20, post, stored, edit, set 30, post" << RowOp::Update << true << true << "30/20";
        QTest::newRow("deleted unedited") << "read, delete" << RowOp::Delete << false << true << "-/-";
        QTest::newRow("deleted after a change: found by the values as read")
            << "read, edit, set 20, post, delete" << RowOp::Delete << false << true << "10/-";
        QTest::newRow("deleted after a store: found by the stored values")
            << "read, edit, set 20, post, stored, delete" << RowOp::Delete << false << true << "20/-";
        QTest::newRow("deletion refused") << "read, delete, refused" << RowOp::Delete << false << true << "-/-";
        QTest::newRow("deletion stored") << "read, delete, stored" << RowOp::Delete << false << false << "-/-";

        // Rows inserted here.
        QTest::newRow("inserted, not posted") << "insert, set 5" << RowOp::Insert << true << false << "5/-";
        QTest::newRow("insert cancelled") << "insert, set 5, discard" << RowOp::Insert << false << false << "5/-";
        QTest::newRow("inserted") << "insert, set 5, postInserted" << RowOp::Insert << true << true << "5/-";
        QTest::newRow("inserted, empty") << "insert, postInserted" << RowOp::Insert << true << true << "null/-";
        QTest::newRow("inserted, then changed: still an insert")
            << "insert, set 5, postInserted, edit, set 6, post" << RowOp::Insert << true << true << "6/-";
        QTest::newRow("inserted, then deleted: never sent")
            << "insert, set 5, postInserted, delete" << RowOp::Insert << false << false << "5/-";
        QTest::newRow("insert stored") << "insert, set 5, postInserted, stored" << RowOp::None << true << false
                                       << "5/-";
        QTest::newRow("insert stored, then changed: an update")
            << "insert, set 5, postInserted, stored, edit, set 6, post" << RowOp::Update << true << true << "6/5";
        QTest::newRow("insert stored, then deleted: a delete")
            << "insert, set 5, postInserted, stored, delete" << RowOp::Delete << false << true << "5/-";
    }
    void transitions()
    {
        QFETCH(QString, script);
        QFETCH(RowOp, op);
        QFETCH(bool, held);
        QFETCH(bool, logged);
        QFETCH(QString, values);

        ChangeLog log;
        Player player(log);
        ChangedRow *row = player.play(script);
        QCOMPARE(row->op(), op);
        QCOMPARE(row->held(), held);
        QCOMPARE(row->logged(), logged);
        QCOMPARE(log.pending(), logged ? std::vector<ChangedRow *>{row} : std::vector<ChangedRow *>{});
        QCOMPARE(Text(row->values()) + u'/' + Text(row->original()), values);
    }

    // The log sends the rows in the order of their first change, each once;
    // an apply takes out what it stored and leaves the rest in that order.
    void orderOfFirstChange()
    {
        ChangeLog log;
        const unsigned char records[3][2] = {};
        ChangedRow &a = log.own(records[0]);
        ChangedRow &b = log.own(records[1]);
        ChangedRow &c = log.own(records[2]);
        const auto change = [&log](ChangedRow &row, std::int64_t value) {
            if (!row.values())
                row.setValues(readValues);
            log.beginEdit(row);
            row.values()->at(0) = Variant{value};
            log.post(row, true);
        };
        change(b, 20);
        ChangedRow &inserted = log.insert(1);
        log.post(inserted, true);
        change(a, 30);
        change(b, 21);
        log.remove(c);
        QCOMPARE(log.pending(), (std::vector<ChangedRow *>{&b, &inserted, &a, &c}));

        log.setSubmitted({0, 2});
        QCOMPARE(log.pending(), (std::vector<ChangedRow *>{&inserted, &c}));
        QCOMPARE(a.op(), RowOp::None);
        QCOMPARE(b.op(), RowOp::None);

        change(a, 31); // joins again, after the ones still pending
        log.remove(inserted);
        QCOMPARE(log.pending(), (std::vector<ChangedRow *>{&c, &a}));

        log.clear();
        QVERIFY(log.empty());
    }
};

QTEST_GUILESS_MAIN(TestChangeLog)
#include "tst_change_log.moc"
