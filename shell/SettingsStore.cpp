/*
 * Keeps the Settings struct in a registry key, with one named value per member. A table of entries
 * maps each value name to a typed pointer into a given Settings object. Reading and writing are
 * then a visit over that pointer by ValueReader or ValueEncoder. Name lists set which values each
 * operation touches and in what order. read loads the full list, or writes defaults when the key
 * does not exist yet, while writePreferences and writeLayout each rewrite one group in a single
 * batch.
 */
#include "shell/SettingsStore.h"

#include "platform/registry/RegistryKey.h"
#include "platform/system/MessageBox.h"
#include "shell/Encryptit.h"

#include <QCoreApplication>
#include <QStringList>
#include <functional>
#include <variant>

namespace qb::SettingsStore {

namespace {

// The mail password, held plain in memory and scrambled in the store with mailPassKey.
struct PasswordRef {
    // Points at both members, so the reader and the encoder use whatever key sits in the same
    // Settings at the moment of the visit. The key must therefore be read before the password.
    QString *plain;
    const quint16 *key;
};

using ValueRef = std::variant<QString *, bool *, int *, quint16 *, PasswordRef>;

// One stored value: its name in the store, and an accessor that returns the member's address
// inside the Settings passed in. That address is valid only while that object lives.
struct Entry {
    QString name;
    std::function<ValueRef(Settings &)> ref;
};

// The order here must match the pointer array in placement(), because a window's position in this
// list is its index there.
const QStringList &windowPrefixes()
{
    // main, Contacts, Notes, Calendar, Calls, Mail
    static const QStringList prefixes{QString(), QStringLiteral("C"), QStringLiteral("N"),
                                      QStringLiteral("Cld"), QStringLiteral("Cl"), QStringLiteral("M")};
    return prefixes;
}

// The index must lie in 0..5, the length of windowPrefixes().
WindowPlacement &placement(Settings &s, qsizetype index)
{
    WindowPlacement *all[] = {&s.mainWindow, &s.contactsWindow, &s.notesWindow,
                              &s.calendarWindow, &s.callsWindow, &s.mailWindow};
    return *all[index];
}

// Builds each window's five names in turn, as prefix plus part. Six prefixes times five parts give
// 30 names, for example "CldWinW" at index 18.
QStringList windowValueNames()
{
    static const char *const parts[] = {"WinState", "WinL", "WinT", "WinW", "WinH"};
    QStringList names;
    for (const QString &prefix : windowPrefixes()) {
        for (const char *part : parts)
            names.append(prefix + QLatin1StringView(part));
    }
    return names;
}

QStringList panelValueNames()
{
    return {QStringLiteral("ContactsPos"), QStringLiteral("OverviewPos"), QStringLiteral("NotesPos"),
            QStringLiteral("NotesTreePos"), QStringLiteral("MailPos"), QStringLiteral("SchedulePos"),
            QStringLiteral("CalendarPos"), QStringLiteral("CallsPos")};
}

const QList<Entry> &entries()
{
    // Built once, on first use. Every name in the order lists below must appear here, because
    // refOf has no fallback.
    static const QList<Entry> table = [] {
        QList<Entry> t{
            {QStringLiteral("Path"), [](Settings &s) -> ValueRef { return &s.path; }},
            {QStringLiteral("AutoSave"), [](Settings &s) -> ValueRef { return &s.autoSave; }},
            {QStringLiteral("Splash"), [](Settings &s) -> ValueRef { return &s.splash; }},
            {QStringLiteral("MinimizeToTray"), [](Settings &s) -> ValueRef { return &s.minimizeToTray; }},
            {QStringLiteral("PulseDial"), [](Settings &s) -> ValueRef { return &s.pulseDial; }},
            {QStringLiteral("UseCityPrefics"), [](Settings &s) -> ValueRef { return &s.useCityPrefics; }},
            {QStringLiteral("CityPrefics"), [](Settings &s) -> ValueRef { return &s.cityPrefics; }},
            {QStringLiteral("UseOutPrefics"), [](Settings &s) -> ValueRef { return &s.useOutPrefics; }},
            {QStringLiteral("OutPrefics"), [](Settings &s) -> ValueRef { return &s.outPrefics; }},
            {QStringLiteral("MailUser"), [](Settings &s) -> ValueRef { return &s.mailUser; }},
            {QStringLiteral("MailPassKey"), [](Settings &s) -> ValueRef { return &s.mailPassKey; }},
            {QStringLiteral("MailPass"),
             [](Settings &s) -> ValueRef { return PasswordRef{&s.mailPass, &s.mailPassKey}; }},
            {QStringLiteral("POPMailHost"), [](Settings &s) -> ValueRef { return &s.popMailHost; }},
            {QStringLiteral("POPMailPort"), [](Settings &s) -> ValueRef { return &s.popMailPort; }},
            {QStringLiteral("SMTPMailHost"), [](Settings &s) -> ValueRef { return &s.smtpMailHost; }},
            {QStringLiteral("SMTPMailPort"), [](Settings &s) -> ValueRef { return &s.smtpMailPort; }},
            {QStringLiteral("SMTPMailSender"), [](Settings &s) -> ValueRef { return &s.smtpMailSender; }},
            {QStringLiteral("SMTPMailAddress"), [](Settings &s) -> ValueRef { return &s.smtpMailAddress; }},
            {QStringLiteral("MailDeleteOnRead"), [](Settings &s) -> ValueRef { return &s.mailDeleteOnRead; }},
            {QStringLiteral("MailDisconnect"), [](Settings &s) -> ValueRef { return &s.mailDisconnect; }},
            {QStringLiteral("MailUseMAPI"), [](Settings &s) -> ValueRef { return &s.mailUseMAPI; }},
            {QStringLiteral("SyncHost"), [](Settings &s) -> ValueRef { return &s.syncHost; }},
            {QStringLiteral("ContactsPos"), [](Settings &s) -> ValueRef { return &s.contactsPos; }},
            {QStringLiteral("OverviewPos"), [](Settings &s) -> ValueRef { return &s.overviewPos; }},
            {QStringLiteral("NotesPos"), [](Settings &s) -> ValueRef { return &s.notesPos; }},
            {QStringLiteral("NotesTreePos"), [](Settings &s) -> ValueRef { return &s.notesTreePos; }},
            {QStringLiteral("MailPos"), [](Settings &s) -> ValueRef { return &s.mailPos; }},
            {QStringLiteral("SchedulePos"), [](Settings &s) -> ValueRef { return &s.schedulePos; }},
            {QStringLiteral("CalendarPos"), [](Settings &s) -> ValueRef { return &s.calendarPos; }},
            {QStringLiteral("CallsPos"), [](Settings &s) -> ValueRef { return &s.callsPos; }},
        };
        // TZLI1..TZLI4 map to tzli[0]..tzli[3]. Each lambda captures i by value, so each accessor
        // keeps its own index.
        for (qsizetype i = 0; i < 4; ++i) {
            t.append({QStringLiteral("TZLI%1").arg(i + 1),
                      [i](Settings &s) -> ValueRef { return &s.tzli[size_t(i)]; }});
        }
        // Part order matches the suffix order in windowValueNames, so name index i selects window
        // i / 5 and part i % 5. For "CldWinW", 18 / 5 = 3 picks calendarWindow and 18 % 5 = 3
        // picks width.
        static int WindowPlacement::*const parts[] = {&WindowPlacement::state, &WindowPlacement::left,
                                                     &WindowPlacement::top, &WindowPlacement::width,
                                                     &WindowPlacement::height};
        const QStringList names = windowValueNames();
        for (qsizetype i = 0; i < names.size(); ++i) {
            t.append({names.at(i), [i](Settings &s) -> ValueRef {
                          return &(placement(s, i / 5).*parts[i % 5]);
                      }});
        }
        return t;
    }();
    return table;
}

// Linear search by exact, case-sensitive name. A name absent from entries() must never be passed
// here.
ValueRef refOf(Settings &settings, const QString &name)
{
    for (const Entry &e : entries()) {
        if (e.name == name)
            return e.ref(settings);
    }
    Q_UNREACHABLE();
}

QStringList readOrder()
{
    // MailPassKey precedes MailPass, so the password is unscrambled with the stored key rather
    // than the default. Path is absent because read() handles it first.
    return QStringList{QStringLiteral("AutoSave"), QStringLiteral("PulseDial"), QStringLiteral("UseCityPrefics"),
                       QStringLiteral("UseOutPrefics"), QStringLiteral("CityPrefics"), QStringLiteral("OutPrefics")}
        + windowValueNames() + panelValueNames()
        + QStringList{QStringLiteral("MailUser"), QStringLiteral("MailPassKey"), QStringLiteral("MailPass"),
                      QStringLiteral("POPMailHost"), QStringLiteral("SMTPMailHost"), QStringLiteral("SMTPMailSender"),
                      QStringLiteral("SMTPMailAddress"), QStringLiteral("POPMailPort"), QStringLiteral("SMTPMailPort"),
                      QStringLiteral("MailDeleteOnRead"), QStringLiteral("MailDisconnect"), QStringLiteral("MailUseMAPI"),
                      QStringLiteral("SyncHost"), QStringLiteral("TZLI1"), QStringLiteral("TZLI2"),
                      QStringLiteral("TZLI3"), QStringLiteral("TZLI4"), QStringLiteral("Splash"),
                      QStringLiteral("MinimizeToTray")};
}

// Neither the mail password (with its key) nor the time-zone choices are written here.
QStringList defaultsOrder()
{
    // Written once, when the key is first created, from the values already in memory. Path may
    // still be empty at that point; read() turns an empty Path into the program folder on every
    // start.
    return QStringList{QStringLiteral("Path"), QStringLiteral("AutoSave"), QStringLiteral("Splash"),
                       QStringLiteral("PulseDial"), QStringLiteral("UseCityPrefics"), QStringLiteral("UseOutPrefics"),
                       QStringLiteral("CityPrefics"), QStringLiteral("OutPrefics"), QStringLiteral("MailUser"),
                       QStringLiteral("POPMailHost"), QStringLiteral("SMTPMailHost"), QStringLiteral("SMTPMailSender"),
                       QStringLiteral("SMTPMailAddress"), QStringLiteral("POPMailPort"), QStringLiteral("SMTPMailPort"),
                       QStringLiteral("MailDeleteOnRead"), QStringLiteral("MailDisconnect"),
                       QStringLiteral("MailUseMAPI"), QStringLiteral("SyncHost")}
        + windowValueNames() + panelValueNames() + QStringList{QStringLiteral("MinimizeToTray")};
}

// The preferences group, written together. Window and panel sizes are left to writeLayout, and
// Path is not rewritten.
QStringList preferencesOrder()
{
    return {QStringLiteral("AutoSave"), QStringLiteral("PulseDial"), QStringLiteral("UseCityPrefics"),
            QStringLiteral("UseOutPrefics"), QStringLiteral("CityPrefics"), QStringLiteral("OutPrefics"),
            QStringLiteral("Splash"), QStringLiteral("MailUser"), QStringLiteral("MailPassKey"),
            QStringLiteral("MailPass"), QStringLiteral("POPMailHost"), QStringLiteral("SMTPMailHost"),
            QStringLiteral("SMTPMailSender"), QStringLiteral("SMTPMailAddress"), QStringLiteral("POPMailPort"),
            QStringLiteral("SMTPMailPort"), QStringLiteral("MailDeleteOnRead"), QStringLiteral("MailDisconnect"),
            QStringLiteral("MailUseMAPI"), QStringLiteral("SyncHost"), QStringLiteral("MinimizeToTray")};
}

QStringList layoutOrder()
{
    return windowValueNames() + panelValueNames();
}

// Missing text reads as empty; a missing number, or any value of another type, keeps what
// is in memory.
struct ValueReader {
    const RegistryKey &key;
    const QString &name;

    void operator()(QString *text) const
    {
        const auto r = key.readString(name);
        if (r.status != RegistryReadStatus::WrongType)
            *text = r.value;
    }
    void operator()(bool *flag) const
    {
        if (const auto r = key.readInt(name); r.ok())
            *flag = r.value != 0;
    }
    void operator()(int *number) const
    {
        if (const auto r = key.readInt(name); r.ok())
            *number = r.value;
    }
    // A stored number outside 0..65535 keeps the current key instead of being truncated.
    void operator()(quint16 *number) const
    {
        if (const auto r = key.readInt(name); r.ok() && r.value >= 0 && r.value <= 0xFFFF)
            *number = quint16(r.value);
    }
    // A missing value, or stored text that is not valid hex, leaves the password empty.
    void operator()(PasswordRef password) const
    {
        const auto r = key.readString(name);
        if (r.status == RegistryReadStatus::WrongType)
            return;
        // Text that is not a scrambled password cannot be turned into one.
        *password.plain = unscramblePassword(r.value, *password.key).value_or(QString());
    }
};

// The stored form of a value.
struct ValueEncoder {
    RegistryValue operator()(QString *text) const { return RegistryValue::fromString(*text); }
    RegistryValue operator()(bool *flag) const { return RegistryValue::fromDWord(*flag ? 1 : 0); }
    // A negative number is stored as its 32-bit two's-complement pattern, for example -1 as
    // 0xFFFFFFFF.
    RegistryValue operator()(int *number) const { return RegistryValue::fromDWord(quint32(*number)); }
    RegistryValue operator()(quint16 *number) const { return RegistryValue::fromDWord(*number); }
    RegistryValue operator()(PasswordRef password) const
    {
        return RegistryValue::fromString(scramblePassword(*password.plain, *password.key));
    }
};

// Writes the named values in order, all in one replacement of the settings file; the first
// value that cannot be stored ends the batch.
void writeBatch(RegistryKey &key, const QStringList &names, const Settings &settings)
{
    // A copy is needed because refOf takes a non-const Settings. Nothing is changed through the
    // returned pointers here.
    Settings values = settings;
    QList<RegistryNamedValue> batch;
    batch.reserve(names.size());
    for (const QString &name : names)
        batch.append({name, std::visit(ValueEncoder{}, refOf(values, name))});
    key.writeValues(batch);
}

// Shows a critical message box. Callers go on or return without retrying.
void reportRegistryError()
{
    messageBox(QStringLiteral("Quillbook"), QStringLiteral("Error in system registry"), QMessageBox::Critical);
}

QString programFolder()
{
    QString folder = QCoreApplication::applicationDirPath();
    // Trims trailing slashes but never below one character, so a lone "/" survives and "/opt/app/"
    // becomes "/opt/app".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

QString keyPath()
{
    return QStringLiteral("Software\\Veltrane\\Quillbook");
}

// Encrypts the UTF-8 bytes and stores them as lowercase hex, two characters per encrypted byte, so
// the stored value is plain ASCII.
QString scramblePassword(const QString &password, quint16 key)
{
    return QString::fromLatin1(Encrypt(password.toUtf8(), key).toHex());
}

std::optional<QString> unscramblePassword(const QString &stored, quint16 key)
{
    // QByteArray::fromHex skips characters that are not hex digits. Rejecting an odd length or any
    // such character keeps partial bytes from ever reaching Decrypt.
    if (stored.size() % 2 != 0)
        return std::nullopt;
    for (QChar c : stored) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return std::nullopt;
    }
    // Upper- and lower-case hex both decode. The bytes are read back as UTF-8, matching
    // scramblePassword.
    return QString::fromUtf8(Decrypt(QByteArray::fromHex(stored.toLatin1()), key));
}

// Runs in this order: Path, then every value in readOrder(), then the empty-path fallback. The
// fallback also covers a newly created key and a failed open.
void read(Settings &settings)
{
    if (auto key = RegistryKey::open(keyPath())) {
        // A Path that is missing or of another type falls back to the program folder at once. A
        // stored empty Path is kept here and replaced at the end.
        if (const auto path = key->readString(QStringLiteral("Path")); path.ok())
            settings.path = path.value;
        else
            settings.path = programFolder();
        for (const QString &name : readOrder())
            std::visit(ValueReader{*key, name}, refOf(settings, name));
    } else if (auto created = RegistryKey::create(keyPath())) {
        // The key did not exist yet, so the in-memory defaults stay as they are and become the
        // key's first contents.
        writeBatch(*created, defaultsOrder(), settings);
    } else {
        // Neither open nor create succeeded, so every setting keeps its default.
        reportRegistryError();
    }
    if (settings.path.isEmpty())
        settings.path = programFolder();
}

// Opens the key on its own and reads only Splash, so it works without a filled Settings. A missing
// key or an unreadable value both mean the splash is shown.
bool readSplash()
{
    const auto key = RegistryKey::open(keyPath());
    if (!key)
        return true;
    const auto splash = key->readInt(QStringLiteral("Splash"));
    return splash.ok() ? splash.value != 0 : true;
}

void writePreferences(const Settings &settings)
{
    auto key = RegistryKey::open(keyPath());
    if (!key) {
        reportRegistryError();
        return;
    }
    writeBatch(*key, preferencesOrder(), settings);
}

// Writes one value and, unlike writePreferences and writeLayout, stays silent when the key cannot
// be opened.
void writeAutoSave(bool autoSave)
{
    if (auto key = RegistryKey::open(keyPath()))
        key->writeInt(QStringLiteral("AutoSave"), autoSave ? 1 : 0);
}

void writeSyncHost(const QString &host)
{
    if (auto key = RegistryKey::open(keyPath()))
        key->writeString(QStringLiteral("SyncHost"), host);
}

// Writes only the window placements and panel sizes, in one batch.
void writeLayout(const Settings &settings)
{
    auto key = RegistryKey::open(keyPath());
    if (!key) {
        reportRegistryError();
        return;
    }
    writeBatch(*key, layoutOrder(), settings);
}

} // namespace qb::SettingsStore
