#include "os/regional_formats.h"

#include <clocale>
#include <ctime>
#include <cwchar>
#include <mutex>
#include <string>

namespace quenlith {

namespace {

// strftime writes in the encoding of the current locale; the C library's own
// multibyte conversion reads it back in that same encoding, whatever it is.
QString FromLocaleBytes(const std::string &bytes)
{
    std::wstring wide(bytes.size(), L'\0');
    std::mbstate_t state{};
    const char *source = bytes.c_str();
    const std::size_t count = std::mbsrtowcs(wide.data(), &source, wide.size(), &state);
    if (count == static_cast<std::size_t>(-1))
        return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
    wide.resize(count);
    return QString::fromStdWString(wide);
}

QString Format(const char *format, const std::tm &when)
{
    // strftime gives 0 both for a buffer too small and for an empty result;
    // a few doublings settle which (no regional format runs to kilobytes).
    for (std::size_t capacity = 64; capacity <= 4096; capacity *= 2) {
        std::string buffer(capacity, '\0');
        const std::size_t length = std::strftime(buffer.data(), buffer.size(), format, &when);
        if (length > 0) {
            buffer.resize(length);
            return FromLocaleBytes(buffer);
        }
    }
    return QString();
}

} // namespace

bool InitRegionalFormats()
{
    static std::once_flag once;
    static bool adopted = false;
    std::call_once(once, [] { adopted = std::setlocale(LC_ALL, "") != nullptr; });
    return adopted;
}

QString ShortDateText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    std::tm when{};
    when.tm_year = date.year() - 1900;
    when.tm_mon = date.month() - 1;
    when.tm_mday = date.day();
    when.tm_wday = date.dayOfWeek() % 7; // Qt: Monday 1 .. Sunday 7; C: Sunday 0
    when.tm_yday = date.dayOfYear() - 1;
    when.tm_isdst = -1;
    return Format("%x", when);
}

QString LongTimeText(const QTime &time)
{
    if (!time.isValid())
        return QString();
    std::tm when{};
    when.tm_year = 70; // a date for locales whose time format names one
    when.tm_mday = 1;
    when.tm_wday = 4;
    when.tm_hour = time.hour();
    when.tm_min = time.minute();
    when.tm_sec = time.second();
    when.tm_isdst = -1;
    return Format("%X", when);
}

} // namespace quenlith
