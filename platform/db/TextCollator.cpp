/*
 * Orders text keys with a QCollator set to case-sensitive, non-numeric comparison that counts
 * punctuation, with the C locale swapped for US English. compare() puts empty strings first, then
 * uses the collation, then the raw UTF-16 order for collation ties, and returns only -1, 0 or 1.
 */
#include "platform/db/TextCollator.h"

namespace qb {

QLocale TextCollator::collationLocale(const QLocale &locale)
{
    if (locale.language() == QLocale::C || locale.name() == QLatin1String("C"))
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

TextCollator::TextCollator() : TextCollator(QLocale()) {}

TextCollator::TextCollator(const QLocale &locale) : m_collator(collationLocale(locale))
{
    m_collator.setCaseSensitivity(Qt::CaseSensitive);
    m_collator.setNumericMode(false);
    m_collator.setIgnorePunctuation(false);
}

int TextCollator::compare(QStringView a, QStringView b) const
{
    if (a.isEmpty() || b.isEmpty())
        return int(!a.isEmpty()) - int(!b.isEmpty());
    const int c = m_collator.compare(a, b);
    if (c != 0)
        return c < 0 ? -1 : 1;
    // Keys the collation calls equal still need a fixed order.
    const int raw = a.compare(b);
    return (raw > 0) - (raw < 0);
}

int TextCollator::compareUtf8(std::string_view a, std::string_view b) const
{
    // Byte-equal keys return at once, with no UTF-8 decoding.
    if (a == b)
        return 0;
    return compare(QString::fromUtf8(a.data(), qsizetype(a.size())),
                   QString::fromUtf8(b.data(), qsizetype(b.size())));
}

} // namespace qb
