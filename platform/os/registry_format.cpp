#include "os/registry_format.h"

#include <QStringDecoder>
#include <QStringList>

#include <array>

namespace quenlith {

namespace {

struct RootName {
    QLatin1StringView name;
    QLatin1StringView shortName;
};

constexpr std::array<RootName, 5> RootNames{{
    {QLatin1StringView("HKEY_CLASSES_ROOT"), QLatin1StringView("HKCR")},
    {QLatin1StringView("HKEY_CURRENT_USER"), QLatin1StringView("HKCU")},
    {QLatin1StringView("HKEY_LOCAL_MACHINE"), QLatin1StringView("HKLM")},
    {QLatin1StringView("HKEY_USERS"), QLatin1StringView("HKU")},
    {QLatin1StringView("HKEY_CURRENT_CONFIG"), QLatin1StringView("HKCC")},
}};

const QChar Backslash(u'\\');

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView TrimmedBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// 1 to `maxDigits` hex digits, the whole of `text`.
std::optional<quint32> ParseHexNumber(QStringView text, int maxDigits)
{
    if (text.isEmpty() || text.size() > maxDigits)
        return std::nullopt;
    quint32 value = 0;
    for (const QChar c : text) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<quint32>(digit);
    }
    return value;
}

// UTF-8 when the bytes are valid UTF-8, otherwise one character per byte.
QString From8Bit(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

QString FromUtf16(QByteArrayView bytes, QStringDecoder::Encoding encoding)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder(bytes.first(bytes.size() & ~qsizetype(1)));
}

QString DecodeFile(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return FromUtf16(bytes.sliced(2), QStringDecoder::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return FromUtf16(bytes.sliced(2), QStringDecoder::Utf16BE);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return From8Bit(bytes.sliced(3));
    // UTF-16LE without a byte-order mark: an ASCII first character.
    if (bytes.size() >= 2 && bytes[0] != '\0' && static_cast<uchar>(bytes[0]) < 0x80 && bytes[1] == '\0')
        return FromUtf16(bytes, QStringDecoder::Utf16LE);
    return From8Bit(bytes);
}

QList<QStringView> SplitLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

class Parser {
public:
    Parser(QByteArrayView bytes, QString *error) : error_(error), text_(DecodeFile(bytes)) {}

    std::optional<RegistryContents> Run();

private:
    bool Fail(const QString &why)
    {
        if (error_)
            *error_ = line_ > 0 ? QStringLiteral("line %1: %2").arg(line_).arg(why) : why;
        return false;
    }

    bool Section(QStringView line);
    bool Value(QStringView line);
    // A quoted text starting at `pos`; leaves `pos` after the closing quote.
    std::optional<QString> Quoted(QStringView line, qsizetype &pos);
    std::optional<QByteArray> HexList(QStringView list);
    bool OnlyCommentLeft(QStringView rest) const;
    QString TextFromBytes(const QByteArray &bytes) const;

    QString *error_;
    QString text_;
    int version_ = 0;        // 4 or 5
    qsizetype line_ = 0;     // the current line, counted from 1
    RegistryContents contents_;
    enum class Target { None, Key, Deleted } target_ = Target::None;
    RegistryValues *values_ = nullptr; // those of the key that values go to
};

std::optional<RegistryContents> Parser::Run()
{
    const QList<QStringView> lines = SplitLines(text_);
    qsizetype i = 0;
    while (i < lines.size() && TrimmedBlanks(lines[i]).isEmpty())
        ++i;
    if (i == lines.size()) {
        Fail(QStringLiteral("no registry file header"));
        return std::nullopt;
    }
    const QStringView header = TrimmedBlanks(lines[i]);
    if (header == u"REGEDIT4")
        version_ = 4;
    else if (header == u"Windows Registry Editor Version 5.00")
        version_ = 5;
    else {
        line_ = i + 1;
        Fail(QStringLiteral("no registry file header"));
        return std::nullopt;
    }

    for (++i; i < lines.size(); ++i) {
        line_ = i + 1;
        QStringView first = TrimmedBlanks(lines[i]);
        if (first.isEmpty() || first.startsWith(u';'))
            continue;
        QString joined;
        QStringView line = first;
        while (line.endsWith(Backslash) && i + 1 < lines.size()) {
            if (joined.isNull())
                joined = line.toString();
            joined.chop(1);
            joined += TrimmedBlanks(lines[++i]);
            line = joined;
        }
        if (line.endsWith(Backslash)) // a continuation with nothing after it
            line.chop(1);

        bool ok;
        if (line.startsWith(u'['))
            ok = Section(TrimmedBlanks(line));
        else if (line.startsWith(u'"') || line.startsWith(u'@'))
            ok = Value(line);
        else
            ok = Fail(QStringLiteral("not a key, a value or a comment"));
        if (!ok)
            return std::nullopt;
    }
    return std::move(contents_);
}

bool Parser::Section(QStringView line)
{
    if (!line.endsWith(u']'))
        return Fail(QStringLiteral("key name without closing bracket"));
    QStringView name = line.sliced(1, line.size() - 2);
    const bool deletion = name.startsWith(u'-');
    if (deletion)
        name = name.sliced(1);
    const std::optional<QString> canonical = RegistryContents::CanonicalPath(name.toString());
    if (!canonical)
        return Fail(QStringLiteral("key outside the root keys"));
    if (deletion) {
        if (!contents_.DeleteKey(*canonical))
            return Fail(QStringLiteral("a root key cannot be deleted"));
        target_ = Target::Deleted;
        return true;
    }
    values_ = &contents_.DefineKey(*canonical);
    target_ = Target::Key;
    return true;
}

bool Parser::OnlyCommentLeft(QStringView rest) const
{
    rest = TrimmedBlanks(rest);
    return rest.isEmpty() || rest.startsWith(u';');
}

std::optional<QString> Parser::Quoted(QStringView line, qsizetype &pos)
{
    QString text;
    for (qsizetype i = pos + 1; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            pos = i + 1;
            return text;
        }
        if (c == Backslash && i + 1 < line.size() && (line[i + 1] == Backslash || line[i + 1] == u'"')) {
            text += line[++i];
            continue;
        }
        text += c;
    }
    return std::nullopt;
}

std::optional<QByteArray> Parser::HexList(QStringView list)
{
    const qsizetype comment = list.indexOf(u';');
    if (comment >= 0)
        list = list.first(comment);
    list = TrimmedBlanks(list);
    QByteArray bytes;
    if (list.isEmpty())
        return bytes;
    bytes.reserve(list.size() / 3 + 1);
    const QList<QStringView> items = list.split(u',');
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QStringView item = TrimmedBlanks(items[i]);
        if (item.isEmpty() && i == items.size() - 1 && i > 0)
            break; // a trailing comma
        const std::optional<quint32> byte = ParseHexNumber(item, 2);
        if (!byte)
            return std::nullopt;
        bytes.append(static_cast<char>(*byte));
    }
    return bytes;
}

QString Parser::TextFromBytes(const QByteArray &bytes) const
{
    if (version_ == 5)
        return FromUtf16(bytes, QStringDecoder::Utf16LE);
    return From8Bit(bytes);
}

bool Parser::Value(QStringView line)
{
    qsizetype pos = 0;
    QString name;
    if (line.startsWith(u'@')) {
        pos = 1;
    } else {
        std::optional<QString> quoted = Quoted(line, pos);
        if (!quoted)
            return Fail(QStringLiteral("value name without closing quote"));
        name = std::move(*quoted);
    }
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    if (pos == line.size() || line[pos] != u'=')
        return Fail(QStringLiteral("value name without '='"));
    ++pos;
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    const QStringView data = line.sliced(pos);

    bool remove = false;
    RegistryValue value;
    if (data.startsWith(u'"')) {
        qsizetype end = 0;
        std::optional<QString> text = Quoted(data, end);
        if (!text)
            return Fail(QStringLiteral("text without closing quote"));
        if (!OnlyCommentLeft(data.sliced(end)))
            return Fail(QStringLiteral("text after the value"));
        value.type = REG_SZ;
        value.text = std::move(*text);
    } else if (data.startsWith(u'-')) {
        if (!OnlyCommentLeft(data.sliced(1)))
            return Fail(QStringLiteral("text after the value"));
        remove = true;
    } else if (data.startsWith(u"dword:", Qt::CaseInsensitive)) {
        QStringView digits = data.sliced(6);
        const qsizetype comment = digits.indexOf(u';');
        if (comment >= 0)
            digits = digits.first(comment);
        const std::optional<quint32> number = ParseHexNumber(TrimmedBlanks(digits), 8);
        if (!number)
            return Fail(QStringLiteral("dword value is not 1 to 8 hex digits"));
        value.type = REG_DWORD;
        for (int shift = 0; shift < 32; shift += 8)
            value.data.append(static_cast<char>((*number >> shift) & 0xFF));
    } else if (data.startsWith(u"hex", Qt::CaseInsensitive)) {
        qsizetype colon = 3;
        value.type = REG_BINARY;
        if (data.sliced(3).startsWith(u'(')) {
            const qsizetype close = data.indexOf(u')', 4);
            if (close < 0)
                return Fail(QStringLiteral("value type without closing parenthesis"));
            const std::optional<quint32> type = ParseHexNumber(data.sliced(4, close - 4), 8);
            if (!type)
                return Fail(QStringLiteral("value type is not 1 to 8 hex digits"));
            value.type = *type;
            colon = close + 1;
        }
        if (colon >= data.size() || data[colon] != u':')
            return Fail(QStringLiteral("hex value without ':'"));
        std::optional<QByteArray> bytes = HexList(data.sliced(colon + 1));
        if (!bytes)
            return Fail(QStringLiteral("hex value with an item that is not one or two hex digits"));
        if (value.IsString())
            value.text = TextFromBytes(*bytes);
        else
            value.data = std::move(*bytes);
    } else {
        return Fail(QStringLiteral("value of unknown form"));
    }

    switch (target_) {
    case Target::None:
        return Fail(QStringLiteral("value before the first key"));
    case Target::Deleted:
        return true;
    case Target::Key:
        if (remove)
            values_->remove(RegistryContents::CanonicalValueName(name));
        else
            values_->insert(RegistryContents::CanonicalValueName(name), std::move(value));
        return true;
    }
    return true;
}

} // namespace

std::optional<QString> RegistryContents::CanonicalPath(const QString &path)
{
    const QList<QStringView> parts = QStringView(path).split(Backslash, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    QString canonical;
    for (const RootName &root : RootNames) {
        if (parts.front().compare(root.name, Qt::CaseInsensitive) == 0
            || parts.front().compare(root.shortName, Qt::CaseInsensitive) == 0) {
            canonical = root.name;
            break;
        }
    }
    if (canonical.isEmpty())
        return std::nullopt;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        canonical += Backslash;
        canonical += parts[i].toString().toCaseFolded();
    }
    return canonical;
}

QString RegistryContents::CanonicalValueName(const QString &name)
{
    return name.toCaseFolded();
}

bool RegistryContents::ExistsCanonical(const QString &canonical) const
{
    if (!canonical.contains(Backslash))
        return true; // a root key
    if (keys_.count(canonical) != 0)
        return true;
    const QString below = canonical + Backslash;
    const auto next = keys_.lower_bound(below);
    return next != keys_.end() && next->first.startsWith(below);
}

bool RegistryContents::KeyExists(const QString &path) const
{
    const std::optional<QString> canonical = CanonicalPath(path);
    return canonical && ExistsCanonical(*canonical);
}

const RegistryValues *RegistryContents::Values(const QString &path) const
{
    static const RegistryValues none;
    const std::optional<QString> canonical = CanonicalPath(path);
    if (!canonical || !ExistsCanonical(*canonical))
        return nullptr;
    const auto found = keys_.find(*canonical);
    return found != keys_.end() ? &found->second : &none;
}

QStringList RegistryContents::KeyPaths() const
{
    QStringList paths;
    paths.reserve(static_cast<qsizetype>(keys_.size()));
    for (const auto &key : keys_)
        paths.append(key.first);
    return paths;
}

RegistryValues &RegistryContents::DefineKey(const QString &canonicalPath)
{
    return keys_.try_emplace(canonicalPath).first->second;
}

bool RegistryContents::DeleteKey(const QString &canonicalPath)
{
    const qsizetype lastSeparator = canonicalPath.lastIndexOf(Backslash);
    if (lastSeparator < 0)
        return false; // a root key
    if (!ExistsCanonical(canonicalPath))
        return true;
    const QString parent = canonicalPath.first(lastSeparator);
    if (parent.contains(Backslash))
        keys_.try_emplace(parent);
    keys_.erase(canonicalPath);
    const QString below = canonicalPath + Backslash;
    auto it = keys_.lower_bound(below);
    while (it != keys_.end() && it->first.startsWith(below))
        it = keys_.erase(it);
    return true;
}

std::optional<RegistryContents> ParseRegistryExport(QByteArrayView bytes, QString *error)
{
    return Parser(bytes, error).Run();
}

} // namespace quenlith
