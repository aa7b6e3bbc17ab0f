#pragma once
// The ways a system tells a program to stop: SIGTERM (a kill, the end of a
// session, a scheduler's time limit), SIGINT (Ctrl+C) and SIGHUP (the terminal
// or session gone).

#include <chrono>
#include <functional>

namespace quenlith {

// From now on the three signals are a request to stop: the first one that
// arrives calls `onStop` once, with the signal's number, on a thread of its
// own (never inside the signal handler, so it may do real work); later ones
// are let pass. Should the process still run `deadline` after the signal (its
// main thread waits inside a library for a server that does not answer), it
// ends at once with StoppedBySignalStatus. A library that installs its own
// handler for one of the signals afterwards and passes the signal on to the
// handler it found keeps this working. Call once, early in main, before any
// such library is loaded.
void WatchStopSignals(std::function<void(int signal)> onStop, std::chrono::milliseconds deadline);

// The exit status by which a program stopped by `signal` tells its caller so:
// 128 + the signal's number.
constexpr int StoppedBySignalStatus(int signal) { return 128 + signal; }

} // namespace quenlith
