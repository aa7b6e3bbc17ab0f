// Reading the install directory from a registry export of about 15 MiB (just
// under the reader's 16 MiB limit), the way the program reads it: a registry
// object opens the program's key and reads Directorio. The file is written as
// regedit writes an export: UTF-16LE with a byte-order mark, many keys with
// strings, numbers and wrapped hex lists, the program's key last.
//
// ratio= compares the reader's time (open the key, read the value) with a raw
// read of the same file's bytes and their decoding into text, the least that
// any reader of the file must do; best of 5 runs on each side.
// Also printed: the peak memory of reading, measured in a fresh process, as a
// multiple of the file's size (target <= 10x), the reader's time (target
// <= 1 s), and the time per byte of the 15 MiB file against a file a tenth of
// its size of the same make (target <= 1.2: the reader's time grows linearly).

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
    QStringDecoder decoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
    const QString text = decoder(QByteArrayView(bytes).sliced(2));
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--peak")))
        return MeasurePeak();

    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.reg"));
    const QString small = dir.filePath(QStringLiteral("small.reg"));
    const qint64 bigSize = RegistryFileSizeLimit - 1024 * 1024;
    const qint64 smallSize = bigSize / 10;
    for (const auto &[path, size] : {std::pair{big, bigSize}, std::pair{small, smallSize}}) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(RegistryExport(size)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const qint64 bigBytes = QFile(big).size();
    const qint64 smallBytes = QFile(small).size();

    std::vector<double> raw, reader, readerSmall;
    qputenv("QUENLITH_REGISTRY", QFile::encodeName(big));
    for (int run = 0; run < kRuns; ++run) {
        raw.push_back(Seconds([&] { RawReadAndDecode(big); }));
        QString found;
        reader.push_back(Seconds([&] { found = ReadDirectorio(); }));
        if (found != QStringLiteral("/opt/teravon")) {
            std::fprintf(stderr, "the reader did not find the install directory\n");
            return 1;
        }
    }
    qputenv("QUENLITH_REGISTRY", QFile::encodeName(small));
    for (int run = 0; run < kRuns; ++run)
        readerSmall.push_back(Seconds([&] { ReadDirectorio(); }));

    const qint64 peak = PeakInFreshProcess(big);
    const Spread r = SpreadOf(raw), o = SpreadOf(reader), s = SpreadOf(readerSmall);
    const double mib = 1024.0 * 1024.0;
    std::printf("file: %.2f MiB (UTF-16LE export); small file: %.2f MiB\n", bigBytes / mib, smallBytes / mib);
    std::printf("raw read+decode: best %.3f s, median %.3f s, worst %.3f s\n", r.best, r.median, r.worst);
    std::printf("reader: best %.3f s, median %.3f s, worst %.3f s (target <= 1 s)\n", o.best, o.median, o.worst);
    std::printf("peak memory of one read: %.1f MiB = %.2fx the file's size (target <= 10x)\n", peak / mib,
                double(peak) / double(bigBytes));
    std::printf("time per byte, big file / small file: %.2f (target <= 1.2)\n",
                (o.best / double(bigBytes)) / (s.best / double(smallBytes)));
    std::printf("ratio=%.2f\n", o.best / r.best);
    return 0;
}
