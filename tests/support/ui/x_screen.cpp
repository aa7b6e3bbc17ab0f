/*
 * Starts a bare Xvfb and reads back its display number, finds a window's place by asking xwininfo,
 * and grabs and compares screen pixels. ScreenWatch starts this same test program again with
 * "--watch-screen", passing the rectangle, the duration and a temporary directory, and that
 * process runs WatchScreenMain. WatchScreenMain saves each changed picture there as a numbered PNG
 * and prints "watching" after the first one. Pictures waits for that process to end and loads the
 * PNGs back in the order they were taken.
 */
#include "support/ui/x_screen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>

namespace quenlith::test {

bool OnXDisplay()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

BareXServer::BareXServer()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        error_ = QStringLiteral("Xvfb is not installed");
        return;
    }
    // -displayfd: Xvfb picks a free display number and writes it on the descriptor.
    server_.setProgram(xvfb);
    // Descriptor 1 is Xvfb's standard output, which is read below apart from its error output.
    // "-br" gives a black root window, which NonBlackArea relies on.
    server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp"), QStringLiteral("-br")});
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    server_.start();
    if (!server_.waitForStarted(10000)) {
        error_ = QStringLiteral("Xvfb did not start: ") + server_.errorString();
        return;
    }
    QByteArray number;
    // The output can come in pieces, so reading goes on until a whole line is in, or until ten
    // seconds pass without data.
    while (!number.contains('\n') && server_.waitForReadyRead(10000))
        number += server_.readAllStandardOutput();
    number = number.trimmed();
    if (number.isEmpty()) {
        error_ = QStringLiteral("Xvfb gave no display number: ") + QString::fromLocal8Bit(server_.readAllStandardError());
        return;
    }
    // For example, "99\n" trimmed gives ":99".
    display_ = QLatin1Char(':') + QString::fromLatin1(number);
}

BareXServer::~BareXServer()
{
    // The server is not running when the constructor failed before starting it, or when Xvfb has
    // already exited.
    if (server_.state() == QProcess::NotRunning)
        return;
    // A polite stop comes first; Xvfb is killed only if it has not ended within five seconds.
    server_.terminate();
    if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished(5000);
    }
}

QRect WindowOnScreen(const QString &title)
{
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {QStringLiteral("-name"), title});
    // A timeout, a crash or a nonzero exit (as when no window has that title) gives an empty
    // rectangle.
    if (!info.waitForFinished(10000) || info.exitStatus() != QProcess::NormalExit || info.exitCode() != 0)
        return {};
    const QString text = QString::fromLocal8Bit(info.readAllStandardOutput());
    // Reads the integer after "label:"; for example, "Width: 300" gives 300, and a missing line
    // gives -1.
    const auto number = [&text](const char *label) {
        const QRegularExpression line(QLatin1String(label) + QStringLiteral(":\\s*(-?\\d+)"));
        const QRegularExpressionMatch match = line.match(text);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    const int width = number("Width"), height = number("Height");
    if (width <= 0 || height <= 0)
        return {};
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), width, height);
}

QImage ScreenPixels(const QRect &rect)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // Window id 0 grabs the whole screen's pixels within the rectangle, not one window's. RGB32
    // lets the loops below read rows as QRgb.
    return screen->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

double DifferingShare(const QImage &a, const QImage &b)
{
    // Two null images count as wholly different, which also keeps the division below from being by
    // zero.
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    for (int y = 0; y < first.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(first.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x)
            differing += (p[x] & 0xffffff) != (q[x] & 0xffffff);
    }
    return double(differing) / (double(first.width()) * first.height());
}

QRect NonBlackArea()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QImage image = ScreenPixels(screen->geometry());
    // The bounds start beyond the far edges, so the first non-black pixel sets all four. If right
    // is still -1 at the end, the screen is all black.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((row[x] & 0xffffff) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // The two-point QRect includes both corner pixels; for example, x from 10 to 19 gives a width
    // of 10.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

ScreenWatch::ScreenWatch(const QRect &rect, int milliseconds)
{
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--watch-screen"), QString::number(rect.x()), QString::number(rect.y()),
                    QString::number(rect.width()), QString::number(rect.height()), QString::number(milliseconds),
                    dir_.path()});
    // Watching stays false if the process prints nothing for ten seconds or ends first.
    while (!watching_ && process_.waitForReadyRead(10000))
        watching_ = process_.readAllStandardOutput().contains("watching");
}

ScreenWatch::~ScreenWatch()
{
    if (process_.state() != QProcess::NotRunning) {
        // Stops a watch that is still running because Pictures was never called or its wait timed
        // out.
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QList<QImage> ScreenWatch::Pictures()
{
    process_.waitForFinished(60000);
    QList<QImage> pictures;
    const QDir dir(dir_.path());
    for (const QString &name : dir.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        pictures.append(QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32));
    return pictures;
}

int WatchScreenMain(int argc, char **argv)
{
    // The arguments are program, flag, x, y, width, height, milliseconds and directory.
    if (argc != 8)
        return 2;
    QGuiApplication app(argc, argv);
    const QRect rect(QString::fromLocal8Bit(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]).toInt(),
                     QString::fromLocal8Bit(argv[4]).toInt(), QString::fromLocal8Bit(argv[5]).toInt());
    const int milliseconds = QString::fromLocal8Bit(argv[6]).toInt();
    const QDir dir(QString::fromLocal8Bit(argv[7]));
    QElapsedTimer clock;
    clock.start();
    QImage last;
    int count = 0;
    while (clock.elapsed() < milliseconds) {
        const QImage picture = ScreenPixels(rect);
        if (picture != last) {
            picture.save(dir.filePath(QStringLiteral("%1.png").arg(count++, 5, 10, QLatin1Char('0'))));
            last = picture;
            if (count == 1) {
                std::fputs("watching\n", stdout);
                std::fflush(stdout);
            }
        }
        // The pause between grabs caps them at about fifty a second.
        QThread::msleep(20);
    }
    return 0;
}

} // namespace quenlith::test
