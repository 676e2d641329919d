#pragma once

#include <QByteArray>
#include <QString>

namespace qb {

// Dial strings arrive in the dialable-address syntax ("P"/"T" pulse or tone, "W" wait for a
// dial tone, digits, "+", "*", "#"), typed by the user or copied from a contact, so they may
// also hold spaces, brackets, dashes and anything else. Each line device gets what it can use.

// The Hayes command that dials `dialString` as a voice call: "ATD", the dialable characters
// (P, T and W are Hayes dial modifiers too; "," pauses), and ";" to stay in command mode.
// Everything else is dropped, above all ";" and control characters, so a dial string can
// never end the command early or start another one.
QByteArray hayesDialCommand(const QString &dialString);

// The number ModemManager dials: digits, "+", "*" and "#" only (it has no pulse dialling
// and no dial tone to wait for).
QString modemManagerNumber(const QString &dialString);

} // namespace qb
