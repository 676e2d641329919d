#pragma once

#include "platform/telephony/LineService.h"

namespace qb {

// The line of a machine without a line device: every call fails, a moment after it was asked
// for, as a real line reports its outcome.
class NoLineService : public LineService {
    Q_OBJECT

public:
    using LineService::LineService;

    void placeCall(const QString &dialString) override;
    void closeLine() override;

private:
    // Counts the attempts, so that only the latest one is reported and a closed line reports
    // nothing.
    quint64 m_attempt = 0;
};

} // namespace qb
