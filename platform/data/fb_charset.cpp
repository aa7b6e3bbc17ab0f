/*
 * Maps Firebird character-set numbers and names to descriptions that convert between a set's bytes
 * and QString text. AllSets holds the known sets. ById and ByName look them up, and ById also
 * makes and caches a set for any other number. The constructor sorts each set into a kind. For
 * single-byte sets it also fills a 256-entry byte-to-character table by running iconv on each byte
 * alone. Decode, Encode and Length switch on that kind: single-byte sets use the table, multi-byte
 * sets open iconv on each call, and NONE, OCTETS and sets without a codec go through the
 * bytes-as-text helpers.
 */
#include "fb_charset.h"

#include "code_points.h"
#include "db_errors.h"
#include "os/bytes_as_text.h"

#include <iconv.h>

#include <memory>
#include <mutex>
#include <vector>

namespace quenlith {

namespace {

constexpr unsigned kNone = 0, kOctets = 1, kUnicodeFss = 3, kUtf8 = 4;

// Firebird's character sets (RDB$CHARACTER_SETS), with the name iconv knows
// each by; an empty iconv name: a set the program cannot convert.
const std::vector<FbCharSet> &AllSets()
{
    // Built once on first use and never changed, so references and pointers returned by ById and
    // ByName stay valid for the whole process.
    static const std::vector<FbCharSet> sets{
        {0, "NONE", "", 1},           {1, "OCTETS", "", 1},         {2, "ASCII", "ASCII", 1},
        {3, "UNICODE_FSS", "", 3},    {4, "UTF8", "", 4},           {5, "SJIS_0208", "SHIFT_JIS", 2},
        {6, "EUCJ_0208", "EUC-JP", 2}, {9, "DOS737", "CP737", 1},    {10, "DOS437", "CP437", 1},
        {11, "DOS850", "CP850", 1},   {12, "DOS865", "CP865", 1},   {13, "DOS860", "CP860", 1},
        {14, "DOS863", "CP863", 1},   {15, "DOS775", "CP775", 1},   {16, "DOS858", "CP858", 1},
        {17, "DOS862", "CP862", 1},   {18, "DOS864", "CP864", 1},   {19, "NEXT", "", 1},
        {21, "ISO8859_1", "ISO-8859-1", 1}, {22, "ISO8859_2", "ISO-8859-2", 1},
        {23, "ISO8859_3", "ISO-8859-3", 1}, {34, "ISO8859_4", "ISO-8859-4", 1},
        {35, "ISO8859_5", "ISO-8859-5", 1}, {36, "ISO8859_6", "ISO-8859-6", 1},
        {37, "ISO8859_7", "ISO-8859-7", 1}, {38, "ISO8859_8", "ISO-8859-8", 1},
        {39, "ISO8859_9", "ISO-8859-9", 1}, {40, "ISO8859_13", "ISO-8859-13", 1},
        {44, "KSC_5601", "EUC-KR", 2}, {45, "DOS852", "CP852", 1},   {46, "DOS857", "CP857", 1},
        {47, "DOS861", "CP861", 1},   {48, "DOS866", "CP866", 1},   {49, "DOS869", "CP869", 1},
        {50, "CYRL", "", 1},          {51, "WIN1250", "CP1250", 1}, {52, "WIN1251", "CP1251", 1},
        {53, "WIN1252", "CP1252", 1}, {54, "WIN1253", "CP1253", 1}, {55, "WIN1254", "CP1254", 1},
        {56, "BIG_5", "BIG5", 2},     {57, "GB_2312", "GB2312", 2}, {58, "WIN1255", "CP1255", 1},
        {59, "WIN1256", "CP1256", 1}, {60, "WIN1257", "CP1257", 1}, {63, "KOI8R", "KOI8-R", 1},
        {64, "KOI8U", "KOI8-U", 1},   {65, "WIN1258", "CP1258", 1}, {66, "TIS620", "TIS-620", 1},
        {67, "GBK", "GBK", 2},        {68, "CP943C", "IBM943", 2},  {69, "GB18030", "GB18030", 4},
    };
    return sets;
}

// An iconv conversion that is closed with its owner.
class Iconv {
public:
    Iconv(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (ok())
            iconv_close(cd_);
    }
    Iconv(const Iconv &) = delete;
    Iconv &operator=(const Iconv &) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // Converts all of `in`; false when some input is not valid in the source set.
    bool convert(QByteArrayView in, QByteArray &out)
    {
        // Resets the shift state before each conversion, since one converter is reused, as in the
        // constructor's loop over all 256 bytes.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.resize(in.size() * 4 + 16);
        char *src = const_cast<char *>(in.data());
        size_t srcLeft = static_cast<size_t>(in.size());
        char *dst = out.data();
        size_t dstLeft = static_cast<size_t>(out.size());
        // The second call, with no input, writes whatever the converter still holds back; it only
        // runs when the first call succeeded.
        const bool done = iconv(cd_, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1) &&
                          iconv(cd_, nullptr, nullptr, &dst, &dstLeft) != static_cast<size_t>(-1);
        // Shrinks the output to the bytes actually written: the allocated size less what iconv
        // left unused.
        out.resize(out.size() - static_cast<qsizetype>(dstLeft));
        return done && srcLeft == 0;
    }

private:
    iconv_t cd_;
};

// The range of characters that Decode gives to bytes 0x80 to 0xFF that have no character in a
// single-byte set.
bool IsRawByte(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

} // namespace

FbCharSet::FbCharSet(unsigned id, const char *name, const char *codecName, int bytesPerCharacter)
    : id_(id), name_(QString::fromLatin1(name)), codecName_(codecName), bytesPerCharacter_(bytesPerCharacter)
{
    // The checks run in order, so NONE and OCTETS are byte sets, and UTF8 and UNICODE_FSS are
    // UTF-8, even though their iconv names are empty.
    if (id == kNone || id == kOctets) {
        keepsBytes_ = true;
        kind_ = Kind::Bytes;
    } else if (id == kUtf8 || id == kUnicodeFss) {
        kind_ = Kind::Utf8;
    } else if (codecName_.isEmpty()) {
        kind_ = Kind::Unknown;
    } else if (bytesPerCharacter == 1) {
        kind_ = Kind::SingleByte;
        Iconv toUtf16("UTF-16LE", codecName_.constData());
        if (!toUtf16.ok()) {
            kind_ = Kind::Unknown;
            return;
        }
        // Converts each byte alone; a byte that fails, or that gives anything but one UTF-16 unit,
        // keeps 0 in the table. Byte 0 also gives 0, which is why Decode and Encode handle the
        // zero byte apart.
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            QByteArray out;
            if (toUtf16.convert(QByteArrayView(&byte, 1), out) && out.size() == 2)
                toUnicode_[b] = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                                      (static_cast<unsigned char>(out[1]) << 8));
        }
    } else {
        kind_ = Kind::MultiByte;
    }
}

const FbCharSet &FbCharSet::ById(unsigned id)
{
    for (const FbCharSet &set : AllSets()) {
        if (set.id_ == id)
            return set;
    }
    // Numbers not in the table are kept here, one object each behind a unique_ptr, so references
    // already returned survive the vector growing; the mutex makes concurrent lookups share one
    // entry per number.
    static std::mutex guard;
    static std::vector<std::unique_ptr<FbCharSet>> unknown;
    std::lock_guard lock(guard);
    for (const auto &set : unknown) {
        if (set->id_ == id)
            return *set;
    }
    const QByteArray name = QByteArray::number(id);
    // With an empty codec name the new set is Unknown; for example, number 99 gives a set named
    // "99" that decodes bytes unchanged and refuses to encode.
    unknown.push_back(std::make_unique<FbCharSet>(id, name.constData(), "", 1));
    return *unknown.back();
}

const FbCharSet *FbCharSet::ByName(const QString &name)
{
    for (const FbCharSet &set : AllSets()) {
        // The name is trimmed and case is ignored, so " utf8 " finds UTF8; sets made by ById for
        // unknown numbers are never found here.
        if (set.name_.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &set;
    }
    return nullptr;
}

void FbCharSet::refuseUnknown() const
{
    throw EDatabaseError(QStringLiteral("Character set %1 is not supported by the program").arg(name_));
}

QString FbCharSet::Decode(QByteArrayView bytes) const
{
    switch (kind_) {
    case Kind::Utf8:
    case Kind::Bytes:
    case Kind::Unknown: // read as they come: nothing is lost, and nothing can be written back unnoticed
        return TextOfBytes(bytes);
    case Kind::SingleByte: {
        QString text(bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            // A byte with no character becomes U+DC00 plus the byte, so 0x81 becomes U+DC81 and
            // Encode can give it back. A zero byte stays U+0000.
            text[i] = QChar(toUnicode_[b] ? toUnicode_[b] : (b == 0 ? u'\0' : char16_t(0xDC00 + b)));
        }
        return text;
    }
    case Kind::MultiByte: {
        Iconv toUtf16("UTF-16LE", codecName_.constData());
        QByteArray out;
        if (toUtf16.ok() && toUtf16.convert(bytes, out))
            return QString(reinterpret_cast<const QChar *>(out.constData()), out.size() / 2);
        return TextOfBytes(bytes); // no text of this set: kept as bytes
    }
    }
    return {};
}

std::optional<QByteArray> FbCharSet::Encode(const QString &text) const
{
    switch (kind_) {
    case Kind::Bytes:
        return BytesOfText(text);
    case Kind::Utf8:
        if (HoldsLoneSurrogate(text))
            return std::nullopt; // bytes that were never UTF-8, or a broken pair
        return text.toUtf8();
    case Kind::SingleByte: {
        QByteArray bytes(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            // A character from the raw-byte range is written back as its byte only when that byte
            // has no character in this set; for example, U+DC81 gives 0x81.
            if (IsRawByte(c) && !toUnicode_[c - 0xDC00]) {
                bytes[i] = static_cast<char>(c - 0xDC00);
                continue;
            }
            int found = -1;
            // Characters below 0x80 that the table maps to themselves skip the search. Otherwise
            // the bytes are searched from 1 upward, and the lowest byte with that character wins.
            if (c < 0x80 && toUnicode_[c] == c)
                found = c;
            for (int b = 1; found < 0 && b < 256; ++b) {
                if (toUnicode_[b] == c)
                    found = b;
            }
            // U+0000 has no table entry, because 0 marks "no character", so it is matched to byte
            // 0 here.
            if (found < 0 && c == 0)
                found = 0;
            if (found < 0)
                return std::nullopt;
            bytes[i] = static_cast<char>(found);
        }
        return bytes;
    }
    case Kind::MultiByte: {
        Iconv fromUtf16(codecName_.constData(), "UTF-16LE");
        if (!fromUtf16.ok())
            refuseUnknown();
        QByteArray out;
        const QByteArrayView in(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        if (!fromUtf16.convert(in, out))
            return std::nullopt;
        return out;
    }
    case Kind::Unknown:
        refuseUnknown();
    }
    return std::nullopt;
}

qsizetype FbCharSet::Length(const QString &text) const
{
    // NONE and OCTETS count bytes, taken from the text as BytesOfText writes it; every other set
    // counts with CodePoints.
    if (keepsBytes_)
        return BytesOfText(text).size();
    return CodePoints(text);
}

} // namespace quenlith
