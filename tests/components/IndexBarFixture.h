#pragma once

#include "components/IndexBarButtons.h"
#include "components/IndexBarPanel.h"
#include "components/TVertIndexBar.h"

#include <QString>

namespace indexbartest {

inline const QString Alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz");

// The captions of all letter buttons, top to bottom, as one string.
inline QString captions(const qb::TVertIndexBar &bar)
{
    QString s;
    for (int i = 0; i < bar.LetterCount(); ++i)
        s += bar.letterButton(i)->text();
    return s;
}

// The letter colour of every button as one character: 's' SelectColor, 'n' NormalColor,
// 'k' black, '?' anything else. The bar under test must use three distinct colours.
inline QString colours(const qb::TVertIndexBar &bar)
{
    QString s;
    for (int i = 0; i < bar.LetterCount(); ++i) {
        const QColor c = bar.letterButton(i)->letterColor();
        s += c == bar.SelectColor() ? QLatin1Char('s')
           : c == bar.NormalColor() ? QLatin1Char('n')
           : c == QColor(Qt::black) ? QLatin1Char('k')
                                    : QLatin1Char('?');
    }
    return s;
}

// Letter buttons lying wholly inside the inner panel's rectangle, i.e. not clipped by it.
inline int wholeLettersInPanel(const qb::TVertIndexBar &bar)
{
    int n = 0;
    for (int i = 0; i < bar.LetterCount(); ++i)
        if (bar.innerPanel()->rect().contains(bar.letterButton(i)->geometry()))
            ++n;
    return n;
}

// The string `letters` rotated so that it starts `steps` places later (positive: what the down
// arrow does once per step; negative: the up arrow).
inline QString rotated(const QString &letters, int steps)
{
    const int n = int(letters.size());
    if (n == 0)
        return letters;
    const int k = ((steps % n) + n) % n;
    return letters.mid(k) + letters.left(k);
}

} // namespace indexbartest
