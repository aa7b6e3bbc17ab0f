#include "ui/date_picker.h"

#include "ui/date_format.h"

namespace quenlith {

TDateTimePicker::TDateTimePicker(QWidget *parent) : QDateEdit(QDate(2003, 1, 20), parent)
{
    setDisplayFormat(ShortDateFormat());
    setCalendarPopup(true);
}

} // namespace quenlith
