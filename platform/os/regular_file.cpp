/*
 * Opens regular files for reading and appends to files through plain POSIX calls, retrying each
 * call that a signal interrupts. OpenRegularFile tests the file type with fstat on the descriptor
 * it has already opened, so the test applies to the very file that is then read. AppendWhole
 * records the file's size before it writes, so that a short write can be undone.
 */
#include "os/regular_file.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenlith {

std::optional<OpenedFile> OpenRegularFile(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.contains('\0'))
        return std::nullopt; // the system would read the path only up to it
    // O_NONBLOCK keeps the open itself from waiting on a FIFO; it has no effect
    // on reads from a regular file.
    int raw;
    do {
        raw = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (raw < 0 && errno == EINTR);
    UniqueFd fd(raw);
    if (!fd.valid())
        return std::nullopt;

    struct stat info {};
    // fstat on the open descriptor rather than stat on the path: a path swapped for something else
    // between the open and the test cannot pass.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // The size is taken once, here; later reads rely on it as the bound of what this opening sees.
    return OpenedFile{std::move(fd), static_cast<qint64>(info.st_size)};
}

qint64 ReadSome(int fd, char *buffer, qint64 count)
{
    for (;;) {
        // A read that returns 0 is end of file; only a failure with EINTR is tried again.
        const ssize_t got = ::read(fd, buffer, static_cast<size_t>(count));
        if (got >= 0)
            return static_cast<qint64>(got);
        if (errno != EINTR)
            return -1;
    }
}

bool AppendWhole(const QString &path, const QByteArray &bytes)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (path.isEmpty() || encoded.contains('\0'))
        return false;
    int raw;
    do {
        raw = ::open(encoded.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    } while (raw < 0 && errno == EINTR);
    const UniqueFd fd(raw);
    if (!fd.valid())
        return false;
    struct stat info {};
    // With O_APPEND the size known now is where the new bytes begin, and it is the length to cut
    // back to.
    if (::fstat(fd.get(), &info) != 0)
        return false;
    ssize_t written;
    do {
        written = ::write(fd.get(), bytes.constData(), static_cast<size_t>(bytes.size()));
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(bytes.size()))
        return true;
    // Nothing to undo when no byte was written; only a regular file can be cut back with
    // ftruncate.
    if (written > 0 && S_ISREG(info.st_mode)) {
        int cut;
        do {
            cut = ::ftruncate(fd.get(), info.st_size);
        } while (cut != 0 && errno == EINTR);
    }
    return false;
}

} // namespace quenlith
