#pragma once

#include "platform/mime/ReceivedMessage.h"

#include <QByteArray>
#include <QList>

namespace qb::mime {

// Takes the uuencoded files written straight into a text ("begin 644 name" … "end") out of it:
// each complete block is decoded into `files`, in order, and left out of the text returned.
// A "begin" line without a well-formed block after it is ordinary text.
QByteArray takeUuencodedFiles(const QByteArray &text, QList<ReceivedPart> &files);

// The file name of the first "begin <mode> <name>" line of uuencoded content; empty when none.
QString uuencodedFileName(const QByteArray &content);

} // namespace qb::mime
