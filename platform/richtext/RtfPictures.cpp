/*
 * Keeps embedded pictures as encoded bytes in a QTextDocument's resources and turns them back into
 * PNG or JPEG bytes for writing. The reader checks a picture with pictureSize and stores it
 * through addPictureResource; the writer asks embeddablePicture for the bytes behind an image
 * name. A header reporting a side over kMaxPictureSide makes the bytes count as no picture at all.
 */
#include "platform/richtext/RtfPictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextDocument>
#include <QUrl>

#include <atomic>

namespace qb::rtf {

namespace {

// Larger pictures are refused rather than decoded: they cannot come from a note.
constexpr int kMaxPictureSide = 20000;

bool startsWith(const QByteArray &data, QByteArrayView signature)
{
    return data.startsWith(signature);
}

} // namespace

QSize pictureSize(const QByteArray &data, const QByteArray &format)
{
    QByteArray copy = data; // QBuffer needs a non-const array; the copy shares the bytes
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, format);
    // Auto-detection is off, so bytes of another format fail instead of being read as that format.
    reader.setAutoDetectImageFormat(false);
    // QImageReader::size reads only the header; an empty or oversized result gives an invalid
    // QSize.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return {};
    return size;
}

QString addPictureResource(QTextDocument *document, const QByteArray &data, const QByteArray &format)
{
    // Names must not collide with pictures already in the document, also after a paste.
    static std::atomic<quint64> counter{0};
    QString name;
    // The counter is shared by every document, and a name that already holds a resource, for
    // example one brought in by a paste, is passed over. Names look like qbrtf:picture-1.png or
    // qbrtf:picture-2.jpeg.
    do {
        name = QStringLiteral("qbrtf:picture-%1.%2").arg(++counter).arg(QString::fromLatin1(format));
    } while (!document->resource(QTextDocument::ImageResource, QUrl(name)).isNull());
    document->addResource(QTextDocument::ImageResource, QUrl(name), data);
    return name;
}

EmbeddablePicture embeddablePicture(const QTextDocument &document, const QString &name)
{
    EmbeddablePicture picture;
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
    // Stored PNG or JPEG bytes with a readable header are returned unchanged, so a picture that
    // was read and is written again stays the same file.
    if (resource.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = resource.toByteArray();
        const bool png = startsWith(bytes, "\x89PNG\r\n\x1a\n");
        const bool jpeg = startsWith(bytes, "\xff\xd8\xff");
        if (png || jpeg) {
            picture.size = pictureSize(bytes, png ? "png" : "jpeg");
            if (picture.size.isValid()) {
                picture.data = bytes;
                picture.jpeg = jpeg;
                return picture;
            }
        }
    }
    // Anything else, whether a QImage, a QPixmap or bytes of another format, is decoded and
    // re-encoded as PNG; a resource that cannot be made an image gives empty data.
    QImage image;
    if (resource.typeId() == QMetaType::QImage)
        image = resource.value<QImage>();
    else if (resource.typeId() == QMetaType::QPixmap)
        image = resource.value<QPixmap>().toImage();
    else if (resource.typeId() == QMetaType::QByteArray)
        image.loadFromData(resource.toByteArray());
    if (image.isNull())
        return picture;
    QBuffer buffer(&picture.data);
    buffer.open(QIODevice::WriteOnly);
    // A failed save clears the data and leaves only the size.
    if (!image.save(&buffer, "PNG"))
        picture.data.clear();
    picture.size = image.size();
    return picture;
}

} // namespace qb::rtf
