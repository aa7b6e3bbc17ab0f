// The server list reader: the byte rules of SERVIDORES.cfg, and how the file
// is opened, locked and refused.

#include "os/bytes_as_text.h"
#include "os/server_list.h"
#include "os/unique_fd.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quenlith;

using Entries = QList<QByteArray>;

namespace {

// Thin wrapper over QByteArray::repeated, so a count of 0 gives an empty array; used to build long
// lines such as the 255- and 300-byte rows.
QByteArray Repeat(const QByteArray &unit, int count)
{
    return unit.repeated(count);
}

// Gives false when the file cannot be opened or fewer bytes were written than asked. Truncate
// replaces any older contents at the same path.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A child process that holds an exclusive flock() lock on a file until the
// object goes away.
class LockingChild {
public:
    // Two pipes link the processes. The child writes one state byte on "ready" once it has tried
    // the lock, then blocks reading "release" until the parent closes its write end. If either
    // pipe2 fails, or fork fails, pid_ stays -1 and locked() stays false.
    explicit LockingChild(const QByteArray &path)
    {
        int ready[2];
        int release[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        UniqueFd readyRead(ready[0]), readyWrite(ready[1]);
        if (::pipe2(release, O_CLOEXEC) != 0)
            return;
        UniqueFd releaseRead(release[0]);
        release_.reset(release[1]);

        // The child leaves through _exit, so the UniqueFd destructors copied across fork never run
        // in it; that is why it closes its unneeded pipe ends with plain close().
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only async-signal-safe calls from here on. The child keeps no
            // write end of the release pipe, so that it sees the parent close.
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(path.constData(), O_RDONLY);
            // 'L' only when both open and flock succeed. A failed open or lock sends 'F', which
            // the parent reads as not locked.
            const char state = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? 'L' : 'F';
            (void)!::write(ready[1], &state, 1);
            char ignored;
            (void)!::read(release[0], &ignored, 1); // returns when the parent closes its end
            ::_exit(0);
        }
        // Closing the parent's copy of the ready write end means a child that dies without writing
        // gives read() a result of 0 (end of file) rather than a hang.
        readyWrite.reset();
        releaseRead.reset();
        char state = 0;
        // locked_ is set only when exactly one byte arrived and it is 'L'.
        if (pid_ > 0 && ::read(readyRead.get(), &state, 1) == 1)
            locked_ = (state == 'L');
    }
    // The release end must close before waitpid. The child is blocked reading that pipe until it
    // sees end of file, so waiting first would never return.
    ~LockingChild()
    {
        release_.reset();
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    LockingChild(const LockingChild &) = delete;
    LockingChild &operator=(const LockingChild &) = delete;

    bool locked() const { return locked_; }

private:
    // Stays -1 when pipe2 or fork failed, which tells the destructor there is no child to wait
    // for.
    pid_t pid_ = -1;
    UniqueFd release_;
    bool locked_ = false;
};

// Kept apart from the child's results 0 and 1 and from the -1 that ReadAsNobody gives for a failed
// fork or an abnormal exit.
constexpr int NoOtherUser = 2;

// Reads the list in a child process that runs as user and group "nobody".
// Gives 0 when the child got no list, 1 when it got one, NoOtherUser when it
// could not change its identity.
int ReadAsNobody(const QString &path)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group goes first, because once setuid has dropped root the process may no longer
        // change its group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(NoOtherUser);
        ::_exit(TryReadServerListFile(path).has_value() ? 1 : 0);
    }
    int status = 0;
    // Returns -1 if fork failed, waitpid failed, or the child did not exit normally, for example
    // when it was killed by a signal.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

class ServerListTest : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void chunkBoundaryInFile();
    void readFile_data();
    void readFile();
    void refusedFile_data();
    void refusedFile();
    void lockReleasedAfterReading();
    void entriesAsText_data();
    void entriesAsText();
    void textThatIsNoBytes();
};

// Each row pairs raw file bytes with the entries expected. A CR ends a line and swallows the byte
// after it, whatever that byte is. For example, "A\rB\r\n" gives "A" (the CR takes B), and then ""
// (the CR takes the LF).
void ServerListTest::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Entries>("expected");

    const QByteArray x255 = Repeat("x", 255);
    const QByteArray digits300 = Repeat("0123456789", 30);

    QTest::newRow("CR LF ends each line") << QByteArray("A\r\nB\r\n") << Entries{"A", "B"};
    QTest::newRow("LF ends each line") << QByteArray("A\nB\n") << Entries{"A", "B"};
    QTest::newRow("CR takes the next byte") << QByteArray("A\rB\r\n") << Entries{"A", ""};
    QTest::newRow("LF then CR taking B") << QByteArray("A\n\rB\n") << Entries{"A", "", ""};
    QTest::newRow("empty line between CR LF") << QByteArray("A\r\n\r\nB\r\n") << Entries{"A", "", "B"};
    // Text after the last line end is dropped: "B" has no LF or CR after it, so only "A" remains.
    QTest::newRow("no line end after the last text") << QByteArray("A\r\nB") << Entries{"A"};
    QTest::newRow("text without any line end") << QByteArray("AB") << Entries{};
    QTest::newRow("file starts with CR LF") << QByteArray("\r\nA\r\n") << Entries{"", "A"};
    // A CR that is the file's last byte still ends its line, even though it has no byte to take.
    QTest::newRow("last byte is a CR") << QByteArray("A\r\nB\r") << Entries{"A", "B"};
    QTest::newRow("lone CR") << QByteArray("\r") << Entries{""};
    QTest::newRow("CR takes another CR") << QByteArray("A\r\rB\n") << Entries{"A", "B"};
    QTest::newRow("CR, then CR LF") << QByteArray("A\r\r\nB\n") << Entries{"A", "", "B"};
    QTest::newRow("only line ends") << QByteArray("\n\n") << Entries{"", ""};
    QTest::newRow("blanks and tabs kept")
        << QByteArray(" A\t \r\n\tB \n") << Entries{" A\t ", "\tB "};
    QTest::newRow("duplicates kept") << QByteArray("A\nA\r\nB\nA\n") << Entries{"A", "A", "B", "A"};
    QTest::newRow("line of 255 bytes") << x255 + "\r\nB\r\n" << Entries{x255, "B"};
    // Entries keep at most 255 bytes. The 256th byte 'y' is dropped, and the line end after it
    // still splits the lines normally.
    QTest::newRow("line of 256 bytes cut to 255") << x255 + "y\nB\n" << Entries{x255, "B"};
    QTest::newRow("line of 300 bytes cut to 255")
        << digits300 + "\r\nB\r\n" << Entries{digits300.left(255), "B"};
    // The CR falls well past byte 255, yet it still swallows 'Z'. So only "B" follows the cut
    // first entry.
    QTest::newRow("long line with CR beyond the limit")
        << digits300 + "\rZB\n" << Entries{digits300.left(255), "B"};
    // The zero byte ends the entry, and the rest of that line, "CD", is skipped up to the LF.
    QTest::newRow("zero byte ends the entry")
        << QByteArray("AB\0CD\nE\n", 8) << Entries{"AB", "E"};
    // An empty entry results, and "A" is discarded together with the rest of its line.
    QTest::newRow("zero byte first") << QByteArray("\0A\n", 3) << Entries{""};
    QTest::newRow("zero byte after 255 bytes") << x255 + QByteArray("\0A\n", 3) << Entries{x255};
    QTest::newRow("zero byte inside a long line")
        << Repeat("x", 250) + QByteArray(1, '\0') + Repeat("y", 100) + "\nB\n"
        << Entries{Repeat("x", 250), "B"};
    QTest::newRow("UTF-8 byte-order mark is text")
        << QByteArray("\xEF\xBB\xBF" "A\r\nB\r\n") << Entries{"\xEF\xBB\xBF" "A", "B"};
    QTest::newRow("8-bit bytes kept as they are")
        << QByteArray("caf\xE9\n\xFF\xFE\n") << Entries{"caf\xE9", "\xFF\xFE"};
    QTest::newRow("empty file") << QByteArray() << Entries{};
    QTest::newRow("server entries")
        << QByteArray("servidor1:\r\nlocalhost:\r\n192.168.0.10:\r\n")
        << Entries{"servidor1:", "localhost:", "192.168.0.10:"};
}

// The same rows are also fed one byte per Feed call. For both results to match, a pending CR, a
// line already past 255 bytes, or a line cut by a zero byte has to carry over between calls.
void ServerListTest::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Entries, expected);

    QCOMPARE(ParseServerList(bytes), expected);

    // The same bytes handed over one at a time, as a file read in chunks
    // might split them.
    ServerListReader reader;
    for (const char byte : bytes)
        reader.Feed(QByteArrayView(&byte, 1));
    QCOMPARE(reader.TakeEntries(), expected);
}

// A CR as the last byte of one read, whose companion byte comes with the next.
void ServerListTest::chunkBoundaryInFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // 16383 × 4 = 65532 bytes, plus "xyz", gives 65535. The CR therefore sits at index 65535, the
    // last byte of the first 65536, and its companion 'Z' lies beyond that.
    QByteArray bytes = Repeat("abc\n", 16383) + "xyz"; // 65535 bytes
    bytes += "\rZQ\n";                                  // CR at offset 65535
    const QString path = dir.filePath(QStringLiteral("SERVIDORES.cfg"));
    QVERIFY(WriteFile(path, bytes));

    // The CR ends "xyz" and takes 'Z', so the final line holds only "Q".
    Entries expected(16383, "abc");
    expected << "xyz" << "Q";
    const std::optional<Entries> entries = TryReadServerListFile(path);
    QVERIFY(entries.has_value());
    // Comparing sizes first gives a readable failure message before the comparison of 16385
    // elements.
    QCOMPARE(entries->size(), expected.size());
    QCOMPARE(*entries, expected);
}

void ServerListTest::readFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("pathFromDir"); // how the program builds the path
    QTest::addColumn<Entries>("expected");

    // The separator is a backslash, as it is where the program builds the path. The row with a
    // doubled backslash requires that an empty path segment is accepted as well.
    QTest::newRow("list") << QByteArray("srv1\r\nsrv2\r\n") << QStringLiteral("\\SERVIDORES.cfg")
                          << Entries{"srv1", "srv2"};
    QTest::newRow("install directory ending in a backslash")
        << QByteArray("srv1\r\n") << QStringLiteral("\\\\SERVIDORES.cfg") << Entries{"srv1"};
    // A readable empty file must give an empty list, not an empty optional. That empty optional is
    // reserved for a refused file in refusedFile.
    QTest::newRow("empty file gives an empty list")
        << QByteArray() << QStringLiteral("\\SERVIDORES.cfg") << Entries{};
    QTest::newRow("no line end gives an empty list")
        << QByteArray("srv1") << QStringLiteral("\\SERVIDORES.cfg") << Entries{};
}

void ServerListTest::readFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, pathFromDir);
    QFETCH(Entries, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("SERVIDORES.cfg")), bytes));

    // Both entry points are checked. ReadServerListFile returns the same list as
    // TryReadServerListFile's value.
    const std::optional<Entries> entries = TryReadServerListFile(dir.path() + pathFromDir);
    QVERIFY(entries.has_value());
    QCOMPARE(*entries, expected);
    QCOMPARE(ReadServerListFile(dir.path() + pathFromDir), expected);
}

// Each value chooses how refusedFile prepares the path before the two common checks at its end.
enum class Refusal { Missing, Directory, BelowAFile, Fifo, Unreadable, LockedInThisProcess, LockedByChild };
// Required so the enum can serve as a QTest data column.
Q_DECLARE_METATYPE(Refusal)

void ServerListTest::refusedFile_data()
{
    QTest::addColumn<Refusal>("refusal");
    QTest::newRow("missing file") << Refusal::Missing;
    QTest::newRow("a directory") << Refusal::Directory;
    QTest::newRow("path below a file") << Refusal::BelowAFile;
    // Nothing ever opens the FIFO for writing, so this row only finishes if the reader refuses it
    // without waiting for a writer.
    QTest::newRow("a FIFO (no hang)") << Refusal::Fifo;
    QTest::newRow("no right to read") << Refusal::Unreadable;
    QTest::newRow("locked through another open file") << Refusal::LockedInThisProcess;
    QTest::newRow("locked by another process") << Refusal::LockedByChild;
}

void ServerListTest::refusedFile()
{
    QFETCH(Refusal, refusal);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(QStringLiteral("SERVIDORES.cfg"));
    const QByteArray list("srv1\r\nsrv2\r\n");
    // Both are declared outside the switch, so the held lock, or the child process holding it,
    // lasts until after both reads below.
    UniqueFd holder;
    std::optional<LockingChild> child;

    switch (refusal) {
    case Refusal::Missing:
        break;
    case Refusal::Directory:
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("SERVIDORES.cfg")));
        break;
    case Refusal::BelowAFile:
        QVERIFY(WriteFile(path, list));
        path += QStringLiteral("/SERVIDORES.cfg");
        break;
    case Refusal::Fifo:
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    case Refusal::Unreadable:
        QVERIFY(WriteFile(path, list));
        // For root, the directory gets owner rwx plus other r-x, so that nobody can reach the
        // file. The file first gets other-read, and the read must succeed (1). Then that bit is
        // removed, and the read must fail (0). The function returns early and skips the common
        // checks.
        if (::geteuid() == 0) {
            // Root reads whatever the permissions say: read as nobody instead,
            // who may read the file until its read permission goes.
            QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                          | QFileDevice::ExeOther));
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ReadOther));
            const int readable = ReadAsNobody(path);
            if (readable == NoOtherUser)
                QSKIP("cannot take another user's identity here");
            QCOMPARE(readable, 1);
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QCOMPARE(ReadAsNobody(path), 0);
            return;
        }
        // Owner write only: with no read bit, a process that is not root cannot open the file for
        // reading.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        break;
    case Refusal::LockedInThisProcess:
        QVERIFY(WriteFile(path, list));
        // flock locks belong to each open file description. A second open() by the reader in this
        // process therefore conflicts with this lock. LOCK_NB makes the test fail at once rather
        // than block.
        holder.reset(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
        QVERIFY(holder.valid());
        QCOMPARE(::flock(holder.get(), LOCK_EX | LOCK_NB), 0);
        break;
    case Refusal::LockedByChild:
        QVERIFY(WriteFile(path, list));
        child.emplace(QFile::encodeName(path));
        QVERIFY(child->locked());
        break;
    }

    QVERIFY(!TryReadServerListFile(path).has_value());
    // ReadServerListFile turns a refusal into an empty list, so callers cannot tell it apart from
    // an empty file.
    QCOMPARE(ReadServerListFile(path), Entries{});
}

void ServerListTest::lockReleasedAfterReading()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("SERVIDORES.cfg"));
    QVERIFY(WriteFile(path, "srv1\n"));

    // Taking LOCK_EX | LOCK_NB on a fresh descriptor succeeds only if the reader let go of its
    // lock on returning. Closing that descriptor then frees the file for the second read.
    QCOMPARE(ReadServerListFile(path), Entries{"srv1"});
    UniqueFd other(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    QVERIFY(other.valid());
    QCOMPARE(::flock(other.get(), LOCK_EX | LOCK_NB), 0);
    other.reset();
    // And a second reading finds the file free again.
    QCOMPARE(ReadServerListFile(path), Entries{"srv1"});
}

// An entry is shown as text and keeps its bytes: valid UTF-8 as its
// characters, a byte-order mark as the character U+FEFF (three bytes of the
// entry), any byte that is no UTF-8 as a stand-in that gives the byte back.
void ServerListTest::entriesAsText_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("shown");
    // The test expects each byte that is not UTF-8 as the lone low surrogate U+DC00 plus its
    // value. For example, 0xE9 becomes U+DCE9.
    const auto raw = [](char16_t byte) { return QChar(char16_t(0xDC00 + byte)); };
    QTest::newRow("UTF-8") << QByteArray("Compa\xC3\xB1\xC3\xAD" "a") << QStringLiteral("Compañía");
    QTest::newRow("blanks and tab") << QByteArray(" srv\t") << QStringLiteral(" srv\t");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFsrv") << QStringLiteral("\uFEFFsrv");
    QTest::newRow("Latin-1 byte") << QByteArray("/srv/caf\xE9") << QStringLiteral("/srv/caf") + raw(0xE9);
    QTest::newRow("cut sequence") << QByteArray("A\xC3") << QStringLiteral("A") + raw(0xC3);
    // Overlong forms, encoded surrogates and code points above U+10FFFF are all invalid UTF-8, so
    // each of their bytes is mapped on its own.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QString(raw(0xC0)) + raw(0xAF);
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xB2\x80") << QString(raw(0xED)) + raw(0xB2) + raw(0x80);
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80")
                                     << QString(raw(0xF4)) + raw(0x90) + raw(0x80) + raw(0x80);
    // A valid four-byte sequence becomes an ordinary surrogate pair in the QString, not two mapped
    // bytes.
    QTest::newRow("four-byte character") << QByteArray("\xF0\x9F\x98\x80") << QString::fromUtf8("\xF0\x9F\x98\x80");
}

// Round trip: converting the shown text back with BytesOfText must return the entry's exact bytes.
void ServerListTest::entriesAsText()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, shown);
    const QStringList texts = ServerEntriesToText(Entries{entry});
    QCOMPARE(texts, QStringList{shown});
    QCOMPARE(BytesOfText(texts.front()), entry);
}

// Text that no bytes gave (a lone surrogate typed or pasted) is written as U+FFFD.
void ServerListTest::textThatIsNoBytes()
{
    // A lone high surrogate cannot come from a byte, so it is written as EF BF BD, the UTF-8
    // encoding of U+FFFD.
    QCOMPARE(BytesOfText(QStringLiteral("a") + QChar(char16_t(0xD800)) + QStringLiteral("b")), QByteArray("a\xEF\xBF\xBD" "b"));
    // 0x7F is ASCII, and valid UTF-8 keeps it as itself. U+DC7F therefore cannot have carried a
    // byte, and it is written as U+FFFD.
    QCOMPARE(BytesOfText(QString(QChar(char16_t(0xDC7F)))), QByteArray("\xEF\xBF\xBD"));
}

// Runs the test slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(ServerListTest)
#include "tst_server_list.moc"
