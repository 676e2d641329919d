#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace qb {

// The program's reversible string scrambler. It keeps a stored value from being read at a
// glance; it is not encryption in the cryptographic sense.
//
// A 16-bit state starts at the key; each byte is XORed with the state's high byte, and the
// state then moves on by (state + scrambled byte) * multiplier + addend, modulo 65536.
// Feeding back the scrambled byte in both directions makes Decrypt undo Encrypt. Any byte,
// zero included, may occur in input and output; the output is as long as the input.
inline constexpr quint16 kScramblerMultiplier = 0x9E37;
inline constexpr quint16 kScramblerAddend = 0x3C6D;

QByteArray Encrypt(const QByteArray &text, quint16 key);
QByteArray Decrypt(const QByteArray &text, quint16 key);

} // namespace qb
