/*
 * Asks the kernel to send a started child SIGKILL once the test process that started it dies.
 */
#include "child_process.h"

#include <csignal>
#include <sys/prctl.h>

namespace quenlith::test {

void EndWithTest(QProcess &process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

} // namespace quenlith::test
