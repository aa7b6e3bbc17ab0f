// Reading the install directory from registry exports of about 15 MiB (just
// under the reader's 16 MiB limit), the way the program reads it: a registry
// object opens the program's key and reads Directorio. Two files, the
// program's key last in each: an export as regedit writes one (UTF-16LE with a
// byte-order mark, keys with strings, numbers and wrapped hex lists), and an
// 8-bit file of a million small keys of one value each.
//
// ratio= compares the reader's time (open the key, read the value) with a raw
// read of the same file's bytes and their decoding into text, the least that
// any reader of the file must do; best of 5 runs on each side, the larger of
// the two files' ratios.
// Also printed for each file: the reader's time (target <= 1 s), the peak
// memory of one read, measured in a fresh process, as a multiple of the
// file's size (target <= 10x), and the time per byte against a file of the
// same make a tenth of its size (target <= 1.2: the time grows linearly).

#include "os/registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

using namespace quenlith;

namespace {

constexpr int kRuns = 5;
const QString ProgramKey = QStringLiteral("\\Software\\Brusk\\TeravonERP2017");

// A hex list as regedit writes it: items of two digits joined by commas, the
// line broken after about 76 characters with a backslash and continued on the
// next line after two blanks.
QString WrappedHex(const QString &head, const QByteArray &bytes)
{
    QString text = head;
    qsizetype column = head.size();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        text += QStringLiteral("%1").arg(static_cast<uchar>(bytes[i]), 2, 16, QLatin1Char('0'));
        column += 2;
        if (i + 1 == bytes.size())
            break;
        text += QLatin1Char(',');
        ++column;
        if (column > 76) {
            text += QStringLiteral("\\\r\n  ");
            column = 2;
        }
    }
    return text + QStringLiteral("\r\n");
}

QByteArray Utf16Le(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// An export of about `size` bytes.
QByteArray RegistryExport(qint64 size)
{
    QByteArray file("\xFF\xFE");
    file += Utf16Le(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"));
    const QString tail = QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017]\r\n"
                                        "\"Directorio\"=\"/opt/teravon\"\r\n\r\n");
    const qint64 room = size - Utf16Le(tail).size();
    for (int key = 0; file.size() < room; ++key) {
        QString text = QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor%1\\Product%2\\Settings%3]\r\n")
                           .arg(key / 1000)
                           .arg(key / 10 % 100)
                           .arg(key);
        text += QStringLiteral("\"InstallPath\"=\"C:\\\\Program Files\\\\Vendor%1\\\\bin\\\\module%2.dll\"\r\n")
                    .arg(key / 1000)
                    .arg(key);
        text += QStringLiteral("\"Version\"=dword:%1\r\n").arg(key, 8, 16, QLatin1Char('0'));
        if (key % 3 == 0)
            text += WrappedHex(QStringLiteral("\"DataPath\"=hex(2):"),
                               Utf16Le(QStringLiteral("%ProgramData%\\Vendor%1\\cache\\%2").arg(key / 1000).arg(key)) +
                                   QByteArray(2, '\0'));
        if (key % 4 == 0) {
            QByteArray blob;
            for (int i = 0; i < 40; ++i)
                blob.append(static_cast<char>((key * 7 + i * 13) & 0xFF));
            text += WrappedHex(QStringLiteral("\"Settings\"=hex:"), blob);
        }
        text += QStringLiteral("\r\n");
        file += Utf16Le(text);
    }
    return file + Utf16Le(tail);
}

// An 8-bit export of about `size` bytes of small keys with one value each.
QByteArray ManySmallKeys(qint64 size)
{
    QByteArray file("Windows Registry Editor Version 5.00\r\n\r\n");
    const QByteArray tail("[HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017]\r\n\"Directorio\"=\"/opt/teravon\"\r\n");
    for (int key = 0; file.size() < size - tail.size(); ++key)
        file += "[HKEY_LOCAL_MACHINE\\Software\\Keys\\K" + QByteArray::number(key) + "]\r\n\"Value\"=\"" +
                QByteArray::number(key) + "\"\r\n";
    return file + tail;
}

double Seconds(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Spread {
    double best, median, worst;
};

Spread SpreadOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2], times.back()};
}

QString ReadDirectorio()
{
    TRegistry registry(KEY_READ);
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!registry.OpenKey(ProgramKey, false))
        return QString();
    return registry.ReadString(QStringLiteral("Directorio"));
}

// What every reader must do at least: the file's bytes, decoded into text.
qsizetype RawReadAndDecode(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    const bool utf16 = bytes.startsWith("\xFF\xFE");
    QStringDecoder decoder(utf16 ? QStringDecoder::Utf16LE : QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(QByteArrayView(bytes).sliced(utf16 ? 2 : 0));
    return text.size();
}

// Resident memory of this process in bytes: "VmRSS" or "VmHWM" (the peak).
qint64 ResidentBytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').front().toLongLong() * 1024;
    }
    return -1;
}

// In a fresh process: the growth of the peak resident memory while the
// install directory is read once.
int MeasurePeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5"); // starts the peak afresh from what is resident now
    clear.close();
    const qint64 before = ResidentBytes("VmRSS");
    const QString directory = ReadDirectorio();
    const qint64 peak = ResidentBytes("VmHWM");
    std::printf("%lld %s\n", static_cast<long long>(peak - before), qPrintable(directory));
    return directory.isEmpty() ? 1 : 0;
}

qint64 PeakInFreshProcess(const QString &path)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUENLITH_REGISTRY"), path);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak")});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().split(' ').front().toLongLong();
}

struct Result {
    QString name;
    qint64 bytes = 0;
    Spread raw{}, reader{};
    double perByte = 0; // time per byte against the file a tenth of its size
    qint64 peak = 0;
};

// Writes `make`'s file of `size` bytes and its tenth, and measures both.
std::optional<Result> Measure(const QTemporaryDir &dir, const QString &name, QByteArray (*make)(qint64), qint64 size)
{
    Result result;
    result.name = name;
    const QString big = dir.filePath(name + QStringLiteral(".reg"));
    const QString small = dir.filePath(name + QStringLiteral("-small.reg"));
    for (const auto &[path, bytes] : {std::pair{big, size}, std::pair{small, size / 10}}) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(make(bytes)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return std::nullopt;
        }
    }
    result.bytes = QFile(big).size();

    std::vector<double> raw, reader, readerSmall;
    qputenv("QUENLITH_REGISTRY", QFile::encodeName(big));
    for (int run = 0; run < kRuns; ++run) {
        raw.push_back(Seconds([&] { RawReadAndDecode(big); }));
        QString found;
        reader.push_back(Seconds([&] { found = ReadDirectorio(); }));
        if (found != QStringLiteral("/opt/teravon")) {
            std::fprintf(stderr, "%s: the reader did not find the install directory\n", qPrintable(name));
            return std::nullopt;
        }
    }
    qputenv("QUENLITH_REGISTRY", QFile::encodeName(small));
    for (int run = 0; run < kRuns; ++run)
        readerSmall.push_back(Seconds([&] { ReadDirectorio(); }));

    result.raw = SpreadOf(raw);
    result.reader = SpreadOf(reader);
    result.perByte = (result.reader.best / double(result.bytes)) / (SpreadOf(readerSmall).best / double(QFile(small).size()));
    result.peak = PeakInFreshProcess(big);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--peak")))
        return MeasurePeak();

    QTemporaryDir dir;
    const qint64 size = RegistryFileSizeLimit - 1024 * 1024;
    const std::optional<Result> results[] = {
        Measure(dir, QStringLiteral("regedit export (UTF-16LE)"), RegistryExport, size),
        Measure(dir, QStringLiteral("a million small keys (8-bit)"), ManySmallKeys, size),
    };
    const double mib = 1024.0 * 1024.0;
    double ratio = 0;
    for (const std::optional<Result> &r : results) {
        if (!r)
            return 1;
        std::printf("%s, %.2f MiB:\n", qPrintable(r->name), r->bytes / mib);
        std::printf("  raw read+decode: best %.3f s, median %.3f s, worst %.3f s\n", r->raw.best, r->raw.median,
                    r->raw.worst);
        std::printf("  reader: best %.3f s, median %.3f s, worst %.3f s (target <= 1 s)\n", r->reader.best,
                    r->reader.median, r->reader.worst);
        std::printf("  peak memory of one read: %.1f MiB = %.2fx the file's size (target <= 10x)\n", r->peak / mib,
                    double(r->peak) / double(r->bytes));
        std::printf("  time per byte, this file / a tenth of it: %.2f (target <= 1.2)\n", r->perByte);
        std::printf("  reader / raw: %.2f\n", r->reader.best / r->raw.best);
        ratio = std::max(ratio, r->reader.best / r->raw.best);
    }
    std::printf("ratio=%.2f\n", ratio);
    return 0;
}
