#pragma once
// The program's command-line parameters, numbered from 1 as ParamStr numbers
// them.

#include <QString>
#include <QStringList>

namespace quenlith {

class CommandLine {
public:
    // `arguments` as QCoreApplication::arguments() gives them: the program at
    // position 0, then the arguments. Empty arguments are skipped, so an empty
    // quoted parameter ("") counts as nothing and the ones after it move up.
    explicit CommandLine(const QStringList &arguments);

    // Parameter n, counted from 1; 0 gives the program as started; any other
    // position past the end (or below 0) gives the empty text.
    QString ParamStr(int n) const;
    // The number of parameters, the program not counted.
    int ParamCount() const;

private:
    QString program_;
    QStringList parameters_;
};

// The process's arguments exactly as it was started with them, the program at
// position 0, each decoded from the locale's encoding. Nothing is taken out:
// an argument that looks like an option of the window system stays.
QStringList ArgumentsAsGiven(int argc, const char *const *argv);

} // namespace quenlith
