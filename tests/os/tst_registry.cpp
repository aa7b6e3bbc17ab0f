// The registry: TRegistry over a registry export file, read the way the
// program reads its install directory.

#include "os/paths.h"
#include "os/registry.h"
#include "os/server_list.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace quenlith;

namespace {

// The program's key, with a leading backslash so that OpenKey starts from the root key and not
// from any key already open.
const QString ProgramKey = QStringLiteral("\\Software\\Brusk\\TeravonERP2017");
// The same key as a section header under HKEY_LOCAL_MACHINE, with its CRLF line end, so that
// values can be appended straight after it.
const QString Section = QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017]\r\n");

// Builds a version 5 export: header, a blank line, then the body, encoded as UTF-8 rather than
// UTF-16LE; the reader accepts both forms.
QByteArray Version5(const QString &body)
{
    return (QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n") + body).toUtf8();
}

// The same with the older REGEDIT4 header, also in UTF-8; the 8-bit Windows-1252 files are built
// from bytes directly.
QByteArray Regedit4(const QString &body)
{
    return (QStringLiteral("REGEDIT4\r\n\r\n") + body).toUtf8();
}

// As regedit writes it: UTF-16LE with a byte-order mark.
QByteArray Utf16File(const QString &text)
{
    // The mark comes first. Each UTF-16 code unit then gives its low byte and then its high byte,
    // so "A" gives 41 00, and a character beyond the Basic Multilingual Plane gives its two
    // surrogates in order.
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// Bytes as a .reg hex list: "41,00,42,00".
QString HexList(const QByteArray &bytes)
{
    QStringList items;
    // Width 2, base 16 and a zero fill give two lowercase digits per byte, so 0x0A gives "0a". The
    // cast to uchar makes a byte above 0x7F give "e9" rather than a negative number.
    for (const char byte : bytes)
        items << QStringLiteral("%1").arg(static_cast<uchar>(byte), 2, 16, QLatin1Char('0'));
    return items.join(QLatin1Char(','));
}

// UTF-16LE without the byte-order mark, for hex lists. No terminating zero is added, so rows that
// want one append QByteArray(2, '\0') themselves.
QByteArray Utf16Bytes(const QString &text)
{
    return Utf16File(text).mid(2);
}

// Truncates first, so that a shorter content leaves no tail of the file written before it. The
// result is true only when every byte was written.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Points QUENLITH_REGISTRY at a file of a temporary directory while it lives.
class RegistryFile {
public:
    // dir_ is declared before path_, so it exists when path_ is built from it. The variable is set
    // at once, but the file itself only exists after Write.
    RegistryFile() : path_(dir_.filePath(QStringLiteral("registry.reg")))
    {
        qputenv("QUENLITH_REGISTRY", QFile::encodeName(path_));
    }
    // Later reads then fall back to the default path; the directory and its file are removed along
    // with dir_.
    ~RegistryFile() { qunsetenv("QUENLITH_REGISTRY"); }
    bool Write(const QByteArray &bytes) const { return WriteFile(path_, bytes); }
    const QString &path() const { return path_; }

private:
    // Removed with all it holds when the RegistryFile goes, so no export outlives its test.
    QTemporaryDir dir_;
    QString path_;
};

// What the program does to find its install directory.
struct Lookup {
    // Whether OpenKey succeeded; text and error stay empty when it did not.
    bool opened = false;
    QString text;
    // Message of an ERegistryException thrown by ReadString, empty when none was thrown.
    QString error;
};

// Opens the key read-only under HKEY_LOCAL_MACHINE without asking to create it, then reads the
// named value as text. A missing value gives empty text and no error, so only the error field
// tells a refused type from an empty string.
Lookup ReadDirectorio(const QString &key = ProgramKey, const QString &name = QStringLiteral("Directorio"))
{
    Lookup lookup;
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    lookup.opened = reg.OpenKey(key, false);
    if (lookup.opened) {
        try {
            // Only registry errors are caught; any other exception leaves the test and fails it.
            lookup.text = reg.ReadString(name);
        } catch (const ERegistryException &e) {
            lookup.error = e.Message();
        }
    }
    return lookup;
}

} // namespace

// Each test writes its own export through RegistryFile, so no test reads a file that another test
// left behind.
class RegistryTest : public QObject {
    Q_OBJECT

private slots:
    void readValue_data();
    void readValue();
    void missingFile();
    void notARegularFile();
    void sizeLimit();
    void readAfreshOnEachOpen();
    void neverCreatesKeys();
    void writeAccessRefused();
    void relativeKeys();
    void rootKeyChoosesTheSection();
    void closedKeyReadsNothing();
    void errorIsTheLibraryException();
    void parseErrorNamesTheLine();
    void oneKeyAsTheWholeFile_data();
    void oneKeyAsTheWholeFile();
    void filePathFromEnvironment();
    void ansiTextIsWindows1252_data();
    void ansiTextIsWindows1252();
    void ansiExportFindsTheServerList_data();
    void ansiExportFindsTheServerList();
    void cutExportGivesNoKeys_data();
    void cutExportGivesNoKeys();
};

// Each row gives a file, the key and value name to read, whether the key opens, and the text or
// error expected. A file that cannot be parsed gives no keys at all, so its key never opens and
// nothing is read.
void RegistryTest::readValue_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("error");

    const QString dir = QStringLiteral("Directorio");
    // The message ReadString raises for a value whose type is neither a string nor an expandable
    // string.
    const QString invalid = QStringLiteral("Invalid data type for 'Directorio'");
    // Reads the value named Directorio from the program key unless the row names another key. The
    // default-value row is added by hand below, because its name is empty.
    auto row = [&](const char *title, const QByteArray &file, bool opens, const QString &expected,
                   const QString &error = QString(), const QString &key = ProgramKey) {
        QTest::newRow(title) << file << key << dir << opens << expected << error;
    };

    row("string", Version5(Section + R"("Directorio"="/opt/teravon")"), true, "/opt/teravon");
    row("string in a REGEDIT4 file", Regedit4(Section + R"("Directorio"="/opt/teravon")"), true, "/opt/teravon");
    row("string ending in a backslash", Version5(Section + R"("Directorio"="C:\\Teravon\\")"), true,
        QStringLiteral("C:\\Teravon\\"));
    // In a quoted .reg string, a doubled backslash reads as one backslash and a backslash before a
    // quote reads as the quote.
    row("escaped backslashes and quotes",
        Version5(Section + R"("Directorio"="C:\\Program Files\\\"Q\"")"), true,
        QStringLiteral("C:\\Program Files\\\"Q\""));
    // A backslash followed by anything else is kept as it stands.
    row("lone backslash kept", Version5(Section + R"("Directorio"="C:\Teravon")"), true,
        QStringLiteral("C:\\Teravon"));
    // hex(2) in a version 5 file holds UTF-16LE ending in a zero. The text comes back as stored,
    // with %HOME% left in place.
    row("expandable string, not expanded",
        Version5(Section + "\"Directorio\"=hex(2):" + HexList(Utf16Bytes(QStringLiteral("%HOME%\\teravon")) + QByteArray(2, '\0'))),
        true, QStringLiteral("%HOME%\\teravon"));
    // In a REGEDIT4 file, hex(2) holds 8-bit bytes, one per character, read as Windows-1252.
    row("expandable string in a REGEDIT4 file (8-bit)",
        Regedit4(Section + "\"Directorio\"=hex(2):" + HexList(QByteArray("$HOME/teravon\0", 14))), true,
        QStringLiteral("$HOME/teravon"));
    row("expandable string, 8-bit byte beyond ASCII",
        Regedit4(Section + "\"Directorio\"=hex(2):" + HexList(QByteArray("/opt/caf\xE9\0", 10))), true,
        QStringLiteral("/opt/café"));
    row("expandable string, UTF-16 beyond ASCII",
        Version5(Section + "\"Directorio\"=hex(2):" + HexList(Utf16Bytes(QStringLiteral("/srv/Compañía")))), true,
        QStringLiteral("/srv/Compañía"));
    // Text stops at the first zero code unit, so "/a", zero, "/b" reads as "/a".
    row("zero character ends the text",
        Version5(Section + "\"Directorio\"=hex(2):" + HexList(Utf16Bytes(QString::fromUtf16(u"/a\0/b", 5)))), true,
        QStringLiteral("/a"));
    row("string as hex(1)",
        Version5(Section + "\"Directorio\"=hex(1):" + HexList(Utf16Bytes(QStringLiteral("/opt/t")) + QByteArray(2, '\0'))),
        true, QStringLiteral("/opt/t"));
    // Empty data of any type reads as empty text without an error, even a binary or hex(4) value
    // whose non-empty data would be refused.
    row("empty string", Version5(Section + R"("Directorio"="")"), true, QString());
    row("empty expandable string", Version5(Section + R"("Directorio"=hex(2):)"), true, QString());
    row("expandable string of one zero character", Version5(Section + R"("Directorio"=hex(2):00,00)"), true, QString());
    row("empty binary: empty text, no error", Version5(Section + R"("Directorio"=hex:)"), true, QString());
    row("empty hex(4): empty text, no error", Version5(Section + R"("Directorio"=hex(4):)"), true, QString());
    // A missing value, or a key with no values, reads as empty text with no error, exactly as an
    // empty string does.
    row("value missing", Version5(Section + R"("Otro"="x")"), true, QString());
    row("key without values", Version5(Section), true, QString());
    // Non-empty data of any other type raises the invalid-type error, even a dword of zero.
    row("dword", Version5(Section + R"("Directorio"=dword:00000001)"), true, QString(), invalid);
    row("dword of zero", Version5(Section + R"("Directorio"=dword:0)"), true, QString(), invalid);
    row("binary", Version5(Section + R"("Directorio"=hex:2f,6f,70,74)"), true, QString(), invalid);
    row("multi-string", Version5(Section + R"("Directorio"=hex(7):41,00,00,00,00,00)"), true, QString(), invalid);
    row("qword", Version5(Section + R"("Directorio"=hex(b):01,00,00,00,00,00,00,00)"), true, QString(), invalid);
    // A key given only under another name, or only under another root, does not open under
    // HKEY_LOCAL_MACHINE.
    row("key missing", Version5(QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\Brusk\\Otro]\r\n\"Directorio\"=\"/x\"")),
        false, QString());
    row("key under another root",
        Version5(QStringLiteral("[HKEY_CURRENT_USER\\Software\\Brusk\\TeravonERP2017]\r\n\"Directorio\"=\"/x\"")),
        false, QString());
    // From here on, every row holds a fault that refuses the whole file, including the well-formed
    // program key written before the fault.
    row("garbage file", QByteArray("\x00\x01\x02 hello \xFF\xFE\xFD", 13), false, QString());
    row("empty file", QByteArray(), false, QString());
    row("header missing", (Section + R"("Directorio"="/opt/teravon")").toUtf8(), false, QString());
    row("wrong header", ("REGEDIT5\r\n" + Section + R"("Directorio"="/opt/teravon")").toUtf8(), false, QString());
    row("malformed line", Version5(Section + "\"Directorio\"=\"/opt/teravon\"\r\nthis is no value\r\n"), false, QString());
    row("unterminated text", Version5(Section + "\"Directorio\"=\"/opt/teravon\r\n"), false, QString());
    row("bad hex item", Version5(Section + "\"Directorio\"=hex(2):41,0g\r\n"), false, QString());
    row("hex list with an empty item", Version5(Section + "\"Directorio\"=hex(2):2f,00,,61,00\r\n"), false, QString());
    row("hex list of a comma alone", Version5(Section + "\"Directorio\"=hex(2):,\r\n"), false, QString());
    // A dword takes at most eight hex digits, so nine are refused.
    row("dword too long", Version5(Section + "\"Directorio\"=dword:123456789\r\n"), false, QString());
    // A value line needs a section above it, and a section naming an unknown root refuses the
    // file.
    row("value before the first key", Version5("\"Directorio\"=\"/x\"\r\n" + Section), false, QString());
    row("unknown root key", Version5("[HKEY_NOWHERE\\Software]\r\n" + Section + R"("Directorio"="/x")"), false, QString());
    // UTF-16LE is recognised with its byte-order mark and also without one.
    row("UTF-16LE file, as regedit writes it",
        Utf16File("Windows Registry Editor Version 5.00\r\n\r\n" + Section + "\"Directorio\"=\"/srv/Compañía\"\r\n"), true,
        QStringLiteral("/srv/Compañía"));
    row("UTF-16LE file without byte-order mark",
        Utf16File("Windows Registry Editor Version 5.00\r\n\r\n" + Section + "\"Directorio\"=\"/opt/t\"\r\n").mid(2), true,
        QStringLiteral("/opt/t"));
    row("UTF-8 file with byte-order mark",
        "\xEF\xBB\xBF" + Version5(Section + "\"Directorio\"=\"/srv/Compañía\""), true, QStringLiteral("/srv/Compañía"));
    // 8-bit bytes that are not UTF-8 are read as Windows-1252, while a REGEDIT4 file that is valid
    // UTF-8 is read as UTF-8.
    row("8-bit REGEDIT4 file", QByteArray("REGEDIT4\r\n\r\n") + Section.toLatin1() + "\"Directorio\"=\"/opt/caf\xE9\"\r\n",
        true, QStringLiteral("/opt/café"));
    row("REGEDIT4 file in UTF-8", Regedit4(Section + "\"Directorio\"=\"/srv/Compañía – 2017\"\r\n"), true,
        QStringLiteral("/srv/Compañía – 2017"));
    // Key, root and value names match regardless of case, letters beyond ASCII included, in the
    // file and in the path asked for alike; HKLM stands for HKEY_LOCAL_MACHINE.
    row("key names without regard to case",
        Version5(QStringLiteral("[hkey_local_machine\\SOFTWARE\\brusk\\teravonerp2017]\r\n\"Directorio\"=\"/opt/t\"")), true,
        QStringLiteral("/opt/t"));
    row("key asked in another case", Version5(Section + R"("Directorio"="/opt/t")"), true, QStringLiteral("/opt/t"),
        QString(), QStringLiteral("\\SOFTWARE\\BRUSK\\teravonerp2017"));
    row("key names beyond ASCII without regard to case",
        Version5(QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\Compañía\\ÁREA]\r\n\"Directorio\"=\"/srv/a\"")), true,
        QStringLiteral("/srv/a"), QString(), QStringLiteral("\\SOFTWARE\\COMPAÑÍA\\área"));
    row("value names without regard to case", Version5(Section + R"("DIRECTORIO"="/opt/t")"), true, QStringLiteral("/opt/t"));
    row("short root name", Version5(QStringLiteral("[HKLM\\Software\\Brusk\\TeravonERP2017]\r\n\"Directorio\"=\"/opt/t\"")),
        true, QStringLiteral("/opt/t"));
    // A trailing backslash in a section header names the same key.
    row("section with a trailing backslash",
        Version5(QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017\\]\r\n\"Directorio\"=\"/opt/t\"")),
        true, QStringLiteral("/opt/t"));
    // A backslash after a comma carries the hex list on to the next line, and that line's leading
    // blanks are skipped. The zero code unit before the list ends cuts the text short.
    row("continuation lines",
        Version5(Section + "\"Directorio\"=hex(2):2f,00,6f,00,\\\r\n  70,00,74,00,\\\r\n  00,00\r\n"), true,
        QStringLiteral("/opt"));
    // A line starting with a semicolon is a comment, as is the rest of a line after a value; LF
    // alone ends a line just as CRLF does.
    row("comments, blank lines and LF line ends",
        Version5(QStringLiteral("; install\n\n") + Section + "; the directory\n\n\"Directorio\"=\"/opt/t\" ; here\n\n"), true,
        QStringLiteral("/opt/t"));
    row("blanks around the equals sign", Version5(Section + R"("Directorio" = "/opt/t")"), true, QStringLiteral("/opt/t"));
    // A value given again replaces the earlier one whatever its type, so the later string reads
    // without an error.
    row("later value replaces the earlier",
        Version5(Section + "\"Directorio\"=dword:1\r\n\"Directorio\"=\"/opt/t\"\r\n"), true, QStringLiteral("/opt/t"));
    // Sections of one key add up: values from an earlier section stay when the key is given again
    // with other values.
    row("key given twice keeps both values",
        Version5(Section + "\"Directorio\"=\"/opt/t\"\r\n[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n" + Section + "\"Otro\"=\"x\"\r\n"),
        true, QStringLiteral("/opt/t"));
    // =- removes the value, but the key stays and still opens.
    row("value removed", Version5(Section + "\"Directorio\"=\"/opt/t\"\r\n\"Directorio\"=-\r\n"), true, QString());
    // A deletion section removes the key it names and every key below it, so deleting a key above
    // also removes the program key.
    row("key deleted", Version5(Section + "\"Directorio\"=\"/opt/t\"\r\n[-HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017]\r\n"),
        false, QString());
    row("key above deleted", Version5(Section + "\"Directorio\"=\"/opt/t\"\r\n[-HKEY_LOCAL_MACHINE\\Software\\Brusk]\r\n"),
        false, QString());
    row("deletion section alone", Version5(QStringLiteral("[-HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017]\r\n")),
        false, QString());
    // Values under a deletion section belong to no key; a later section creates the key afresh.
    row("deleted, then given again",
        Version5("[-HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017]\r\n\"Directorio\"=dword:1\r\n" + Section +
                 "\"Directorio\"=\"/opt/t\"\r\n"),
        true, QStringLiteral("/opt/t"));
    // The dword under the deletion of another key replaces nothing, so the program key keeps its
    // string.
    row("values under a deletion section are not read",
        Version5(Section + "\"Directorio\"=\"/opt/t\"\r\n[-HKEY_LOCAL_MACHINE\\Software\\Brusk\\Otro]\r\n\"Directorio\"=dword:1\r\n"),
        true, QStringLiteral("/opt/t"));
    // A key with no section of its own exists when a key below it is given, and it holds no
    // values.
    row("key that exists because a key below it does", Version5(Section + R"("Directorio"="/opt/t")"), true, QString(),
        QString(), QStringLiteral("\\Software\\Brusk"));
    // A key below the program key exists only when a section gives it.
    row("key below the program key missing", Version5(Section + R"("Directorio"="/opt/t")"), false, QString(),
        QString(), ProgramKey + QStringLiteral("\\Sub"));

    // @ sets the key's default value, which is read with an empty value name.
    QTest::newRow("default value")
        << Version5(Section + "@=\"/opt/default\"\r\n\"Directorio\"=\"/opt/t\"\r\n") << ProgramKey << QString() << true
        << QStringLiteral("/opt/default") << QString();
}

// The file is written again for every row, and the registry reads it anew on each open.
void RegistryTest::readValue()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(bool, opens);
    QFETCH(QString, expected);
    QFETCH(QString, error);

    RegistryFile registry;
    QVERIFY(registry.Write(file));

    const Lookup lookup = ReadDirectorio(key, name);
    QCOMPARE(lookup.opened, opens);
    QCOMPARE(lookup.error, error);
    QCOMPARE(lookup.text, expected);
}

// Loading a key straight from the path likewise gives nothing when the file does not exist.
void RegistryTest::missingFile()
{
    RegistryFile registry; // never written
    QVERIFY(!ReadDirectorio().opened);
    QVERIFY(!LoadRegistryKey(registry.path(), QStringLiteral("HKEY_LOCAL_MACHINE")).has_value());
}

// Something other than a regular file at the path counts as no file at all, so the key does not
// open.
void RegistryTest::notARegularFile()
{
    RegistryFile registry;
    QVERIFY(QDir().mkpath(registry.path()));
    QVERIFY(!ReadDirectorio().opened);
    // The directory is removed so that mkfifo can create the FIFO at the same path.
    QVERIFY(QDir().rmdir(registry.path()));

    // A FIFO would block a plain open until someone writes to it.
    QCOMPARE(::mkfifo(QFile::encodeName(registry.path()).constData(), 0600), 0);
    QVERIFY(!ReadDirectorio().opened);
}

// A file of exactly RegistryFileSizeLimit bytes still reads; one byte more and the whole file is
// refused, even though its value line has not changed.
void RegistryTest::sizeLimit()
{
    RegistryFile registry;
    const QByteArray head = Version5(Section + "\"Directorio\"=\"/opt/t\"\r\n");
    const QByteArray comment("; padding\r\n");
    QByteArray file = head;
    // Whole comment lines come first, so no line is cut. Say the head is 100 bytes and the limit
    // 1000: with an 11-byte comment, 900 / 11 gives 81 lines, 991 bytes in all, and 9 blanks fill
    // the rest.
    file += comment.repeated((RegistryFileSizeLimit - head.size()) / comment.size());
    // The blanks form a last line without a line end; a line of blanks alone parses as nothing.
    file += QByteArray(RegistryFileSizeLimit - file.size(), ' ');
    QCOMPARE(file.size(), RegistryFileSizeLimit);

    QVERIFY(registry.Write(file));
    QCOMPARE(ReadDirectorio().text, QStringLiteral("/opt/t"));

    QVERIFY(registry.Write(file + ' '));
    QVERIFY(!ReadDirectorio().opened);
}

// Nothing is kept between opens: a rewritten file gives its new value, and a removed one no longer
// opens.
void RegistryTest::readAfreshOnEachOpen()
{
    RegistryFile registry;
    QVERIFY(registry.Write(Version5(Section + R"("Directorio"="/first")")));
    QCOMPARE(ReadDirectorio().text, QStringLiteral("/first"));
    QVERIFY(registry.Write(Version5(Section + R"("Directorio"="/second")")));
    QCOMPARE(ReadDirectorio().text, QStringLiteral("/second"));
    QVERIFY(QFile::remove(registry.path()));
    QVERIFY(!ReadDirectorio().opened);
}

// Asking to create fails for the existing key and for a new one alike, and the file is still byte
// for byte as written afterwards.
void RegistryTest::neverCreatesKeys()
{
    RegistryFile registry;
    const QByteArray file = Version5(Section + R"("Directorio"="/opt/t")");
    QVERIFY(registry.Write(file));

    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    QVERIFY(!reg.OpenKey(ProgramKey, true));
    QVERIFY(!reg.OpenKey(QStringLiteral("\\Software\\Brusk\\Nueva"), true));
    QVERIFY(!reg.OpenKey(QStringLiteral("\\Software\\Brusk\\Nueva"), false));

    QFile check(registry.path());
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), file);
}

// Opening with KEY_ALL_ACCESS or KEY_WRITE fails even for an existing key, while OpenKeyReadOnly
// opens it and sets the access to KEY_READ.
void RegistryTest::writeAccessRefused()
{
    RegistryFile registry;
    QVERIFY(registry.Write(Version5(Section + R"("Directorio"="/opt/t")")));

    TRegistry reg(KEY_ALL_ACCESS);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    QVERIFY(!reg.OpenKey(ProgramKey, false));
    reg.SetAccess(KEY_WRITE);
    QVERIFY(!reg.OpenKey(ProgramKey, false));

    QVERIFY(reg.OpenKeyReadOnly(ProgramKey));
    QCOMPARE(reg.Access(), KEY_READ);
    QCOMPARE(reg.ReadString(QStringLiteral("Directorio")), QStringLiteral("/opt/t"));
}

void RegistryTest::relativeKeys()
{
    RegistryFile registry;
    QVERIFY(registry.Write(Version5(Section + "\"Directorio\"=\"/opt/t\"\r\n" +
                                    "[HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017\\Sub]\r\n\"Directorio\"=\"/sub\"\r\n")));

    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    QVERIFY(reg.OpenKey(QStringLiteral("Software\\Brusk"), false)); // no key open: from the root
    // CurrentPath holds the key without a leading backslash, however it was opened.
    QCOMPARE(reg.CurrentPath(), QStringLiteral("Software\\Brusk"));
    QVERIFY(reg.OpenKey(QStringLiteral("TeravonERP2017"), false)); // from the current key
    QCOMPARE(reg.CurrentPath(), QStringLiteral("Software\\Brusk\\TeravonERP2017"));
    QCOMPARE(reg.ReadString(QStringLiteral("Directorio")), QStringLiteral("/opt/t"));

    QVERIFY(!reg.OpenKey(QStringLiteral("Missing"), false)); // a failed open keeps the key
    QCOMPARE(reg.CurrentPath(), QStringLiteral("Software\\Brusk\\TeravonERP2017"));
    QVERIFY(reg.OpenKey(QStringLiteral("Sub"), false));
    QCOMPARE(reg.ReadString(QStringLiteral("Directorio")), QStringLiteral("/sub"));

    QVERIFY(reg.OpenKey(ProgramKey, false)); // leading backslash: from the root
    QCOMPARE(reg.CurrentPath(), QStringLiteral("Software\\Brusk\\TeravonERP2017"));
    QCOMPARE(reg.ReadString(QStringLiteral("Directorio")), QStringLiteral("/opt/t"));
}

// A new TRegistry starts at HKEY_CURRENT_USER, where this export has no such key. After the root
// key changes, reading gives empty text and not an exception.
void RegistryTest::rootKeyChoosesTheSection()
{
    RegistryFile registry;
    QVERIFY(registry.Write(Version5(Section + R"("Directorio"="/opt/t")")));

    TRegistry reg(KEY_READ);
    QCOMPARE(reg.RootKey(), HKEY_CURRENT_USER);
    QVERIFY(!reg.OpenKey(ProgramKey, false));
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    QVERIFY(reg.OpenKey(ProgramKey, false));
    reg.SetRootKey(HKEY_USERS); // closes the key
    QCOMPARE(reg.CurrentPath(), QString());
    QCOMPARE(reg.ReadString(QStringLiteral("Directorio")), QString());
}

// Reading before any key is opened, or after CloseKey, gives empty text and throws nothing.
void RegistryTest::closedKeyReadsNothing()
{
    RegistryFile registry;
    QVERIFY(registry.Write(Version5(Section + R"("Directorio"="/opt/t")")));

    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    QCOMPARE(reg.ReadString(QStringLiteral("Directorio")), QString());
    QVERIFY(reg.OpenKey(ProgramKey, false));
    reg.CloseKey();
    QCOMPARE(reg.CurrentPath(), QString());
    QCOMPARE(reg.ReadString(QStringLiteral("Directorio")), QString());
}

// The registry error is caught as the library's Exception base, and what() gives the same message
// as Message(), in UTF-8.
void RegistryTest::errorIsTheLibraryException()
{
    RegistryFile registry;
    QVERIFY(registry.Write(Version5(Section + R"("Directorio"=dword:00000010)")));

    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    QVERIFY(reg.OpenKey(ProgramKey, false));
    try {
        reg.ReadString(QStringLiteral("Directorio"));
        QFAIL("a number read as text must raise");
    } catch (const Exception &e) {
        QVERIFY(dynamic_cast<const ERegistryException *>(&e) != nullptr);
        QCOMPARE(e.Message(), QStringLiteral("Invalid data type for 'Directorio'"));
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Invalid data type for 'Directorio'"));
    }
}

void RegistryTest::parseErrorNamesTheLine()
{
    QString error;
    const QByteArray file = Version5(Section + "\"Directorio\"=\"/opt/t\"\r\n\"Otro\"=hex:zz\r\n");
    QVERIFY(!ParseRegistryExport(file, &error).has_value());
    QVERIFY2(error.startsWith(QStringLiteral("line 5:")), qPrintable(error));
}

// Each file mixes sections, deletions and spellings, so that the values of a key depend on lines
// outside its own sections. The rows whose titles start with "refused" must fail to parse.
void RegistryTest::oneKeyAsTheWholeFile_data()
{
    QTest::addColumn<QByteArray>("file");

    // A section header without its closing bracket; k.mid(1) drops its opening bracket, so that
    // "[-" can be put in front of it for a deletion.
    const QString k = QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017");
    auto row = [](const char *title, const QString &body) { QTest::newRow(title) << Version5(body); };
    // Deleting a key below must leave the key above it, and that key's values, in place.
    row("key below deleted: the key stays",
        k + "]\r\n\"a\"=\"1\"\r\n" + k + "\\Sub]\r\n\"b\"=\"2\"\r\n[-" + k.mid(1) + "\\Sub]\r\n");
    row("key that only a deleted key below made",
        k + "\\A\\B]\r\n\"b\"=\"2\"\r\n[-" + k.mid(1) + "\\A\\B]\r\n");
    // Deletions of keys never given, in an order where the one below comes first.
    row("deleting a key that never was", "[-" + k.mid(1) + "\\Sub]\r\n[-" + k.mid(1) + "]\r\n[HKLM\\Software\\Other]\r\n");
    // The key above is deleted along with the program key, and then a key below is given again.
    row("key above deleted, then a key below given",
        k + "]\r\n\"a\"=\"1\"\r\n[-HKEY_LOCAL_MACHINE\\Software]\r\n" + k + "\\Sub]\r\n\"b\"=\"2\"\r\n");
    row("deleted between two sections of the key",
        k + "]\r\n\"a\"=\"1\"\r\n[-" + k.mid(1) + "]\r\n" + k + "]\r\n\"b\"=\"2\"\r\n");
    // Values of the key over two sections, with a same-named value in another key in between, and
    // a removal at the end.
    row("values of one key over several sections",
        k + "]\r\n\"a\"=\"1\"\r\n[HKCU\\Software]\r\n\"a\"=\"x\"\r\n" + k + "]\r\n\"b\"=dword:2\r\n\"a\"=-\r\n");
    // Keys whose names share a beginning: the program key with a letter added, and a parent name
    // cut short, are both deleted.
    row("neighbours whose names begin alike",
        k + "]\r\n\"a\"=\"1\"\r\n" + k + "X]\r\n\"a\"=\"2\"\r\n[-" + k.mid(1) + "X]\r\n[-HKEY_LOCAL_MACHINE\\Software\\Bru]\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\BruskY\\Sub]\r\n");
    // Values set on a root key itself and on the key just below it.
    row("root key values", QStringLiteral("[HKEY_LOCAL_MACHINE]\r\n@=\"root\"\r\n[HKLM\\Software]\r\n\"a\"=hex(2):41,00\r\n"));
    // Section names with a doubled or a trailing backslash, which must name the same keys as the
    // single-backslash spelling.
    row("names in other cases and short root names",
        QStringLiteral("[hklm\\SOFTWARE\\brusk\\TERAVONerp2017]\r\n\"Directorio\"=\"/a\"\r\n"
                       "[-HKEY_LOCAL_MACHINE\\software\\BRUSK\\teravonerp2017\\x]\r\n[HKEY_LOCAL_MACHINE\\\\Software\\Brusk\\]\r\n"
                       "\"DIRECTORIO\"=hex(1):2f,00\r\n"));
    row("values under a deletion section", "[-" + k.mid(1) + "]\r\n\"a\"=\"1\"\r\n" + k + "\\Sub]\r\n");
    // A fault refuses the whole file even when it sits in a key other than the one asked for.
    row("refused: a bad value in another key", k + "]\r\n\"a\"=\"1\"\r\n[HKLM\\Software\\Other]\r\n\"b\"=hex:1,2,zz\r\n");
    // Deleting a whole root key is refused.
    row("refused: a root key deleted", k + "]\r\n\"a\"=\"1\"\r\n[-HKEY_CURRENT_USER]\r\n");
    // A file that ends just after a continuation backslash is refused.
    row("refused: cut after a continuation", k + "]\r\n\"a\"=\"1\"\r\n\"b\"=hex:01,\\\r\n");
}

// Opening one key gives exactly what the whole file holds for that key: the
// same keys exist, with the same values, and a refused file is refused alike.
void RegistryTest::oneKeyAsTheWholeFile()
{
    QFETCH(QByteArray, file);

    QString wholeError;
    const std::optional<RegistryContents> whole = ParseRegistryExport(file, &wholeError);
    // The whole parse must fail for exactly the rows marked refused in their titles.
    QCOMPARE(!whole, QByteArray(QTest::currentDataTag()).startsWith("refused"));
    // Fixed paths, some with no key and one under an unknown root, in other cases, with HKLM and
    // with doubled or trailing backslashes.
    QStringList paths = {
        QStringLiteral("HKEY_LOCAL_MACHINE"),
        QStringLiteral("HKLM\\SOFTWARE"),
        QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Bru"),
        QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Brusk"),
        QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017"),
        QStringLiteral("hkey_local_machine\\software\\BRUSK\\\\teravonerp2017\\"),
        QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017X"),
        QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017\\Sub"),
        QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017\\A"),
        QStringLiteral("HKEY_CURRENT_USER\\Software"),
        QStringLiteral("HKEY_NOWHERE\\Software"),
    };
    // Every key the whole parse found is checked too, so that none of the file's keys is missed.
    if (whole)
        paths += whole->KeyPaths();

    // std::as_const keeps the range loop from detaching the list.
    for (const QString &path : std::as_const(paths)) {
        QString oneError;
        // Parsing one key must give values exactly when the whole parse holds that key, and then
        // the same values.
        const std::optional<RegistryValues> one = ParseRegistryKey(file, path, &oneError);
        const RegistryValues *expected = whole ? whole->Values(path) : nullptr;
        QVERIFY2(one.has_value() == (expected != nullptr), qPrintable(path));
        if (expected)
            QVERIFY2(*one == *expected, qPrintable(path));
        // For a refused file, any path that CanonicalPath accepts must report the same error as
        // the whole parse.
        if (!whole && RegistryContents::CanonicalPath(path))
            QCOMPARE(oneError, wholeError);
    }
}

// An unset or empty variable falls back to the default path, and the variable is unset again at
// the end so later tests start without it.
void RegistryTest::filePathFromEnvironment()
{
    qunsetenv("QUENLITH_REGISTRY");
    QCOMPARE(RegistryFilePath(), QStringLiteral("/etc/quenlith/registry.reg"));
    qputenv("QUENLITH_REGISTRY", "");
    QCOMPARE(RegistryFilePath(), QStringLiteral("/etc/quenlith/registry.reg"));
    qputenv("QUENLITH_REGISTRY", "/tmp/other.reg");
    QCOMPARE(RegistryFilePath(), QStringLiteral("/tmp/other.reg"));
    qunsetenv("QUENLITH_REGISTRY");
}

namespace {

// Bytes 0x80 to 0xFF as Windows converts them from its ANSI code page 1252:
// 0x80 to 0x9F as the code page's table has them (its five undefined bytes
// giving the control character of the same number), 0xA0 to 0xFF the
// character of the same number.
QString Windows1252High()
{
    // Thirty-two characters, one for each byte from 0x80 to 0x9F, in byte order.
    QString text = QString::fromUtf16(u"\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021"
                                      u"\u02C6\u2030\u0160\u2039\u0152\u008D\u017D\u008F"
                                      u"\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014"
                                      u"\u02DC\u2122\u0161\u203A\u0153\u009D\u017E\u0178");
    // Ninety-six more, so there are 128 in all, matching the bytes of HighBytes one for one.
    for (char16_t c = 0xA0; c <= 0xFF; ++c)
        text += QChar(c);
    return text;
}

// The counter is an int, so reaching 0xFF ends the loop instead of wrapping back to 0.
QByteArray HighBytes()
{
    QByteArray bytes;
    for (int b = 0x80; b <= 0xFF; ++b)
        bytes.append(static_cast<char>(b));
    return bytes;
}

} // namespace

// An ANSI program (and regedit's REGEDIT4 export) writes 8-bit text in the
// system's code page, Windows-1252.
void RegistryTest::ansiTextIsWindows1252_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected");

    // toLatin1 leaves the ASCII section header unchanged, so the appended high bytes are the only
    // 8-bit ones in the file.
    const QByteArray regedit4 = "REGEDIT4\r\n\r\n" + Section.toLatin1();
    const QByteArray version5 = "Windows Registry Editor Version 5.00\r\n\r\n" + Section.toLatin1();
    QTest::newRow("REGEDIT4 string value") << regedit4 + "\"Directorio\"=\"" + HighBytes() + "\"\r\n"
                                           << Windows1252High();
    // hex(2) ends its text at the appended zero byte, while hex(1) reads all its bytes without
    // needing one.
    QTest::newRow("REGEDIT4 hex(2) value")
        << regedit4 + "\"Directorio\"=hex(2):" + HexList(HighBytes() + '\0').toLatin1() + "\r\n"
        << Windows1252High();
    QTest::newRow("REGEDIT4 hex(1) value")
        << regedit4 + "\"Directorio\"=hex(1):" + HexList(HighBytes()).toLatin1() + "\r\n"
        << Windows1252High();
    // Even under a version 5 header, bytes that are not valid UTF-8 are read as Windows-1252.
    QTest::newRow("8-bit version 5 file, string value") << version5 + "\"Directorio\"=\"" + HighBytes() + "\"\r\n"
                                                        << Windows1252High();
    // The hex(2) list ends in its zero, which ends the text and is not part of it.
    QTest::newRow("the undefined bytes alone") << regedit4 + "\"Directorio\"=hex(2):81,8d,8f,90,9d,00\r\n"
                                               << QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D");
}

// Read as the program reads it, each row must give the whole expected text with no error.
void RegistryTest::ansiTextIsWindows1252()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);

    RegistryFile registry;
    QVERIFY(registry.Write(file));
    const Lookup lookup = ReadDirectorio();
    QVERIFY(lookup.opened);
    QCOMPARE(lookup.error, QString());
    QCOMPARE(lookup.text, expected);
}

// The program's start: the install directory from the registry, then the
// server list in it, as the window reads them.
void RegistryTest::ansiExportFindsTheServerList_data()
{
    QTest::addColumn<bool>("asHex");
    QTest::newRow("string value") << false;
    QTest::newRow("hex(2) value") << true;
}

void RegistryTest::ansiExportFindsTheServerList()
{
    QFETCH(bool, asHex);

    QTemporaryDir dir;
    // The install directory's name needs Windows-1252 beyond ASCII, and the server list is written
    // into it.
    const QString install = dir.path() + QStringLiteral("/Compañía – 2017");
    QVERIFY(QDir().mkpath(install));
    QVERIFY(WriteFile(install + QStringLiteral("/SERVIDORES.cfg"), "localhost:/srv/datos\r\n/srv/otros\r\n"));

    // The temporary path must come through Latin-1 unchanged, so that its bytes can go into the
    // 8-bit export as they are.
    QVERIFY2(QString::fromLatin1(dir.path().toLatin1()) == dir.path(), "a temporary folder that Windows-1252 can name");
    const QByteArray directory = dir.path().toLatin1() + "/Compa\xF1\xED\x61 \x96 2017"; // in Windows-1252
    // As hex(2) the bytes need a zero to end them; as a string they go between quotes.
    const QByteArray value = asHex ? "hex(2):" + HexList(directory + '\0').toLatin1() : '"' + directory + '"';
    RegistryFile registry;
    QVERIFY(registry.Write("REGEDIT4\r\n\r\n" + Section.toLatin1() + "\"Directorio\"=" + value + "\r\n"));

    const Lookup lookup = ReadDirectorio();
    QVERIFY(lookup.opened);
    QCOMPARE(lookup.text, install);
    // Joined with a backslash and then made native, as the program builds the path. The list's
    // CRLF line ends do not appear in its entries.
    const QList<QByteArray> entries = ReadServerListFile(NativePath(lookup.text + QStringLiteral("\\SERVIDORES.cfg")));
    QCOMPARE(entries, (QList<QByteArray>{"localhost:/srv/datos", "/srv/otros"}));
}

namespace {

// Exports of the program's key as regedit writes them: version 5 in UTF-16LE,
// REGEDIT4 in the ANSI code page; the directory as an expandable string, its
// hex list wrapped onto a continuation line.
const QString Export5 =
    QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brusk\\TeravonERP2017]\r\n"
                   "\"Directorio\"=hex(2):2f,00,73,00,72,00,76,00,2f,00,43,00,6f,00,6d,00,70,00,61,\\\r\n"
                   "  00,f1,00,ed,00,61,00,20,00,13,20,20,00,32,00,30,00,31,00,37,00,00,00\r\n"
                   "\"Version\"=\"2017\"\r\n\r\n");
// In REGEDIT4, hex(2) holds one byte per character and a single zero at the end; the list is
// wrapped onto a continuation line here too.
const QString Export4 =
    QStringLiteral("REGEDIT4\r\n\r\n"
                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brusk\\TeravonERP2017]\r\n"
                   "\"Directorio\"=hex(2):2f,73,72,76,2f,43,6f,6d,70,61,f1,ed,61,20,96,20,32,30,31,\\\r\n"
                   "  37,00\r\n"
                   "\"Version\"=\"2017\"\r\n\r\n");

// The export's bytes up to `offset` characters from the first `marker` in
// its text.
QByteArray CutAt(const QString &text, const QString &marker, qsizetype offset)
{
    // A marker that is not in the export stops the run at once, instead of letting the row cut at
    // an unintended place.
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        qFatal("not in the export: %s", qPrintable(marker));
    // offset may be negative, to cut before the marker: the CRLF marker with -3 stops three
    // characters before the header's line end.
    const QString kept = text.first(at + offset);
    // Only Export5 starts with W, from its header; it is written as UTF-16LE with a mark, and
    // Export4 as 8-bit bytes.
    return text.startsWith(u'W') ? Utf16File(kept) : kept.toLatin1();
}

} // namespace

void RegistryTest::cutExportGivesNoKeys_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("directory"); // null: no keys

    const QString whole = QStringLiteral("/srv/Compañía – 2017");

    // Each place is cut in both exports, by its offset in the text before encoding, so the same
    // spot is cut in both encodings.
    for (const QString *text : {&Export5, &Export4}) {
        const QByteArray version = text == &Export5 ? "version 5, " : "REGEDIT4, ";
        // Without a directory argument, the cut must give no keys.
        auto row = [&](const char *where, const char *marker, qsizetype offset, const QString &directory = QString()) {
            QTest::newRow(version + where) << CutAt(*text, QString::fromLatin1(marker), offset) << directory;
        };
        // Cutting at the text's own length keeps it all, so it reads whole and gives the
        // directory.
        QTest::newRow(version + "whole") << CutAt(*text, *text, text->size()) << whole;
        // Just after the CRLF that ends the directory's line, so the file ends between two lines
        // and reads whole.
        row("after the directory's line", "\r\n\"Version", 2, whole);
        // The continuation marker is comma, backslash and CRLF, four characters. Offsets 1, 2, 4
        // and 6 cut after the comma, the backslash, the line end and the two leading blanks.
        row("after the comma before a continuation", ",\\\r\n", 1);
        row("after a continuation backslash", ",\\\r\n", 2);
        row("after a continuation backslash and its line end", ",\\\r\n", 4);
        row("after the blanks that start the continued line", ",\\\r\n", 6);
        // "hex(2):2f," is ten characters, so the cut falls right after the list's first comma.
        row("after a comma inside the hex list", "hex(2):2f,", 10);
        // Four characters of marker, two blanks and "00," make nine, so the cut falls after the
        // continued line's first comma.
        row("after a comma on the continued line", ",\\\r\n", 9);
        row("inside the header", "\r\n", -3);
        row("inside the key name", "Brusk", 3);
        row("inside the value name", "\"Directorio", 6);
        row("after the equals sign", "=hex", 1);
        row("inside the value type", "hex(2", 5);
        // The marker is eleven characters, so the cut leaves one character of the quoted text with
        // no closing quote.
        row("inside quoted text", "\"Version\"=\"", 12);
    }
}

// A file cut short gives no keys: the program then says it found no key,
// rather than reading a directory that the cut has shortened. (A cut at a line
// end, or between two items of a hex list, leaves a file that reads whole.)
void RegistryTest::cutExportGivesNoKeys()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, directory);

    // The whole-file parse and the program's lookup must agree: either the file reads and gives
    // the full directory, or it gives no keys at all.
    QCOMPARE(ParseRegistryExport(file).has_value(), !directory.isNull());
    RegistryFile registry;
    QVERIFY(registry.Write(file));
    const Lookup lookup = ReadDirectorio();
    QCOMPARE(lookup.opened, !directory.isNull());
    QCOMPARE(lookup.text, directory);
}

QTEST_GUILESS_MAIN(RegistryTest)
#include "tst_registry.moc"
