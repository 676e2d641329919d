#pragma once

#include <QCollator>
#include <QCollatorSortKey>
#include <QString>
#include <string_view>

namespace qb {

// Dictionary order of the system locale for index keys: letters compare first, letter case only
// breaks ties between otherwise equal keys (lowercase first), so "a" < "A" < "ab" < "Ab" < "b".
// Empty keys come first. Under the C/POSIX locale the default Unicode collation is used, since
// Qt's collator would fall back to a plain code-point compare there.
class TextCollator {
public:
    TextCollator();                                    // for QLocale() at construction
    explicit TextCollator(const QLocale &locale);

    int compare(QStringView a, QStringView b) const;
    int compareUtf8(std::string_view a, std::string_view b) const;
    QCollatorSortKey sortKey(const QString &text) const { return m_collator.sortKey(text); }
    QLocale locale() const { return m_collator.locale(); }

    // The locale whose rules apply for `locale` (C/POSIX replaced by the default collation).
    static QLocale collationLocale(const QLocale &locale);

private:
    QCollator m_collator;
};

} // namespace qb
