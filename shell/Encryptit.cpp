/*
 * Implements the scrambler declared in the header: both directions share nextState and differ only
 * in which byte they XOR.
 */
#include "shell/Encryptit.h"

namespace qb {

namespace {

quint16 nextState(quint16 state, uchar scrambled)
{
    // The sum and product are taken in 32 bits; the cast back to 16 bits is the modulo 65536.
    return quint16((quint32(state) + scrambled) * kScramblerMultiplier + kScramblerAddend);
}

} // namespace

QByteArray Encrypt(const QByteArray &text, quint16 key)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    quint16 state = key;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Encrypt feeds its output byte to the state, Decrypt feeds its input byte, so both feed
        // the same scrambled byte.
        const uchar y = uchar(text.at(i)) ^ uchar(state >> 8);
        out[i] = char(y);
        state = nextState(state, y);
    }
    return out;
}

QByteArray Decrypt(const QByteArray &text, quint16 key)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    quint16 state = key;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const uchar y = uchar(text.at(i));
        out[i] = char(y ^ uchar(state >> 8));
        state = nextState(state, y);
    }
    return out;
}

} // namespace qb
