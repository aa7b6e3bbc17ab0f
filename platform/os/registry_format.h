#pragma once
// The Windows registry export format (.reg), which stands in for the registry
// on systems that have none, and what such a file holds.
//
// Accepted:
// - the header "REGEDIT4" or "Windows Registry Editor Version 5.00" as the
//   first line that is not blank;
// - the text in UTF-16LE with a byte-order mark (as regedit writes it), UTF-8
//   with or without one, or 8-bit text that is not UTF-8 (one character per
//   byte, Windows-1252: the ANSI code page of the systems that write such
//   files; its five undefined bytes become the control characters of the
//   same number, as Windows converts them);
// - key sections "[HKEY_LOCAL_MACHINE\Software\...]" (the other root keys and
//   their short names HKLM, HKCU, HKCR, HKU, HKCC too); a section also makes
//   every key above it exist; key names compare without regard to case;
// - deletion sections "[-...]": as on import, they remove that key and the keys
//   below it as far as the file defined them before; values under a deletion
//   section are checked and ignored;
// - values, whose names compare without regard to case:
//     "Name"="text"   string; \\ stands for \ and \" for ", any other
//                     backslash stays as written
//     "Name"=hex(2):  expandable string, comma-separated hex bytes: UTF-16LE
//                     in version 5 files, 8-bit text in REGEDIT4 files (UTF-8
//                     when valid, else Windows-1252 as above)
//     "Name"=hex(1):  string, bytes as for hex(2)
//     "Name"=hex:     binary
//     "Name"=dword:   up to 8 hex digits
//     "Name"=hex(N):  type N (hexadecimal), bytes kept as they are
//     "Name"=-        removes the value
//     @=...           the key's default value (the value with the empty name)
//   a later value of the same name replaces an earlier one;
// - a line ending in a backslash continues on the next line (regedit wraps
//   long hex lists so); lines starting with ';' are comments; blank lines.
// Anything else makes the whole file unreadable: a file that cannot be read
// whole gives no keys at all rather than some of them. So does a file cut
// short where the format shows it: inside quoted text or a key name, after a
// continuation backslash with no line after it to continue, or after a comma
// that ends a hex list.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <map>
#include <optional>

namespace quenlith {

// Registry value types.
inline constexpr quint32 REG_NONE = 0;
inline constexpr quint32 REG_SZ = 1;
inline constexpr quint32 REG_EXPAND_SZ = 2;
inline constexpr quint32 REG_BINARY = 3;
inline constexpr quint32 REG_DWORD = 4;
inline constexpr quint32 REG_MULTI_SZ = 7;
inline constexpr quint32 REG_QWORD = 11;

struct RegistryValue {
    quint32 type = REG_NONE;
    // A string value (REG_SZ, REG_EXPAND_SZ): its text, zero characters and
    // all, never expanded. Any other type: its data bytes.
    QString text;
    QByteArray data;

    bool IsString() const { return type == REG_SZ || type == REG_EXPAND_SZ; }
    bool operator==(const RegistryValue &) const = default;
};

// Values of one key, by name folded to one case.
using RegistryValues = QHash<QString, RegistryValue>;

// The keys of a registry file. Paths are full paths from a root key
// ("HKEY_LOCAL_MACHINE\Software\Brusk"), compared without regard to case;
// empty components (doubled or trailing backslashes) are ignored.
class RegistryContents {
public:
    // Whether the key exists. Root keys always exist.
    bool KeyExists(const QString &path) const;
    // The values of an existing key (none for a key that only exists because
    // a key below it does); null when the key does not exist.
    const RegistryValues *Values(const QString &path) const;

    // The keys that sections define, in canonical form (the keys above them
    // exist too without being listed).
    QStringList KeyPaths() const;

    // Building, with paths in canonical form (CanonicalPath). Deleting a key
    // removes the keys below it too and leaves the key above it in place;
    // root keys are never deleted (false).
    // DefineKey gives the key's values to fill in; they stay valid until the
    // key is deleted.
    RegistryValues &DefineKey(const QString &canonicalPath);
    bool DeleteKey(const QString &canonicalPath);

    // The path in the form in which keys are compared, or nothing for a path
    // that does not start with a known root key.
    static std::optional<QString> CanonicalPath(QStringView path);
    // The name of a value in the form in which names are compared.
    static QString CanonicalValueName(const QString &name);

private:
    bool ExistsCanonical(const QString &canonical) const;

    std::map<QString, RegistryValues> keys_;
};

// Reads a registry file from its bytes. Gives nothing when the bytes are not a
// registry file as described above; `error` then says why and where.
std::optional<RegistryContents> ParseRegistryExport(QByteArrayView bytes, QString *error = nullptr);

// The values of one key of a registry file, as ParseRegistryExport would give
// them, read without keeping the file's other keys: the whole file is read and
// checked all the same. `path` is a full path from a root key, in any case.
// Gives nothing when the bytes are not a registry file (`error` then says why
// and where), when the key does not exist, and for a path that does not start
// with a root key.
std::optional<RegistryValues> ParseRegistryKey(QByteArrayView bytes, const QString &path, QString *error = nullptr);

} // namespace quenlith
