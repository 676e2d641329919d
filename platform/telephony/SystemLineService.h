#pragma once

#include "platform/telephony/HayesModemLine.h"
#include "platform/telephony/LineService.h"

#include <QDBusConnection>
#include <QStringList>
#include <chrono>
#include <memory>

namespace qb {

// The line service of the running system. Each placeCall() chooses its device afresh:
//   1. ModemManager on the system bus, when it lists a modem with the Voice interface;
//   2. else the Hayes modem of the "ModemPort" setting (see TelephonySettings.h);
//   3. else, with no port set, the first candidate serial device that answers "AT" with "OK";
//   4. else dialFailed().
// The choice and the dial run on the event loop; nothing waits. A new placeCall() or closeLine()
// abandons the attempt in progress at once (hanging up and closing its device) and nothing more
// is reported about it.
class SystemLineService : public LineService
{
    Q_OBJECT

public:
    struct Options {
        QString settingsKeyPath;
        QStringList candidatePatterns; // where to look for a serial modem with no port set
        std::chrono::milliseconds probeTimeout{1000};
        std::chrono::milliseconds lookupTimeout{5000}; // for ModemManager's list of modems
        HayesModemLine::Timeouts modemTimeouts;
    };

    SystemLineService(const QDBusConnection &systemBus, Options options, QObject *parent = nullptr);
    ~SystemLineService() override;

    void placeCall(const QString &dialString) override;
    void closeLine() override;

private:
    class Attempt;
    void abandonAttempt();

    QDBusConnection m_bus;
    Options m_options;
    Attempt *m_attempt = nullptr;
};

// The service on the system bus with the default candidate devices, reading its settings under
// `settingsKeyPath` (SettingsStore::keyPath()). The parent only sets the object's thread and
// place in the tree: the caller owns it through the pointer (a member destroyed before the
// parent's children are is fine).
std::unique_ptr<LineService> createSystemLineService(QObject *parent, const QString &settingsKeyPath);

// For tests of the programs that create their service with createSystemLineService(): while an
// object of this class lives, the factory uses this bus instead of the system bus (a private
// bus with or without a fake ModemManager) and these candidate patterns instead of the
// machine's serial devices, so a test never dials on a real modem.
class ScopedSystemLineOverride
{
public:
    ScopedSystemLineOverride(const QDBusConnection &bus, const QStringList &candidatePatterns);
    ~ScopedSystemLineOverride();
    ScopedSystemLineOverride(const ScopedSystemLineOverride &) = delete;
    ScopedSystemLineOverride &operator=(const ScopedSystemLineOverride &) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> m_previous;
};

} // namespace qb
