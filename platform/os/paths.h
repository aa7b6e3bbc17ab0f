#pragma once
// Paths that the program builds the Windows way, with backslashes
// (install directory + "\SERVIDORES.cfg"), turned into paths of this system.

#include <QString>

namespace quenlith {

// On POSIX every backslash becomes a slash: "\SERVIDORES.cfg" names
// "/SERVIDORES.cfg" and "/opt/teravon\\SERVIDORES.cfg" names
// "/opt/teravon//SERVIDORES.cfg" (the same file). Nothing else changes. On
// Windows the path is returned as it is.
QString NativePath(const QString &path);

} // namespace quenlith
