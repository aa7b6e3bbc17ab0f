// Fuzz target: the registry export file parser over arbitrary bytes.
//
// Invariants: it never crashes; a refusal says why; a string value has text
// and no data bytes, any other value data bytes and no text (of any length:
// hex(4) may hold any number of bytes, as in the registry); every key the file
// defines exists, and so does every key above it; the program's key can be
// looked up, and reading that key alone gives what the whole file gives.

#include "fuzz_check.h"

#include "os/registry_format.h"

#include <cstddef>
#include <cstdint>

using namespace quenlith;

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
    return 0;
}
