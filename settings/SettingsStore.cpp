/*
 * Keeps per-user settings in an INI file through QSettings. Binary records pass through their
 * TBinarySetting encode and decode pairs into byte-array values. Window placements are strings
 * under the "Desktop" group, and the recent files sit in numbered keys under "MRU Items". Each
 * constructor checks readability once, and every write method does nothing when that check failed,
 * so a store that could not be read stays as it was. savePreferences calls sync after its five
 * writes.
 */
#include "SettingsStore.h"

#include "settings/SettingsEntries.h"

#include <QByteArray>
#include <QFileInfo>

namespace korva {

namespace {

const QString kDesktopGroup = QStringLiteral("Desktop");
const QString kRecentGroup = QStringLiteral("MRU Items");

// Keys count from 1: i = 0 gives "MRU Items/File1" and i = 15 gives "File16".
QString RecentKey(int i)
{
    return kRecentGroup + QStringLiteral("/File%1").arg(i + 1);
}

} // namespace

TSettingsStore::TSettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("Korvara"),
                                             QStringLiteral("Version 6.0")))
{
    checkReadable();
}

TSettingsStore::TSettingsStore(const QString &iniFile)
    : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
    checkReadable();
}

TSettingsStore::~TSettingsStore() = default;

void TSettingsStore::checkReadable()
{
    const QFileInfo file(m_settings->fileName());
    // A file that does not exist yet counts as readable, so a first run can create it. An existing
    // file that cannot be read, or any QSettings error, makes the store read-only.
    m_writable =
        m_settings->status() == QSettings::NoError && (!file.exists() || file.isReadable());
}

QString TSettingsStore::fileName() const
{
    return m_settings->fileName();
}

TPreferences TSettingsStore::loadPreferences() const
{
    TPreferences prefs;
    // Each read starts from a default-constructed record and keeps it when the value is missing or
    // its decoder refuses the bytes.
    prefs.Units = read(settings::UnitsOfMeasure);
    prefs.Defaults = read(settings::Defaults);
    prefs.Layout = read(settings::Layout);
    prefs.Colors = read(settings::Colors);
    prefs.Desktop = read(settings::Desktop);
    return prefs;
}

void TSettingsStore::savePreferences(const TPreferences &prefs)
{
    write(settings::UnitsOfMeasure, prefs.Units);
    write(settings::Defaults, prefs.Defaults);
    write(settings::Layout, prefs.Layout);
    write(settings::Colors, prefs.Colors);
    write(settings::Desktop, prefs.Desktop);
    sync();
}

std::optional<std::vector<std::uint8_t>> TSettingsStore::binaryValue(const QString &name) const
{
    const QVariant value = m_settings->value(name);
    // A value stored as any other type, such as text typed into the file, is treated as missing
    // rather than converted.
    if (!value.isValid() || value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const QByteArray bytes = value.toByteArray();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void TSettingsStore::setBinaryValue(const QString &name, const std::vector<std::uint8_t> &bytes)
{
    if (!m_writable)
        return;
    // The bytes are handed to QSettings as a QByteArray, so binaryValue later finds the QByteArray
    // type it requires.
    m_settings->setValue(name,
                         QByteArray(reinterpret_cast<const char *>(bytes.data()),
                                    static_cast<qsizetype>(bytes.size())));
}

std::optional<QString> TSettingsStore::placementText(const QString &windowName) const
{
    // The key is the window's name inside the Desktop group, for example "Desktop/UTDFFileNames".
    const QVariant value = m_settings->value(kDesktopGroup + '/' + windowName);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void TSettingsStore::setPlacementText(const QString &windowName, const QString &text)
{
    if (m_writable)
        m_settings->setValue(kDesktopGroup + '/' + windowName, text);
}

QStringList TSettingsStore::recentFiles() const
{
    QStringList files;
    for (int i = 0; i < MaxRecentFiles; ++i) {
        const QString file = m_settings->value(RecentKey(i)).toString();
        // Empty or missing slots are skipped, so the list closes up any gaps.
        if (!file.isEmpty())
            files << file;
    }
    return files;
}

void TSettingsStore::setRecentFiles(const QStringList &files)
{
    if (!m_writable)
        return;
    // Slots past the list's end are removed, so a shorter list leaves no stale names behind.
    // Entries beyond MaxRecentFiles are never written.
    for (int i = 0; i < MaxRecentFiles; ++i) {
        if (i < files.size())
            m_settings->setValue(RecentKey(i), files[i]);
        else
            m_settings->remove(RecentKey(i));
    }
}

void TSettingsStore::sync()
{
    if (m_writable)
        m_settings->sync();
}

} // namespace korva
