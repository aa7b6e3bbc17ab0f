/*
 * Links the signal handler to a watcher thread through a pipe. The handler only records the first
 * signal and writes one byte. The watcher blocks on reading that byte, then starts a detached
 * timer that ends the process after the deadline, and calls onStop. The pipe and the watcher exist
 * before the handlers are installed, so a signal that arrives at once finds both.
 */
#include "os/stop_signals.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace quenlith {

namespace {

int wakePipe[2] = {-1, -1};
volatile std::sig_atomic_t firstSignal = 0;

// Only what is safe in a signal handler: note the first signal, wake the watcher.
void OnSignal(int signal)
{
    // Later signals return here without writing, so the watcher is woken once.
    if (firstSignal != 0)
        return;
    firstSignal = signal;
    // write may set errno, and the interrupted code must find errno as it left it.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

void WatchStopSignals(std::function<void(int signal)> onStop, std::chrono::milliseconds deadline)
{
    if (::pipe2(wakePipe, O_CLOEXEC) != 0)
        return;
    std::thread([onStop = std::move(onStop), deadline] {
        char byte;
        ssize_t got;
        do {
            got = ::read(wakePipe[0], &byte, 1);
        } while (got < 0 && errno == EINTR);
        // A failed read or a closed pipe ends the watcher without calling onStop.
        if (got != 1)
            return;
        const int signal = static_cast<int>(firstSignal);
        std::thread([signal, deadline] {
            std::this_thread::sleep_for(deadline);
            // _Exit skips atexit handlers and static destructors and ends the process at once.
            std::_Exit(StoppedBySignalStatus(signal));
        }).detach();
        onStop(signal);
    }).detach();

    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls that the signal interrupts resume rather than fail with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace quenlith
