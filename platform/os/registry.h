#pragma once
// The registry, through the class library's registry class.
//
// The registry is a file in the registry export format (see
// registry_format.h), as systems other than Windows have no registry: the file
// that the environment variable QUENLITH_REGISTRY names, else
// /etc/quenlith/registry.reg. (A Windows build would call the registry itself;
// that build does not exist yet.) The file is read afresh each time a key is
// opened, and only that key's values are kept; it is never written: keys are
// not created and access that would write is refused. A missing or unreadable
// file, one that is not a registry file, and one bigger than
// RegistryFileSizeLimit have no keys.

#include "os/exceptions.h"
#include "os/registry_format.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace quenlith {

// The registry's error.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

// Root keys.
enum class HKEY : quint32 {};
inline constexpr HKEY HKEY_CLASSES_ROOT{0x80000000u};
inline constexpr HKEY HKEY_CURRENT_USER{0x80000001u};
inline constexpr HKEY HKEY_LOCAL_MACHINE{0x80000002u};
inline constexpr HKEY HKEY_USERS{0x80000003u};
inline constexpr HKEY HKEY_CURRENT_CONFIG{0x80000005u};

// Access rights to a key.
inline constexpr quint32 KEY_QUERY_VALUE = 0x0001;
inline constexpr quint32 KEY_SET_VALUE = 0x0002;
inline constexpr quint32 KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr quint32 KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr quint32 KEY_NOTIFY = 0x0010;
inline constexpr quint32 KEY_CREATE_LINK = 0x0020;
inline constexpr quint32 KEY_WOW64_64KEY = 0x0100;
inline constexpr quint32 KEY_WOW64_32KEY = 0x0200;
inline constexpr quint32 DELETE = 0x00010000;
inline constexpr quint32 READ_CONTROL = 0x00020000;
inline constexpr quint32 WRITE_DAC = 0x00040000;
inline constexpr quint32 WRITE_OWNER = 0x00080000;
inline constexpr quint32 KEY_READ = 0x00020019;     // 131097
inline constexpr quint32 KEY_WRITE = 0x00020006;
inline constexpr quint32 KEY_EXECUTE = KEY_READ;
inline constexpr quint32 KEY_ALL_ACCESS = 0x000F003F;

// A registry file bigger than this counts as unreadable.
inline constexpr qint64 RegistryFileSizeLimit = 16 * 1024 * 1024;

// The registry file: QUENLITH_REGISTRY when set and not empty, else
// /etc/quenlith/registry.reg.
QString RegistryFilePath();

// The values of the key `keyPath` (a full path from a root key) of the
// registry file at `path`, keeping none of the file's other keys; nothing when
// the file is missing, unreadable, too big or not a registry file, or when the
// key does not exist.
std::optional<RegistryValues> LoadRegistryKey(const QString &path, const QString &keyPath);

class TRegistry {
public:
    // `access`: the rights asked for when a key is opened (KEY_READ, ...).
    // The root key starts as HKEY_CURRENT_USER.
    explicit TRegistry(quint32 access);
    ~TRegistry();
    TRegistry(const TRegistry &) = delete;
    TRegistry &operator=(const TRegistry &) = delete;

    HKEY RootKey() const { return root_; }
    // Changing the root key closes the open key.
    void SetRootKey(HKEY root);
    quint32 Access() const { return access_; }
    void SetAccess(quint32 access) { access_ = access; }
    // The open key's path below the root key, without a leading backslash;
    // empty when no key is open.
    QString CurrentPath() const { return currentPath_; }

    // Opens `key` with the access rights of this object and makes it the
    // current key. A key that starts with a backslash is taken from the root
    // key; any other from the current key if one is open, else from the root.
    // Keys are never created: with `canCreate` true the call fails. Fails too
    // when the key is missing, the registry file cannot be read, or the rights
    // include writing. On failure the current key stays as it was.
    bool OpenKey(const QString &key, bool canCreate);
    // As OpenKey without creating, with read access (KEY_READ), which becomes
    // the access of this object when the key opens.
    bool OpenKeyReadOnly(const QString &key);

    // The value `name` of the current key as text:
    // - no key open, no such value, or a value with empty data, whatever its
    //   type: the empty text;
    // - a string or expandable string: its text up to the first zero
    //   character, not expanded;
    // - any other type: raises ERegistryException "Invalid data type for
    //   '<name>'".
    QString ReadString(const QString &name);

    void CloseKey();

private:
    bool Open(const QString &key, quint32 access);

    quint32 access_;
    HKEY root_ = HKEY_CURRENT_USER;
    bool open_ = false;
    quint32 openAccess_ = 0;
    QString currentPath_;
    RegistryValues values_; // the open key's values as read when it opened
};

} // namespace quenlith
