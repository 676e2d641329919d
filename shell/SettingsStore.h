#pragma once

#include "shell/Settings.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace qb::SettingsStore {

// The settings key under HKEY_LOCAL_MACHINE; the sub-keys "Quillpad" and "Synchronizer"
// belong to the companion programs.
QString keyPath();

// Reads the whole store into settings at start. A missing key is created and filled with
// the defaults; where it cannot be created "Error in system registry" is shown and the
// defaults stay. Afterwards an empty path is the program's folder.
void read(Settings &settings);

// "Splash" alone, read before the main window exists; any failure gives true.
bool readSplash();

// Writes the preferences (after the preferences dialog, when autoSave is set); shows
// "Error in system registry" when the key cannot be opened.
void writePreferences(const Settings &settings);

// Writes "AutoSave" alone; any failure is ignored.
void writeAutoSave(bool autoSave);

// Writes "SyncHost" alone (when the time synchronization dialog closes) into the key if it
// exists; any failure is ignored.
void writeSyncHost(const QString &host);

// Writes the window placements and panel sizes (at shutdown); shows "Error in system
// registry" when the key cannot be opened.
void writeLayout(const Settings &settings);

// The stored form of a mail password: its UTF-8 bytes scrambled with key, as hex digits,
// so a zero byte in the scrambled form survives in a registry string.
QString scramblePassword(const QString &password, quint16 key);
// The password back from its stored form; nothing when the text is not hex digits.
std::optional<QString> unscramblePassword(const QString &stored, quint16 key);

} // namespace qb::SettingsStore
