/*
 * Picks the line to dial on at call time. Each placeCall() creates an Attempt that asks
 * ModemManager for a voice modem; when it finds none, the Attempt falls back to a configured
 * serial port or probes candidate devices, then forwards the chosen line's signals through the
 * service. Only one Attempt is current, and a new call, closeLine() or destruction abandons it.
 * createSystemLineService() uses the system bus and default device patterns unless a
 * ScopedSystemLineOverride is alive, whose bus and patterns it takes instead.
 */
#include "platform/telephony/SystemLineService.h"

#include "platform/telephony/ModemManagerLine.h"
#include "platform/telephony/ModemManagerVoice.h"
#include "platform/telephony/ModemProbe.h"
#include "platform/telephony/TelephonySettings.h"

#include <QPointer>
#include <QTimer>
#include <optional>

using namespace Qt::StringLiterals;

namespace qb {

// One placeCall(): finds the device, then lets its line report through the service. Abandoning
// it closes whatever it holds at once; the object itself goes later, because abandoning may
// happen inside one of its own signals.
class SystemLineService::Attempt : public QObject
{
public:
    // The service is the parent, so an Attempt left pending goes with the service.
    Attempt(SystemLineService *service, QString dialString)
        : QObject(service), m_service(service), m_dialString(std::move(dialString))
    {
    }

    void start()
    {
        mm::findVoiceModem(m_service->m_bus, this,
                           [this](const QString &modem) {
                               // The Attempt is deleted only later, so a callback can still arrive
                               // after abandon(); the flag drops it.
                               if (m_abandoned)
                                   return;
                               if (modem.isEmpty())
                                   useSerialModem();
                               else
                                   dialOn(new ModemManagerLine(m_service->m_bus, modem, this));
                           },
                           int(m_service->m_options.lookupTimeout.count()));
    }

    void abandon()
    {
        m_abandoned = true;
        if (m_line) {
            // The service is cut from the line before closing, so whatever the line emits while
            // closing reaches no one.
            m_line->disconnect(m_service);
            m_line->closeLine();
        }
        if (m_probe)
            m_probe->cancel();
        deleteLater();
    }

private:
    void useSerialModem()
    {
        const Options &options = m_service->m_options;
        const QString port = configuredModemPort(options.settingsKeyPath);
        // A configured port is dialled without probing.
        if (!port.isEmpty())
            return dialOnSerial(port);
        m_probe = new ModemProbe(modemCandidates(options.candidatePatterns), options.probeTimeout, this);
        connect(m_probe, &ModemProbe::finished, this, [this](const QString &device) {
            if (m_abandoned)
                return;
            if (device.isEmpty())
                emit m_service->dialFailed(u"No modem found"_s);
            else
                dialOnSerial(device);
        });
        m_probe->start();
    }

    void dialOnSerial(const QString &device)
    {
        auto *line = new HayesModemLine(device, this);
        line->setTimeouts(m_service->m_options.modemTimeouts);
        dialOn(line);
    }

    void dialOn(LineService *line)
    {
        m_line = line;
        // Signal-to-signal connections: the service re-emits what the line reports.
        connect(line, &LineService::callConnected, m_service, &LineService::callConnected);
        connect(line, &LineService::callDisconnected, m_service, &LineService::callDisconnected);
        connect(line, &LineService::dialFailed, m_service, &LineService::dialFailed);
        line->placeCall(m_dialString);
    }

    SystemLineService *m_service;
    QString m_dialString;
    QPointer<LineService> m_line;
    QPointer<ModemProbe> m_probe;
    bool m_abandoned = false;
};

SystemLineService::SystemLineService(const QDBusConnection &systemBus, Options options, QObject *parent)
    : LineService(parent), m_bus(systemBus), m_options(std::move(options))
{
}

SystemLineService::~SystemLineService() { abandonAttempt(); }

void SystemLineService::placeCall(const QString &dialString)
{
    abandonAttempt();
    m_attempt = new Attempt(this, dialString);
    m_attempt->start();
}

void SystemLineService::closeLine() { abandonAttempt(); }

void SystemLineService::abandonAttempt()
{
    // m_attempt is cleared before abandon() runs.
    if (m_attempt)
        std::exchange(m_attempt, nullptr)->abandon();
}

struct ScopedSystemLineOverride::Saved {
    QDBusConnection bus;
    QStringList candidatePatterns;
};

namespace {
std::optional<std::pair<QDBusConnection, QStringList>> &lineOverride()
{
    static std::optional<std::pair<QDBusConnection, QStringList>> current;
    return current;
}
} // namespace

ScopedSystemLineOverride::ScopedSystemLineOverride(const QDBusConnection &bus, const QStringList &candidatePatterns)
{
    // The override already active is kept, to be put back when this one ends.
    if (lineOverride())
        m_previous = std::make_unique<Saved>(Saved{lineOverride()->first, lineOverride()->second});
    // Replaces the current override for services created from now on.
    lineOverride().emplace(bus, candidatePatterns);
}

ScopedSystemLineOverride::~ScopedSystemLineOverride()
{
    if (m_previous)
        lineOverride().emplace(m_previous->bus, m_previous->candidatePatterns);
    else
        lineOverride().reset();
}

std::unique_ptr<LineService> createSystemLineService(QObject *parent, const QString &settingsKeyPath)
{
    SystemLineService::Options options;
    options.settingsKeyPath = settingsKeyPath;
    // The override is read only here, at creation; services created earlier keep their bus and
    // patterns.
    if (const auto &o = lineOverride()) {
        options.candidatePatterns = o->second;
        return std::make_unique<SystemLineService>(o->first, options, parent);
    }
    options.candidatePatterns = defaultModemCandidatePatterns();
    return std::make_unique<SystemLineService>(QDBusConnection::systemBus(), options, parent);
}

} // namespace qb
