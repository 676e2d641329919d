#include "platform/mime/Uuencode.h"

#include "platform/mime/GMimeSupport.h"

namespace qb::mime {

namespace {

QByteArray withoutLineEnd(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

// "begin", a mode of three or four octal digits and a name; the name, or empty when the line is
// something else.
QByteArray beginLineName(const QByteArray &rawLine)
{
    const QByteArray line = withoutLineEnd(rawLine);
    if (!line.startsWith("begin "))
        return {};
    qsizetype i = 6;
    const qsizetype modeStart = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '7')
        ++i;
    const qsizetype modeLength = i - modeStart;
    if (modeLength < 3 || modeLength > 4 || i >= line.size() || line[i] != ' ')
        return {};
    return line.mid(i + 1).trimmed();
}

bool isEndLine(const QByteArray &rawLine) { return withoutLineEnd(rawLine).trimmed() == "end"; }

// Encoded lines use the characters from space to backquote only (transport may have eaten a
// trailing blank, so an empty line passes too).
bool isEncodedLine(const QByteArray &rawLine)
{
    for (const char c : withoutLineEnd(rawLine))
        if (c < 0x20 || c > 0x60)
            return false;
    return true;
}

QList<QByteArray> linesOf(const QByteArray &text)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        end = end < 0 ? text.size() : end + 1;
        lines.append(text.mid(start, end - start));
        start = end;
    }
    return lines;
}

QByteArray decodeBlock(const QByteArray &block)
{
    GPtr<GMimeFilter> decoder(g_mime_filter_basic_new(GMIME_CONTENT_ENCODING_UUENCODE, FALSE));
    return filtered(block, std::move(decoder));
}

} // namespace

QByteArray takeUuencodedFiles(const QByteArray &text, QList<ReceivedPart> &files)
{
    if (!text.contains("begin "))
        return text;
    const QList<QByteArray> lines = linesOf(text);
    QByteArray rest;
    rest.reserve(text.size());
    qsizetype i = 0;
    while (i < lines.size()) {
        const QByteArray name = beginLineName(lines[i]);
        if (name.isEmpty()) {
            rest += lines[i++];
            continue;
        }
        qsizetype j = i + 1;
        while (j < lines.size() && !isEndLine(lines[j]) && isEncodedLine(lines[j]))
            ++j;
        if (j >= lines.size() || !isEndLine(lines[j])) {
            // Not a block. Nothing up to line j can start one either, so the scan goes on from
            // there and stays linear.
            for (; i < j && i < lines.size(); ++i)
                rest += lines[i];
            continue;
        }
        QByteArray block;
        for (qsizetype k = i; k <= j; ++k)
            block += lines[k];
        files.append({looseText(name), decodeBlock(block)});
        i = j + 1;
    }
    return rest;
}

QString uuencodedFileName(const QByteArray &content)
{
    for (const QByteArray &line : linesOf(content)) {
        const QByteArray name = beginLineName(line);
        if (!name.isEmpty())
            return looseText(name);
    }
    return {};
}

} // namespace qb::mime
