/*
 * Backs the registry class with a registry file. Opening a key reads the file, parses out that one
 * key, and keeps only its values until the key is closed or another opens. An access mask with
 * writing rights is refused before any read. ReadString answers from the kept values only when the
 * open access included KEY_QUERY_VALUE.
 */
#include "os/registry.h"

#include "os/regular_file.h"

#include <algorithm>

namespace quenlith {

namespace {

// Rights that a registry read from a file cannot give.
constexpr quint32 WritingRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE | WRITE_DAC | WRITE_OWNER;

// Any other HKEY gives the empty name, which makes Open fail.
QString RootName(HKEY root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS: return QStringLiteral("HKEY_USERS");
    case HKEY_CURRENT_CONFIG: return QStringLiteral("HKEY_CURRENT_CONFIG");
    }
    return QString();
}

} // namespace

QString RegistryFilePath()
{
    const QString path = qEnvironmentVariable("QUENLITH_REGISTRY");
    return path.isEmpty() ? QStringLiteral("/etc/quenlith/registry.reg") : path;
}

std::optional<RegistryValues> LoadRegistryKey(const QString &path, const QString &keyPath)
{
    std::optional<OpenedFile> file = OpenRegularFile(path);
    // Checking the size seen at the open first refuses an oversized file without reading it.
    if (!file || file->size > RegistryFileSizeLimit)
        return std::nullopt;
    // Read to the end, not to the size seen at the open: a file that grew
    // past the limit meanwhile is refused, one that shrank is read as it is.
    QByteArray bytes(file->size + 1, Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > RegistryFileSizeLimit)
                break;
            // Growth stops at limit + 1 bytes. Filling that exactly means the file is past the
            // limit, and the loop breaks to refuse it.
            bytes.resize(std::min<qint64>(bytes.size() * 2, RegistryFileSizeLimit + 1));
        }
        // A read error refuses the whole file, and a read of zero bytes marks the end.
        const qint64 got = ReadSome(file->fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > RegistryFileSizeLimit)
        return std::nullopt;
    bytes.truncate(filled);
    return ParseRegistryKey(bytes, keyPath);
}

TRegistry::TRegistry(quint32 access) : access_(access) {}

TRegistry::~TRegistry()
{
    CloseKey();
}

void TRegistry::SetRootKey(HKEY root)
{
    // Setting the root that is already set keeps the open key.
    if (root == root_)
        return;
    CloseKey();
    root_ = root;
}

bool TRegistry::OpenKey(const QString &key, bool canCreate)
{
    // Keys are never created, so asking for creation fails even when the key exists.
    if (canCreate)
        return false;
    return Open(key, access_);
}

bool TRegistry::OpenKeyReadOnly(const QString &key)
{
    if (!Open(key, KEY_READ))
        return false;
    // access_ changes only after the key opens, so a failed read-only open leaves the object's
    // access as it was.
    access_ = KEY_READ;
    return true;
}

bool TRegistry::Open(const QString &key, quint32 access)
{
    if ((access & WritingRights) != 0)
        return false;
    const QString rootName = RootName(root_);
    if (rootName.isEmpty())
        return false;

    // Example: with "Software\App" open, "Sub" loads "Software\App\Sub", while "\Other" loads
    // "Other" below the root.
    const bool relative = !key.startsWith(QLatin1Char('\\'));
    QString path = relative ? key : key.mid(1);
    if (relative && open_)
        path = currentPath_ + QLatin1Char('\\') + path;

    std::optional<RegistryValues> values = LoadRegistryKey(RegistryFilePath(), rootName + QLatin1Char('\\') + path);
    // Returning here, before any member is assigned, keeps the previously open key and its values
    // current.
    if (!values)
        return false;

    values_ = std::move(*values);
    currentPath_ = path;
    openAccess_ = access;
    open_ = true;
    return true;
}

QString TRegistry::ReadString(const QString &name)
{
    if (!open_ || (openAccess_ & KEY_QUERY_VALUE) == 0)
        return QString();
    // The name is folded the same way the parser folds names when it stores them, so the lookup
    // ignores case.
    const auto found = values_.constFind(RegistryContents::CanonicalValueName(name));
    if (found == values_.cend())
        return QString();
    const RegistryValue &value = *found;
    if (value.IsString()) {
        // Text after an embedded zero character is dropped.
        const qsizetype zero = value.text.indexOf(QChar(u'\0'));
        return zero < 0 ? value.text : value.text.first(zero);
    }
    // A non-string value with no data reads as empty instead of raising.
    if (value.data.isEmpty())
        return QString();
    throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
}

void TRegistry::CloseKey()
{
    open_ = false;
    openAccess_ = 0;
    currentPath_.clear();
    values_.clear();
}

} // namespace quenlith
