#pragma once

#include <QString>
#include <stdexcept>

namespace qb {

// Raised by the table engine for failures the caller reports to the user: an unreadable or
// foreign table file, a failed save, a misuse such as posting in browse state.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace qb
