#pragma once

#include <QByteArray>
#include <QString>

namespace qb {

// Where received attachments are written. A name from a message never leaves the folder and a
// file never replaces an existing one: "report.doc" becomes "report_1.doc", "report_2.doc" …
class AttachmentFolder {
public:
    explicit AttachmentFolder(QString path);
    const QString &path() const { return m_path; }

    struct Stored {
        QString fileName;    // the name used, without the folder; empty on error
        QString error;
    };
    // Writes `content` completely (flushed to disk) before it returns; a failed write leaves no file.
    // A missing folder is created.
    Stored store(const QString &suggestedName, const QByteArray &content) const;

    // The name a suggestion is reduced to: its last path element ('/' or '\\') without control
    // characters or leading dots, at most 200 bytes (the extension kept), never "", "." or "..";
    // a nameless part is "text.tmp".
    static QString safeName(const QString &suggestedName);

private:
    QString m_path;
};

} // namespace qb
