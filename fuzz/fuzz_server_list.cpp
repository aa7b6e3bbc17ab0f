// Fuzz target: the server list reader over arbitrary bytes.
//
// Invariants: it never crashes; no entry is longer than 255 bytes or holds a
// CR, an LF or a zero byte; there are no more entries than line-end bytes; the
// bytes handed over in two chunks, split anywhere, give the same entries; the
// entries convert to text.

#include "fuzz_check.h"

#include "os/bytes_as_text.h"
#include "os/server_list.h"

#include <cstddef>
#include <cstdint>

using namespace quenlith;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QList<QByteArray> entries = ParseServerList(bytes);

    qsizetype lineEnds = 0;
    for (const char byte : bytes)
        lineEnds += (byte == '\r' || byte == '\n') ? 1 : 0;
    FUZZ_CHECK(entries.size() <= lineEnds);
    for (const QByteArray &entry : entries) {
        FUZZ_CHECK(entry.size() <= ServerListLineLimit);
        FUZZ_CHECK(!entry.contains('\r'));
        FUZZ_CHECK(!entry.contains('\n'));
        FUZZ_CHECK(!entry.contains('\0'));
    }

    // A split point taken from the data itself.
    const qsizetype split = size == 0 ? 0 : static_cast<qsizetype>(data[0]) * static_cast<qsizetype>(size) / 256;
    ServerListReader reader;
    reader.Feed(bytes.first(split));
    reader.Feed(bytes.sliced(split));
    FUZZ_CHECK(reader.Entries() == entries);

    // Shown as text, every entry keeps its bytes for the database path.
    const QStringList texts = ServerEntriesToText(entries);
    FUZZ_CHECK(texts.size() == entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        FUZZ_CHECK(BytesOfText(texts[i]) == entries[i]);
    return 0;
}
