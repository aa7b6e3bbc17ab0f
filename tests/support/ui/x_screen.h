#pragma once
// A real X server for the tests that must see what a person sees: the display
// that scripts/test starts with a window manager (QUENLITH_TEST_DISPLAY), or a
// bare Xvfb of a test's own, without one. And looking at the screen: where a window is, and
// its pixels.

#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

namespace quenlith::test {

// True when the tests' application runs on an X server (see QUENLITH_X_TEST_MAIN).
bool OnXDisplay();

// Skips the calling test when there is no X display (or fails it when
// QUENLITH_REQUIRE_DISPLAY is set, as scripts/test does).
#define QUENLITH_REQUIRE_DISPLAY()                                                                          \
    do {                                                                                                    \
        if (!quenlith::test::OnXDisplay()) {                                                                \
            if (qEnvironmentVariableIsSet("QUENLITH_REQUIRE_DISPLAY"))                                      \
                QFAIL("no X display in QUENLITH_TEST_DISPLAY, though QUENLITH_REQUIRE_DISPLAY is set");     \
            QSKIP("no test X display: this test runs on the Xvfb with a window manager that scripts/test " \
                  "starts and names in QUENLITH_TEST_DISPLAY");                                         \
        }                                                                                                   \
    } while (0)

// An Xvfb server of the test's own on a free display number, with no window
// manager; stopped (by its process id) when the object goes.
class BareXServer {
public:
    BareXServer();
    ~BareXServer();
    BareXServer(const BareXServer &) = delete;
    BareXServer &operator=(const BareXServer &) = delete;

    // ":N", or empty when Xvfb could not be started.
    const QString &Display() const { return display_; }
    QString Error() const { return error_; }

private:
    QProcess server_;
    QString display_;
    QString error_;
};

// The client area, in screen coordinates, of the top-level window with this
// title on the tests' display; an empty rectangle when there is none.
QRect WindowOnScreen(const QString &title);

// The pixels of a rectangle of the screen, as 32-bit RGB.
QImage ScreenPixels(const QRect &rect);

// The share (0 to 1) of pixels that differ between two images of one size; 1
// when the sizes differ.
double DifferingShare(const QImage &a, const QImage &b);

// The bounding box of every pixel of the screen that is not black: on a black
// root window with one window on it, that window's frame.
QRect NonBlackArea();

// Pictures of a rectangle of the screen taken by another process (this test
// program started again), so that they are taken while this process is busy
// and handles no events: each change of the picture, in order, for the given
// time from the start.
class ScreenWatch {
public:
    // Returns once the other process is watching.
    ScreenWatch(const QRect &rect, int milliseconds);
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch &) = delete;
    ScreenWatch &operator=(const ScreenWatch &) = delete;

    bool Watching() const { return watching_; }
    // Waits for the end of the watch; the pictures taken.
    QList<QImage> Pictures();

private:
    QTemporaryDir dir_;
    QProcess process_;
    bool watching_ = false;
};

// The watching process of ScreenWatch: run by the test entry point when the
// test program is started with "--watch-screen".
int WatchScreenMain(int argc, char **argv);

} // namespace quenlith::test
