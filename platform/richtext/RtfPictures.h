#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class QTextDocument;

namespace qb::rtf {

// Size in pixels from the picture's header, without decoding it; invalid when the bytes are
// not a picture of that format (or one too large to be real).
QSize pictureSize(const QByteArray &data, const QByteArray &format);

// Adds the encoded picture to the document's resources under a new name and returns the name.
// The encoded bytes are kept, so a written document carries the very same picture.
QString addPictureResource(QTextDocument *document, const QByteArray &data, const QByteArray &format);

// A picture as RTF can embed it.
struct EmbeddablePicture {
    QByteArray data;
    bool jpeg = false;      // otherwise PNG
    QSize size;             // natural size in pixels
};

// The picture an image format names, as PNG or JPEG bytes; empty data when the document has
// no such picture.
EmbeddablePicture embeddablePicture(const QTextDocument &document, const QString &name);

} // namespace qb::rtf
