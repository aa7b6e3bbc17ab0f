#pragma once
// Opening an existing regular file for reading, and reading from it, without
// ever blocking on a device or a pipe that happens to sit at the path.

#include "os/unique_fd.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace quenlith {

struct OpenedFile {
    UniqueFd fd;
    qint64 size = 0; // the size in bytes when the file was opened
};

// Opens an existing regular file read-only (never creates one). Anything else
// at the path (directory, device, pipe, socket), a missing file, a refused
// open and a path with a zero character in it all give nothing. The path is a
// native path.
std::optional<OpenedFile> OpenRegularFile(const QString &path);

// Reads up to `count` bytes into `buffer`, retrying interrupted reads. Returns
// the number of bytes read (0 at end of file), or -1 on a read error.
qint64 ReadSome(int fd, char *buffer, qint64 count);

// Appends `bytes` to the file at the native `path`, creating it when missing,
// whole or not at all: one write of all the bytes; when the write stops short
// (a full disk, a size limit) the file is cut back to the size it had before.
// True when every byte was written.
bool AppendWhole(const QString &path, const QByteArray &bytes);

} // namespace quenlith
