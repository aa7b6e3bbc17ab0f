#pragma once
// An ordered list of name=value lines, as a connection keeps its parameters.

#include <QString>
#include <QStringList>

namespace quenlith {

class TStrings {
public:
    TStrings() = default;
    explicit TStrings(QStringList lines) : lines_(std::move(lines)) {}

    int Count() const { return static_cast<int>(lines_.size()); }
    const QString &operator[](int i) const { return lines_[i]; }
    const QStringList &lines() const { return lines_; }
    void Add(const QString &line) { lines_.append(line); }
    void Clear() { lines_.clear(); }

    // The index of the entry whose name matches without regard to case, or -1.
    int IndexOfName(const QString &name) const;
    // The value of the entry named so, or the empty text.
    QString Values(const QString &name) const;
    // Replaces a matching entry in its place, under the given name, or appends
    // one when none matches.
    void SetValues(const QString &name, const QString &value);

private:
    QStringList lines_;
};

} // namespace quenlith
