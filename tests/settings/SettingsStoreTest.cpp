/*
 * Checks the settings store against an ini file in a temporary folder: defaults on a first start,
 * preferences saved and read back, migration of old colour values, and binary values for GPS and
 * UTDF settings. It also covers window placements, the recent files list and a path that cannot be
 * used. Preference records are compared by their encoded bytes. Each write is followed by sync, or
 * by the end of the store's scope, before a fresh store reads the same file.
 */
#include "settings/SettingsStore.h"

#include "model/PreferenceRecords.h"
#include "settings/SettingsEntries.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace korva {
namespace {

class SettingsStoreTest : public ::testing::Test
{
protected:
    QString iniFile() const { return m_dir.filePath("Version 6.0.ini"); }
    // Each test gets its own fixture and so its own temporary folder, so one test's file never
    // reaches another.
    QTemporaryDir m_dir;
};

TEST_F(SettingsStoreTest, AFirstStartHasEveryDefault)
{
    const TSettingsStore store(iniFile());
    EXPECT_TRUE(store.isWritable());
    const TPreferences prefs = store.loadPreferences();
    const TPreferences defaults;
    EXPECT_EQ(EncodeUnits(prefs.Units), EncodeUnits(defaults.Units));
    EXPECT_EQ(EncodeDefaults(prefs.Defaults), EncodeDefaults(defaults.Defaults));
    EXPECT_EQ(EncodeLayout(prefs.Layout), EncodeLayout(defaults.Layout));
    EXPECT_EQ(EncodeColors(prefs.Colors), EncodeColors(defaults.Colors));
    EXPECT_EQ(EncodeDesktop(prefs.Desktop), EncodeDesktop(defaults.Desktop));
    // What a first start shows.
    EXPECT_EQ(prefs.Layout.OffsetPosition, OffsetNextToReferencePt);
    EXPECT_TRUE(prefs.Layout.ShowBandSpeeds);
    EXPECT_TRUE(prefs.Layout.ShowBandWidths && prefs.Layout.ShowBandWidthUnits
                && prefs.Layout.ShowBandWidthArrow);
    EXPECT_EQ(prefs.Units.SplitUnit, 1);
    EXPECT_TRUE(prefs.Layout.ShowSplitUnits);
    EXPECT_TRUE(prefs.Layout.FillGreenBand);
    EXPECT_EQ(prefs.Units.DistanceUnit, UnitFeet);
    EXPECT_EQ(prefs.Units.SpeedUnit, 2);
    EXPECT_FALSE(QFile::exists(iniFile())) << "reading creates nothing";
}

TEST_F(SettingsStoreTest, SavedPreferencesReadBackAsTheSameBytes)
{
    TPreferences prefs;
    prefs.Units.DistanceUnit = UnitMeters;
    prefs.Defaults.YellowTime = 4.5f;
    prefs.Defaults.SpecifiedFolder = "/home/engineer/timing";
    prefs.Layout.SecondsPerMinorMark = -5;
    prefs.Layout.DriveRule = 1;
    prefs.Colors.Colors[8] = 0x00AA55;
    prefs.Desktop.BothRingsSumToCycleLength = true;
    {
        // No sync is called here; the store's scope ends before the file is read again.
        TSettingsStore store(iniFile());
        store.savePreferences(prefs);
    }
    const TSettingsStore again(iniFile());
    const TPreferences read = again.loadPreferences();
    EXPECT_EQ(EncodeUnits(read.Units), EncodeUnits(prefs.Units));
    EXPECT_EQ(EncodeDefaults(read.Defaults), EncodeDefaults(prefs.Defaults));
    EXPECT_EQ(EncodeLayout(read.Layout), EncodeLayout(prefs.Layout));
    EXPECT_EQ(EncodeColors(read.Colors), EncodeColors(prefs.Colors));
    EXPECT_EQ(EncodeDesktop(read.Desktop), EncodeDesktop(prefs.Desktop));

    const struct
    {
        const char *name;
        std::size_t size;
    } values[] = {
        {"UnitsOfMeasure", 8}, {"Defaults", 296}, {"Layout", 48}, {"Colors", 104}, {"Desktop", 8}};
    for (const auto &v : values) {
        const auto bytes = again.binaryValue(v.name);
        ASSERT_TRUE(bytes.has_value()) << v.name;
        EXPECT_EQ(bytes->size(), v.size) << v.name;
    }
}

TEST_F(SettingsStoreTest, OldColoursAreMigratedAndBadValuesLeaveDefaults)
{
    {
        TSettingsStore store(iniFile());
        // A 100-byte value is the older colour layout of 25 four-byte entries. Loading moves what
        // was entry 9 to entry 10 and leaves entry 9 at zero.
        std::vector<std::uint8_t> colors(100, 0);
        colors[9 * 4] = 0x44; // the old "Time Markers" colour, region 9 then
        store.setBinaryValue("Colors", colors);
        // A 20-byte Layout value does not match the 48 bytes expected, so the layout stays at its
        // defaults while the units written beside it still load.
        store.setBinaryValue("Layout", std::vector<std::uint8_t>(20, 1));
        TUnitsOfMeasure units;
        units.SpeedUnit = 4;
        store.write(settings::UnitsOfMeasure, units);
        store.sync();
    }
    const TPreferences prefs = TSettingsStore(iniFile()).loadPreferences();
    EXPECT_EQ(prefs.Colors.Colors[9], 0u);
    EXPECT_EQ(prefs.Colors.Colors[10], 0x44u);
    EXPECT_EQ(EncodeLayout(prefs.Layout), EncodeLayout(TLayoutSettings {}));
    EXPECT_EQ(prefs.Units.SpeedUnit, 4);
}

TEST_F(SettingsStoreTest, GPSConnectionKeepsItsBytesOverTheDefaults)
{
    EXPECT_EQ(TSettingsStore(iniFile()).read(settings::GPSConnection), TGPSConnectionSettings {});
    {
        TSettingsStore store(iniFile());
        // Only four bytes are given. ReceiverType and PortNumber come from them, and Baud keeps
        // its default of 4800.
        store.setBinaryValue("GPSConnection", {2, 0, 4, 0});
        store.sync();
    }
    TGPSConnectionSettings read = TSettingsStore(iniFile()).read(settings::GPSConnection);
    EXPECT_EQ(read.ReceiverType, 2);
    EXPECT_EQ(read.PortNumber, 4);
    EXPECT_EQ(read.Baud, 4800u);
    read.SaveFrequency = 99;
    {
        TSettingsStore store(iniFile());
        store.write(settings::GPSConnection, read);
        store.sync();
    }
    const std::optional<std::vector<std::uint8_t>> stored =
        TSettingsStore(iniFile()).binaryValue("GPSConnection");
    ASSERT_TRUE(stored);
    // What is written is exactly the encoding of the record, including the field changed after
    // reading.
    EXPECT_EQ(*stored, EncodeGPSConnection(read));
}

TEST_F(SettingsStoreTest, UtdfFileNamesKeepTheirBytesBesideTheirPlacement)
{
    EXPECT_EQ(TSettingsStore(iniFile()).read(settings::UTDFFileNames), TUtdfFileNames {});
    TUtdfFileNames names;
    names.Names[UtdfLanes] = "Run2_Lanes.Dat";
    names.UseAutoSetFileNames = false;
    names.StiffenGrid = true;
    {
        TSettingsStore store(iniFile());
        store.write(settings::UTDFFileNames, names);
        store.setPlacementText("UTDFFileNames", "L=1,T=2,W=300,H=200,State=0");
        store.sync();
    }
    const TSettingsStore store(iniFile());
    const std::optional<std::vector<std::uint8_t>> bytes = store.binaryValue("UTDFFileNames");
    ASSERT_TRUE(bytes);
    // The value is 1302 bytes: name slots of 260 bytes each, then UseAutoSetFileNames at 1300 and
    // StiffenGrid at 1301. The lanes name starts the third slot.
    ASSERT_EQ(bytes->size(), 1302u);
    EXPECT_EQ((*bytes)[2 * 260], 'R');
    EXPECT_EQ((*bytes)[1300], 0);
    EXPECT_EQ((*bytes)[1301], 1);
    EXPECT_EQ(store.read(settings::UTDFFileNames), names);
    // The placement text stored under the same name leaves the binary value intact.
    EXPECT_EQ(store.placementText("UTDFFileNames"), QString("L=1,T=2,W=300,H=200,State=0"));
    TSettingsStore damaged(iniFile());
    damaged.setBinaryValue("UTDFFileNames", {1, 2, 3});
    // A value of the wrong length reads as the defaults.
    EXPECT_EQ(damaged.read(settings::UTDFFileNames), TUtdfFileNames {});
}

TEST_F(SettingsStoreTest, PlacementsLiveBesideTheDesktopValue)
{
    {
        TSettingsStore store(iniFile());
        store.savePreferences(TPreferences {});
        store.setPlacementText("MainWindow", "L=10,T=20,W=800,H=600,State=2");
        store.setPlacementText("Preferences", "L=5,T=6,W=7,H=8,State=0");
        store.sync();
    }
    const TSettingsStore store(iniFile());
    EXPECT_EQ(store.placementText("MainWindow"), QString("L=10,T=20,W=800,H=600,State=2"));
    EXPECT_EQ(store.placementText("Preferences"), QString("L=5,T=6,W=7,H=8,State=0"));
    // A window with no stored placement gives an empty optional.
    EXPECT_FALSE(store.placementText("Outline").has_value());
    ASSERT_TRUE(store.binaryValue("Desktop").has_value());
    EXPECT_EQ(store.binaryValue("Desktop")->size(), 8u);
}

TEST_F(SettingsStoreTest, RecentFilesKeepSixteen)
{
    TSettingsStore store(iniFile());
    QStringList files;
    for (int i = 0; i < 20; ++i)
        files << QString("/data/plan %1.Dgm").arg(i);
    store.setRecentFiles(files);
    // Only the first 16 names are kept, in the order given.
    EXPECT_EQ(store.recentFiles(), files.mid(0, 16));
    // A shorter list replaces the whole stored list rather than merging with it.
    store.setRecentFiles(files.mid(3, 2));
    store.sync();
    EXPECT_EQ(TSettingsStore(iniFile()).recentFiles(), files.mid(3, 2));
}

TEST_F(SettingsStoreTest, AStoreThatCannotBeReadIsNeverWritten)
{
    // A folder takes the ini file's path, so the store cannot read it.
    QDir(m_dir.path()).mkdir("occupied.ini");
    const QString blocked = m_dir.filePath("occupied.ini");
    TSettingsStore store(blocked);
    EXPECT_FALSE(store.isWritable());
    EXPECT_EQ(EncodeLayout(store.loadPreferences().Layout), EncodeLayout(TLayoutSettings {}));
    // Neither the save nor the placement puts anything into the folder, as checked below.
    store.savePreferences(TPreferences {});
    store.setPlacementText("MainWindow", "L=1,T=1,W=1,H=1,State=0");
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_TRUE(QDir(blocked).isEmpty());
}

} // namespace
} // namespace korva
