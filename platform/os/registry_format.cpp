#include "os/registry_format.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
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

// The characters of Windows-1252's bytes 0x80 to 0x9F; the rest of its bytes
// are the characters of the same number. The five bytes that the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control
// characters of the same number, as Windows converts them.
constexpr std::array<char16_t, 32> Windows1252High{
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

QString FromWindows1252(QByteArrayView bytes)
{
    QString text = QString::fromLatin1(bytes);
    for (QChar &c : text) {
        if (c.unicode() >= 0x80 && c.unicode() < 0xA0)
            c = QChar(Windows1252High[c.unicode() - 0x80]);
    }
    return text;
}

// UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252: the ANSI code
// page of the systems that write 8-bit registry files.
QString From8Bit(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) {
        text = QString(); // one decoded copy of a file at a time
        text = FromWindows1252(bytes);
    }
    return text;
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

// The lines of a text, one at a time: CR, LF and CR LF end a line; text after
// the last line end is a last line.
class Lines {
public:
    explicit Lines(QStringView text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    // The number of the line that Next gave last, counted from 1.
    qsizetype Number() const { return number_; }

    QStringView Next()
    {
        const qsizetype start = pos_;
        qsizetype end = start;
        while (end < text_.size() && text_[end] != u'\r' && text_[end] != u'\n')
            ++end;
        pos_ = end + 1;
        if (end + 1 < text_.size() && text_[end] == u'\r' && text_[end + 1] == u'\n')
            ++pos_;
        ++number_;
        return text_.sliced(start, end - start);
    }

private:
    QStringView text_;
    qsizetype pos_ = 0;
    qsizetype number_ = 0;
};

// Where the parser puts the keys of a file, with paths in canonical form.
class KeySink {
public:
    virtual ~KeySink() = default;
    // A key section: the values to fill in, or null when they are not kept.
    virtual RegistryValues *Define(const QString &canonical) = 0;
    // A deletion section; false for a root key.
    virtual bool Delete(const QString &canonical) = 0;
};

// Every key of the file.
class AllKeys : public KeySink {
public:
    explicit AllKeys(RegistryContents &contents) : contents_(contents) {}
    RegistryValues *Define(const QString &canonical) override { return &contents_.DefineKey(canonical); }
    bool Delete(const QString &canonical) override { return contents_.DeleteKey(canonical); }

private:
    RegistryContents &contents_;
};

bool IsBelow(const QString &path, const QString &above)
{
    return path.size() > above.size() && path[above.size()] == Backslash && path.startsWith(above);
}

// One key and its values: what the whole file would leave of them, without
// keeping the other keys. The key exists once a section names it or a key
// below it; a deletion of the key or of a key above it removes it and its
// values. (Deleting a key below it leaves it in place, as do sections of the
// keys above it.)
class OneKey : public KeySink {
public:
    explicit OneKey(QString canonical) : key_(std::move(canonical)), exists_(!key_.contains(Backslash)) {}

    RegistryValues *Define(const QString &canonical) override
    {
        if (canonical == key_) {
            exists_ = true;
            return &values_;
        }
        if (IsBelow(canonical, key_))
            exists_ = true;
        return nullptr;
    }

    bool Delete(const QString &canonical) override
    {
        if (!canonical.contains(Backslash))
            return false; // a root key
        if (canonical == key_ || IsBelow(key_, canonical)) {
            exists_ = false;
            values_.clear();
        }
        return true;
    }

    std::optional<RegistryValues> Take()
    {
        if (!exists_)
            return std::nullopt;
        return std::move(values_);
    }

private:
    QString key_;
    bool exists_;
    RegistryValues values_;
};

class Parser {
public:
    Parser(QByteArrayView bytes, KeySink &keys, QString *error) : error_(error), text_(DecodeFile(bytes)), keys_(keys) {}

    bool Run();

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
    // The text goes to `text` when it is given.
    static bool Quoted(QStringView line, qsizetype &pos, QString *text);
    // A comma-separated list of hex bytes; they go to `bytes` when it is given.
    // Says why when the list is not one.
    static std::optional<QLatin1StringView> HexList(QStringView list, QByteArray *bytes);
    bool OnlyCommentLeft(QStringView rest) const;
    QString TextFromBytes(const QByteArray &bytes) const;

    QString *error_;
    QString text_;
    QString joined_;         // a line continued over several lines, joined
    int version_ = 0;        // 4 or 5
    qsizetype line_ = 0;     // the current line, counted from 1
    KeySink &keys_;
    enum class Target { None, Key, Deleted } target_ = Target::None;
    RegistryValues *values_ = nullptr; // those of the key that values go to, when kept
};

bool Parser::Run()
{
    Lines lines(text_);
    QStringView header;
    while (header.isEmpty() && !lines.AtEnd())
        header = TrimmedBlanks(lines.Next());
    if (header.isEmpty())
        return Fail(QStringLiteral("no registry file header"));
    if (header == u"REGEDIT4")
        version_ = 4;
    else if (header == u"Windows Registry Editor Version 5.00")
        version_ = 5;
    else {
        line_ = lines.Number();
        return Fail(QStringLiteral("no registry file header"));
    }

    while (!lines.AtEnd()) {
        QStringView line = TrimmedBlanks(lines.Next());
        line_ = lines.Number();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.endsWith(Backslash) && !lines.AtEnd()) {
            joined_.resize(0); // keeps the room of earlier joined lines
            joined_ += line;
            do {
                joined_.chop(1);
                joined_ += TrimmedBlanks(lines.Next());
            } while (joined_.endsWith(Backslash) && !lines.AtEnd());
            line = joined_;
        }
        if (line.endsWith(Backslash))
            return Fail(QStringLiteral("continued line with nothing after it: the file is cut short"));

        bool ok;
        if (line.startsWith(u'['))
            ok = Section(TrimmedBlanks(line));
        else if (line.startsWith(u'"') || line.startsWith(u'@'))
            ok = Value(line);
        else
            ok = Fail(QStringLiteral("not a key, a value or a comment"));
        if (!ok)
            return false;
    }
    return true;
}

bool Parser::Section(QStringView line)
{
    if (!line.endsWith(u']'))
        return Fail(QStringLiteral("key name without closing bracket"));
    QStringView name = line.sliced(1, line.size() - 2);
    const bool deletion = name.startsWith(u'-');
    if (deletion)
        name = name.sliced(1);
    const std::optional<QString> canonical = RegistryContents::CanonicalPath(name);
    if (!canonical)
        return Fail(QStringLiteral("key outside the root keys"));
    if (deletion) {
        if (!keys_.Delete(*canonical))
            return Fail(QStringLiteral("a root key cannot be deleted"));
        target_ = Target::Deleted;
        return true;
    }
    values_ = keys_.Define(*canonical);
    target_ = Target::Key;
    return true;
}

bool Parser::OnlyCommentLeft(QStringView rest) const
{
    rest = TrimmedBlanks(rest);
    return rest.isEmpty() || rest.startsWith(u';');
}

bool Parser::Quoted(QStringView line, qsizetype &pos, QString *text)
{
    qsizetype run = pos + 1; // the start of the characters not yet copied
    for (qsizetype i = pos + 1; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            if (text)
                *text += line.sliced(run, i - run);
            pos = i + 1;
            return true;
        }
        if (c == Backslash && i + 1 < line.size() && (line[i + 1] == Backslash || line[i + 1] == u'"')) {
            if (text)
                *text += line.sliced(run, i - run); // without the backslash
            run = ++i;
        }
    }
    return false;
}

std::optional<QLatin1StringView> Parser::HexList(QStringView list, QByteArray *bytes)
{
    const qsizetype comment = list.indexOf(u';');
    if (comment >= 0)
        list = list.first(comment);
    list = TrimmedBlanks(list);
    if (list.isEmpty())
        return std::nullopt;
    // regedit ends a list with its last byte; a comma there is where the file
    // was cut.
    if (list.endsWith(u','))
        return QLatin1StringView("hex value ending in a comma: the file is cut short");
    if (bytes)
        bytes->reserve(list.size() / 3 + 1);
    for (qsizetype start = 0;;) {
        qsizetype end = list.indexOf(u',', start);
        const bool last = end < 0;
        if (last)
            end = list.size();
        const QStringView item = TrimmedBlanks(list.sliced(start, end - start));
        const std::optional<quint32> byte = ParseHexNumber(item, 2);
        if (!byte)
            return QLatin1StringView("hex value with an item that is not one or two hex digits");
        if (bytes)
            bytes->append(static_cast<char>(*byte));
        if (last)
            return std::nullopt;
        start = end + 1;
    }
}

QString Parser::TextFromBytes(const QByteArray &bytes) const
{
    if (version_ == 5)
        return FromUtf16(bytes, QStringDecoder::Utf16LE);
    return From8Bit(bytes);
}

bool Parser::Value(QStringView line)
{
    // The values of a key whose values are not kept are read all the same, to
    // refuse a file that holds a malformed one, but nothing is built for them.
    const bool keep = target_ == Target::Key && values_ != nullptr;
    qsizetype pos = 0;
    QString name;
    if (line.startsWith(u'@')) {
        pos = 1;
    } else if (!Quoted(line, pos, keep ? &name : nullptr)) {
        return Fail(QStringLiteral("value name without closing quote"));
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
        if (!Quoted(data, end, keep ? &value.text : nullptr))
            return Fail(QStringLiteral("text without closing quote"));
        if (!OnlyCommentLeft(data.sliced(end)))
            return Fail(QStringLiteral("text after the value"));
        value.type = REG_SZ;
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
        if (keep) {
            for (int shift = 0; shift < 32; shift += 8)
                value.data.append(static_cast<char>((*number >> shift) & 0xFF));
        }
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
        if (const auto why = HexList(data.sliced(colon + 1), keep ? &value.data : nullptr))
            return Fail(*why);
        if (keep && value.IsString()) {
            value.text = TextFromBytes(value.data);
            value.data = QByteArray();
        }
    } else {
        return Fail(QStringLiteral("value of unknown form"));
    }

    switch (target_) {
    case Target::None:
        return Fail(QStringLiteral("value before the first key"));
    case Target::Deleted:
        return true;
    case Target::Key:
        if (!keep)
            return true;
        if (remove)
            values_->remove(RegistryContents::CanonicalValueName(name));
        else
            values_->emplace(RegistryContents::CanonicalValueName(name), std::move(value));
        return true;
    }
    return true;
}

} // namespace

std::optional<QString> RegistryContents::CanonicalPath(QStringView path)
{
    // The parts between backslashes, empty ones skipped.
    qsizetype pos = 0;
    const auto nextPart = [&]() -> QStringView {
        while (pos < path.size() && path[pos] == Backslash)
            ++pos;
        const qsizetype start = pos;
        while (pos < path.size() && path[pos] != Backslash)
            ++pos;
        return path.sliced(start, pos - start);
    };
    const QStringView rootPart = nextPart();
    if (rootPart.isEmpty())
        return std::nullopt;
    const auto root = std::find_if(RootNames.begin(), RootNames.end(), [&](const RootName &known) {
        return rootPart.compare(known.name, Qt::CaseInsensitive) == 0 || rootPart.compare(known.shortName, Qt::CaseInsensitive) == 0;
    });
    if (root == RootNames.end())
        return std::nullopt;
    QString canonical;
    canonical.reserve(root->name.size() + path.size());
    canonical += root->name;
    const qsizetype below = canonical.size();
    for (QStringView part = nextPart(); !part.isEmpty(); part = nextPart()) {
        canonical += Backslash;
        canonical += part;
    }
    // The names below the root folded to one case, character by character;
    // plain ASCII needs no tables.
    QChar *const begin = canonical.data() + below;
    QChar *const end = canonical.data() + canonical.size();
    if (!std::all_of(begin, end, [](QChar c) { return c.unicode() < 0x80; }))
        return canonical.first(below) + canonical.sliced(below).toCaseFolded();
    std::transform(begin, end, begin, [](QChar c) { return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c; });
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
    RegistryContents contents;
    AllKeys keys(contents);
    if (!Parser(bytes, keys, error).Run())
        return std::nullopt;
    return contents;
}

std::optional<RegistryValues> ParseRegistryKey(QByteArrayView bytes, const QString &path, QString *error)
{
    std::optional<QString> canonical = RegistryContents::CanonicalPath(path);
    if (!canonical)
        return std::nullopt;
    OneKey key(std::move(*canonical));
    if (!Parser(bytes, key, error).Run())
        return std::nullopt;
    return key.Take();
}

} // namespace quenlith
