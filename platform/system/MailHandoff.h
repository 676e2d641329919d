#pragma once

#include <QString>

namespace qb {

// Opens a new message of the desktop mail client with `filePath` attached, through
// "xdg-email --attach". Returns false when the file is missing, xdg-email is not installed
// or it reports a failure (including the user's mail client not starting).
bool sendFileByMail(const QString &filePath);

} // namespace qb
