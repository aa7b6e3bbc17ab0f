#pragma once
// The server list file "SERVIDORES.cfg": one server entry per line, read byte
// by byte exactly as the program has always read it.
//
// - LF ends a line. CR ends a line and takes the next byte with it, whatever
//   that byte is: CR LF is one line end; CR B loses the B.
// - An entry is the line's bytes before its line end, up to the line's first
//   zero byte. Nothing is trimmed or converted; a byte-order mark is ordinary
//   text. An empty line is an empty entry.
// - Text after the last line end is no entry.
// - A line holds at most 255 bytes; the bytes of a longer line beyond the
//   255th are dropped.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quenlith {

// The longest entry that a line gives, in bytes.
inline constexpr qsizetype ServerListLineLimit = 255;

// Reads the list from bytes handed over in chunks, as they come from a file.
class ServerListReader {
public:
    void Feed(QByteArrayView bytes);
    // The entries read so far; an unfinished last line is not one of them.
    const QList<QByteArray> &Entries() const { return entries_; }
    QList<QByteArray> TakeEntries() { return std::move(entries_); }

private:
    QList<QByteArray> entries_;
    QByteArray line_;        // up to ServerListLineLimit bytes of the current line
    bool dropNext_ = false;  // the byte after a CR is consumed unseen
};

// The entries of a whole file's bytes.
QList<QByteArray> ParseServerList(QByteArrayView bytes);

// Reads the server list file at `path`, a path as the program builds it
// (backslashes are taken as separators; see NativePath). The file must exist;
// it is opened read-only and held with an exclusive lock while it is read, and
// its size is taken once, when it is opened. A missing file, one that cannot be
// opened or read, anything that is not a regular file, and a file that another
// process holds locked give nothing.
std::optional<QList<QByteArray>> TryReadServerListFile(const QString &path);

// As TryReadServerListFile, with no list and an empty file alike giving no
// entries.
QList<QByteArray> ReadServerListFile(const QString &path);

// The entries as text. An entry's bytes are kept whatever they are (see
// bytes_as_text.h): valid UTF-8 shows as its characters, a byte-order mark
// included, and a database path built from the text has the entry's bytes.
QStringList ServerEntriesToText(const QList<QByteArray> &entries);

} // namespace quenlith
