#pragma once
// The machine's regional date and time formats, as the C library knows them
// from the locale of the environment (LC_ALL, LC_TIME, LANG).
//
// The program calls InitRegionalFormats() once at start, before it shows or
// writes any date: it adopts the environment's locale for the whole process
// (setlocale(LC_ALL, "")). Until then the C library keeps its "C" locale and
// the texts below come out in that locale's formats (01/20/03, 13:05:09).

#include <QDate>
#include <QString>
#include <QTime>

namespace quenlith {

// Adopts the environment's locale; later calls do nothing. Returns false when
// the environment names a locale that this machine does not have (the C
// library then keeps the "C" locale).
bool InitRegionalFormats();

// The date in the short date format (strftime's %x); empty for an invalid date.
QString ShortDateText(const QDate &date);

// The time of day in the long time format (strftime's %X): hours, minutes and
// seconds with the regional separator and, where the region uses a 12-hour
// clock, its AM/PM designator. Empty for an invalid time.
QString LongTimeText(const QTime &time);

} // namespace quenlith
