#pragma once

#include "platform/telephony/LineService.h"

#include <QStringList>

// A telephone line the test plays: it keeps what it was asked to dial and whether the line is
// open, and reports what the test tells it to.
class FakeLineService : public qb::LineService {
public:
    void placeCall(const QString &dialString) override
    {
        dialled << dialString;
        open = true;
    }
    void closeLine() override { open = false; }

    void answer() { emit callConnected(); }
    void hangUp() { emit callDisconnected(); }
    void fail() { emit dialFailed(QStringLiteral("no line device")); }

    QStringList dialled;
    bool open = false;
};
