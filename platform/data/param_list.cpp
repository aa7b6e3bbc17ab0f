/*
 * Looks up name=value lines in a list: each lookup scans the lines in order and compares the text
 * before the first '=' with the name, ignoring case. The first match wins.
 */
#include "param_list.h"

namespace quenlith {

int TStrings::IndexOfName(const QString &name) const
{
    for (int i = 0; i < lines_.size(); ++i) {
        const qsizetype eq = lines_[i].indexOf(u'=');
        // A line without '=' is matched by its whole text, and its value reads as empty.
        const QString entryName = eq < 0 ? lines_[i] : lines_[i].left(eq);
        if (entryName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TStrings::Values(const QString &name) const
{
    const int i = IndexOfName(name);
    if (i < 0)
        return {};
    const qsizetype eq = lines_[i].indexOf(u'=');
    return eq < 0 ? QString() : lines_[i].mid(eq + 1);
}

void TStrings::SetValues(const QString &name, const QString &value)
{
    const QString line = name + u'=' + value;
    const int i = IndexOfName(name);
    if (i < 0)
        lines_.append(line);
    else
        lines_[i] = line;
}

} // namespace quenlith
