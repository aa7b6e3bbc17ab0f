/*
 * Splits an argument list into the program and its non-empty parameters, then serves them by
 * position: 1 upward for parameters and 0 for the program.
 */
#include "os/command_line.h"

namespace quenlith {

CommandLine::CommandLine(const QStringList &arguments)
{
    // An empty list leaves both the program and the parameters empty, so ParamCount gives 0.
    if (arguments.isEmpty())
        return;
    program_ = arguments.front();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].isEmpty())
            parameters_.append(arguments[i]);
    }
}

QString CommandLine::ParamStr(int n) const
{
    if (n == 0)
        return program_;
    if (n < 0 || n > parameters_.size())
        return QString();
    // The stored list leaves out the program, so parameter n sits at index n - 1.
    return parameters_[n - 1];
}

QStringList ArgumentsAsGiven(int argc, const char *const *argv)
{
    QStringList arguments;
    // Stops at the first null entry even when argc counts more.
    for (int i = 0; i < argc && argv[i]; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

int CommandLine::ParamCount() const
{
    return static_cast<int>(parameters_.size());
}

} // namespace quenlith
