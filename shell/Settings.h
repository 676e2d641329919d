#pragma once

#include <QRect>
#include <QString>
#include <QtGlobal>
#include <array>

namespace qb {

// Placement of one window: state 0 normal, 1 minimised, 2 maximised; position and size in
// pixels (screen for the main window, MDI client area for module windows).
struct WindowPlacement {
    int state = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const WindowPlacement &, const WindowPlacement &) = default;
};

inline QRect boundsOf(const WindowPlacement &p) { return {p.left, p.top, p.width, p.height}; }

// qbook's settings in memory, each member starting at its default. The main window fills
// them from the SettingsStore at start; module code reads them from here, never the store.
struct Settings {
    // Key the mail password is scrambled with unless the store says otherwise.
    static constexpr quint16 kDefaultMailPassKey = 0x5A3C;

    // Preferences
    QString path; // installation directory; empty means the program's folder
    bool autoSave = true;
    bool splash = true;
    bool minimizeToTray = false;
    bool pulseDial = true;
    bool useCityPrefics = false;
    QString cityPrefics;
    bool useOutPrefics = false;
    QString outPrefics;
    QString mailUser;
    QString mailPass; // plain in memory, scrambled in the store
    quint16 mailPassKey = kDefaultMailPassKey;
    QString popMailHost;
    int popMailPort = 110;
    QString smtpMailHost;
    int smtpMailPort = 25;
    QString smtpMailSender;
    QString smtpMailAddress;
    bool mailDeleteOnRead = true;
    bool mailDisconnect = false;
    bool mailUseMAPI = false;
    QString syncHost = QStringLiteral("time.nist.gov"); // answers RFC 868 on port 37
    std::array<int, 4> tzli{38, 38, 38, 38};             // "TZLI1" .. "TZLI4"

    // Window layout
    WindowPlacement mainWindow{0, 20, 20, 600, 400};
    WindowPlacement contactsWindow{0, 110, 110, 700, 500};
    WindowPlacement notesWindow{0, 90, 90, 700, 500};
    WindowPlacement calendarWindow{0, 70, 70, 700, 500};
    WindowPlacement callsWindow{0, 50, 50, 700, 500};
    WindowPlacement mailWindow{0, 30, 30, 700, 500};

    // Panel sizes
    int contactsPos = 219;  // width of ContLeftPanel
    int overviewPos = 170;  // width of COverviewLPanel
    int notesPos = 219;     // width of NotesLeftPanel
    int notesTreePos = 100; // height of NotesTree
    int mailPos = 118;      // height of MailDBGrid
    int schedulePos = 217;  // height of CalendarScheduleDBGrid
    int calendarPos = 242;  // width of CalendarLeftPanel
    int callsPos = 245;     // height of CallsDBGrid

    friend bool operator==(const Settings &, const Settings &) = default;
};

} // namespace qb
