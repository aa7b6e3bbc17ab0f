// Fuzz target: the registry export file parser over arbitrary bytes.
//
// Invariants: it never crashes; a refusal says why; a string value has text
// and no data bytes, any other value data bytes and no text (of any length:
// hex(4) may hold any number of bytes, as in the registry); every key the file
// defines exists, and so does every key above it; the program's key can be
// looked up, and reading that key alone gives what the whole file gives; a
// readable file followed by a value cut short (after a continuation backslash,
// or after a comma of its hex list) is unreadable, and followed by the whole
// value it reads and gives that value.

#include "fuzz_check.h"

#include "os/registry_format.h"

#include <cstddef>
#include <cstdint>

using namespace quenlith;

namespace {

// The bytes with `text` (ASCII) added after them in the file's own encoding,
// as the reader tells it: UTF-16 after a byte-order mark or an ASCII first
// character followed by a zero byte, else 8-bit text.
QByteArray Appended(QByteArrayView bytes, QByteArrayView text)
{
    const bool bigEndian = bytes.startsWith("\xFE\xFF");
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bigEndian ||
                       (!bytes.startsWith("\xEF\xBB\xBF") && bytes.size() >= 2 && bytes[0] != '\0' &&
                        static_cast<unsigned char>(bytes[0]) < 0x80 && bytes[1] == '\0');
    if (!utf16)
        return bytes.toByteArray().append(text);
    QByteArray out = bytes.first(bytes.size() & ~qsizetype(1)).toByteArray(); // a last odd byte is not read
    for (const char c : text) {
        out.append(bigEndian ? '\0' : c);
        out.append(bigEndian ? c : '\0');
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString programKey = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017");
    QString error;
    const std::optional<RegistryContents> contents = ParseRegistryExport(bytes, &error);
    QString keyError;
    const std::optional<RegistryValues> programValues = ParseRegistryKey(bytes, programKey, &keyError);
    if (!contents) {
        FUZZ_CHECK(!error.isEmpty());
        FUZZ_CHECK(!programValues && keyError == error);
        return 0;
    }

    for (const QString &path : contents->KeyPaths()) {
        FUZZ_CHECK(contents->KeyExists(path));
        const RegistryValues *values = contents->Values(path);
        FUZZ_CHECK(values != nullptr);
        for (const RegistryValue &value : *values) {
            if (value.IsString())
                FUZZ_CHECK(value.data.isEmpty());
            else
                FUZZ_CHECK(value.text.isEmpty());
        }
        for (qsizetype cut = path.lastIndexOf(u'\\'); cut > 0; cut = path.lastIndexOf(u'\\', cut - 1))
            FUZZ_CHECK(contents->KeyExists(path.first(cut)));
    }
    FUZZ_CHECK(contents->KeyExists(QStringLiteral("HKEY_LOCAL_MACHINE")));
    const RegistryValues *values = contents->Values(programKey);
    FUZZ_CHECK(contents->KeyExists(programKey) == (values != nullptr));
    FUZZ_CHECK(programValues.has_value() == (values != nullptr));
    FUZZ_CHECK(!values || *programValues == *values);

    const QString cutKey = QStringLiteral("HKEY_LOCAL_MACHINE\\Fuzz\\Cut");
    const QByteArray head("\r\n[HKLM\\Fuzz\\Cut]\r\n\"v\"=hex:01,");
    FUZZ_CHECK(!ParseRegistryExport(Appended(bytes, head)));
    FUZZ_CHECK(!ParseRegistryExport(Appended(bytes, head + "\\\r\n")));
    const std::optional<RegistryValues> whole = ParseRegistryKey(Appended(bytes, head + "\\\r\n  02\r\n"), cutKey);
    FUZZ_CHECK(whole &&
               whole->value(QStringLiteral("v")) == (RegistryValue{REG_BINARY, QString(), QByteArray("\x01\x02")}));
    return 0;
}
