/*
 * Reads the server list by line. ServerListReader::Feed keeps the current line and the pending CR
 * across calls, so feeding a file in chunks gives the same entries as feeding all its bytes at
 * once. ParseServerList feeds whole bytes. TryReadServerListFile opens the file, takes an
 * exclusive lock without waiting, and feeds chunks up to the size seen at the open. The remaining
 * two functions wrap that result: one turns a failed read into an empty list, the other turns
 * entries into text.
 */
#include "os/server_list.h"

#include "os/bytes_as_text.h"
#include "os/paths.h"
#include "os/regular_file.h"

#include <sys/file.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace quenlith {

namespace {

constexpr char CR = 13;
constexpr char LF = 10;

} // namespace

void ServerListReader::Feed(QByteArrayView bytes)
{
    for (const char byte : bytes) {
        // dropNext_ survives between calls: a CR that ends one chunk still drops the first byte of
        // the next. For "a\r\nb\n" the entries are "a" and "b".
        if (dropNext_) {
            dropNext_ = false;
            continue;
        }
        if (byte == CR || byte == LF) {
            // The cut at the first zero byte applies to the stored part only, at most
            // ServerListLineLimit bytes.
            const qsizetype zero = line_.indexOf('\0');
            entries_.append(zero < 0 ? line_ : line_.left(zero));
            line_.clear();
            dropNext_ = (byte == CR);
            continue;
        }
        // Bytes past the limit are dropped, yet a later CR or LF still ends the line.
        if (line_.size() < ServerListLineLimit)
            line_.append(byte);
    }
}

QList<QByteArray> ParseServerList(QByteArrayView bytes)
{
    ServerListReader reader;
    reader.Feed(bytes);
    return reader.TakeEntries();
}

std::optional<QList<QByteArray>> TryReadServerListFile(const QString &path)
{
    std::optional<OpenedFile> file = OpenRegularFile(NativePath(path));
    if (!file)
        return std::nullopt;
    int locked;
    do {
        // LOCK_NB: a file that another process holds locked gives nothing at once rather than a
        // wait.
        locked = ::flock(file->fd.get(), LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0)
        return std::nullopt;

    // The size taken at the open bounds what is read: bytes added meanwhile
    // are not part of this reading. A file cut short meanwhile ends early.
    ServerListReader reader;
    std::array<char, 64 * 1024> chunk;
    qint64 remaining = file->size;
    while (remaining > 0) {
        const qint64 want = std::min<qint64>(remaining, static_cast<qint64>(chunk.size()));
        const qint64 got = ReadSome(file->fd.get(), chunk.data(), want);
        if (got < 0)
            return std::nullopt;
        // The file became shorter than its size at the open; the bytes read so far still count.
        if (got == 0)
            break;
        reader.Feed(QByteArrayView(chunk.data(), static_cast<qsizetype>(got)));
        remaining -= got;
    }
    // An unfinished last line stays in the reader and gives no entry.
    return reader.TakeEntries();
}

QList<QByteArray> ReadServerListFile(const QString &path)
{
    return TryReadServerListFile(path).value_or(QList<QByteArray>());
}

QStringList ServerEntriesToText(const QList<QByteArray> &entries)
{
    QStringList texts;
    texts.reserve(entries.size());
    for (const QByteArray &entry : entries)
        texts.append(TextOfBytes(entry));
    return texts;
}

} // namespace quenlith
