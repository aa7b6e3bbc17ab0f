#pragma once
// Processes that tests start: each ends with the test that started it, even
// when the test itself dies, so that no program or server is left behind.

#include <QProcess>

namespace quenlith::test {

// Set before start(): the started process is killed (SIGKILL) when the test
// process ends.
void EndWithTest(QProcess &process);

} // namespace quenlith::test
