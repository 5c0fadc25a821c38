#pragma once

// The per-user settings shared by the three programs: the preference
// records, window placements, the recently-used files and the named binary
// values of the other parts, in the user's INI file
// (organisation "Korvara", application "Version 6.0").

#include "model/Preferences.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace korva {

// A named binary value holding one record.
template<class Record> struct TBinarySetting
{
    const char *Name;
    std::vector<std::uint8_t> (*Encode)(const Record &);
    bool (*Decode)(const std::vector<std::uint8_t> &, Record &); // false: keep the default
};

inline constexpr int MaxRecentFiles = 16;

class TSettingsStore
{
public:
    // The user's own store.
    TSettingsStore();
    // A store in the given INI file.
    explicit TSettingsStore(const QString &iniFile);
    ~TSettingsStore();

    QString fileName() const;
    // False when the store could not be read: it is then never written, so
    // nothing the user has stored is lost to a failed read.
    bool isWritable() const { return m_writable; }

    // The five preference records; a missing or unreadable value leaves its
    // record at its defaults.
    TPreferences loadPreferences() const;
    void savePreferences(const TPreferences &prefs);

    template<class Record>
    Record read(const TBinarySetting<Record> &setting, Record fallback = Record()) const
    {
        const std::optional<std::vector<std::uint8_t>> bytes = binaryValue(setting.Name);
        if (bytes)
            setting.Decode(*bytes, fallback);
        return fallback;
    }

    template<class Record> void write(const TBinarySetting<Record> &setting, const Record &record)
    {
        setBinaryValue(setting.Name, setting.Encode(record));
    }

    std::optional<std::vector<std::uint8_t>> binaryValue(const QString &name) const;
    void setBinaryValue(const QString &name, const std::vector<std::uint8_t> &bytes);

    // Placement texts "L=..,T=..,W=..,H=..,State=.." of windows, by window name.
    std::optional<QString> placementText(const QString &windowName) const;
    void setPlacementText(const QString &windowName, const QString &text);

    // Most recent first, at most MaxRecentFiles.
    QStringList recentFiles() const;
    void setRecentFiles(const QStringList &files);

    void sync();

private:
    void checkReadable();

    std::unique_ptr<QSettings> m_settings;
    bool m_writable = true;
};

} // namespace korva
