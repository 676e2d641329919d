#pragma once

#include "platform/mime/ReceivedMessage.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

namespace qbtest {

// A message of tests/platform/mime/fixtures, with CRLF line ends when `crlf` (as a server
// sends it) or the LF ends it is stored with.
inline QByteArray mimeFixture(const char *name, bool crlf = false)
{
    QFile file(QStringLiteral(QB_MIME_FIXTURES "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << name;
        return {};
    }
    QByteArray bytes = file.readAll();
    if (crlf)
        bytes.replace("\n", "\r\n");
    return bytes;
}

inline QString u8(const char *text) { return QString::fromUtf8(text); }

} // namespace qbtest

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << bytes.size() << " bytes \"" << bytes.left(200).toStdString() << (bytes.size() > 200 ? "…" : "") << '"';
}
QT_END_NAMESPACE
