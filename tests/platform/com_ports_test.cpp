/*
 * Checks how the settings file and the machine's serial devices together become the COM port
 * listing. Most tests parse settings from a string and hand them to ListComPorts; the last writes
 * a real file and calls it without an argument, so the folder named by KORVEX_CONFIG_DIR must be
 * set first. Each listing carries a table and a list of warnings, and both are checked, because a
 * bad entry is meant to be skipped with a warning while the rest still applies. Real devices of
 * the test machine can show up in the table too.
 */
#include "platform/com_ports.h"

#include <gtest/gtest.h>

#include <QSerialPortInfo>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "link/config_file.h"
#include "test_support.h"

namespace korvex::platform {
namespace {

// The search is case-sensitive and the callers pass lower-case keys: the entry written as COM13 is
// looked for as "com13".
bool Names(const std::vector<std::string>& warnings, const std::string& key) {
    for (const auto& w : warnings)
        if (w.find(key) != std::string::npos) return true;
    return false;
}

TEST(ListComPortsTest, ConfiguredPortsOverrideAndBadEntriesWarn) {
    // A pseudo-terminal gives a device path that exists on a machine without serial hardware.
    support::Pty pty;
    ASSERT_TRUE(pty.Ok());
    support::TempFolder folder;
    // Nothing creates this file in the new folder, so the path is sure to be absent.
    const std::string missing = (folder.Path() / "ttyUSB7").string();
    // Two entries are good, one of them in lower case. Three are bad and give the three warnings
    // expected below: COM13 is out of range, printer is no COM name and COM8 has no path. COM9
    // sits in another section and must be ignored without a warning.
    const link::ConfigFile config = link::ConfigFile::Parse(
        "[ports]\n"
        "COM5 = " +
        pty.SlavePath() +
        "\n"
        "com7 = " +
        missing +
        "\n"
        "COM13 = /dev/ttyS12\n"
        "printer = /dev/lp0\n"
        "COM8 =\n"
        "[other]\n"
        "COM9 = /dev/ttyS8\n");
    const ComPortListing listing = ListComPorts(config);

    const link::ComPortEntry* com5 = listing.Table.Entry(5);
    ASSERT_NE(com5, nullptr);
    EXPECT_TRUE(com5->Present);
    EXPECT_EQ(com5->DevicePath, pty.SlavePath());
    EXPECT_EQ(com5->Source, link::ComPortSource::UserConfig);

    const link::ComPortEntry* com7 = listing.Table.Entry(7);
    ASSERT_NE(com7, nullptr);
    EXPECT_FALSE(com7->Present);
    EXPECT_EQ(com7->DevicePath, missing);
    EXPECT_EQ(listing.Table.Label(7), "COM7 (" + missing + ", not present)");

    // COM8 need not be empty, since a device of the machine may have taken it; it just must not
    // come from the settings.
    EXPECT_NE(listing.Table.Ports[8].Source, link::ComPortSource::UserConfig);
    EXPECT_NE(listing.Table.DevicePath(9), "/dev/ttyS8") << "only [ports] maps COM numbers";
    EXPECT_EQ(listing.Warnings.size(), 3u);
    for (const char* key : {"com13", "printer", "com8"})
        EXPECT_TRUE(Names(listing.Warnings, key)) << key;
}

TEST(ListComPortsTest, TheNetworkReplyAllowanceIsReadOrKeepsItsDefaultWithAWarning) {
    // 0 is a valid allowance, while a negative number, 10001, a word and an empty value fall back
    // to 100 with one warning each.
    const struct {
        const char* Value;
        int Expected;
        bool Warns;
    } cases[] = {{"250", 250, false},  {"0", 0, false},     {"-5", 100, true},
                 {"10001", 100, true}, {"fast", 100, true}, {"", 100, true}};
    for (const auto& c : cases) {
        const link::ConfigFile config =
            link::ConfigFile::Parse(std::string("[ports]\nNetworkReplyMs = ") + c.Value + "\n");
        const ComPortListing listing = ListComPorts(config);
        EXPECT_EQ(listing.Table.NetworkReplyMs, c.Expected) << c.Value;
        EXPECT_EQ(listing.Warnings.size(), c.Warns ? 1u : 0u) << c.Value;
    }
}

TEST(ListComPortsTest, EveryDeviceQtFindsGetsANumber) {
    const auto found = QSerialPortInfo::availablePorts();
    const ComPortListing listing = ListComPorts(link::ConfigFile{});
    // With more devices than numbers some must go without one, so the check below could not hold.
    if (found.size() > link::kMaxComNumber) GTEST_SKIP() << "more serial devices than COM numbers";
    for (const auto& info : found) {
        const std::string path = info.systemLocation().toStdString();
        const int com = listing.Table.FindByPath(path);
        EXPECT_NE(com, 0) << path;
        EXPECT_TRUE(listing.Table.IsPresent(com)) << path;
    }
    EXPECT_TRUE(listing.Warnings.empty());
}

// Restores an environment variable on the way out.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        // The old value is copied into a string before setenv, which may invalidate the pointer
        // from getenv. An empty optional records that the variable was unset, which is different
        // from set but empty.
        if (const char* old = std::getenv(name)) m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    // A copy would restore the variable a second time, perhaps after another change to it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Just the pointer is kept, so the name must outlive the object; a string literal does.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(ListComPortsTest, ReadsTheUsersConfigurationFile) {
    support::Pty pty;
    ASSERT_TRUE(pty.Ok());
    support::TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    // This must come before ConfigFilePath() and ListComPorts(), which both have to arrive at the
    // temporary folder. Being declared after the folder, it is destroyed first.
    ScopedEnv env("KORVEX_CONFIG_DIR", folder.Path().string());
    // The broken text is the third line of the file, hence the ":3:" expected in the warning. The
    // section and key are in mixed case on purpose, and the line before the broken one must still
    // take effect. The temporary stream closes the file at the end of the statement.
    std::ofstream(link::ConfigFilePath())
        << "[Ports]\nCom3 = " << pty.SlavePath() << "\nthis line is broken\n";

    const ComPortListing listing = ListComPorts();
    EXPECT_TRUE(listing.Table.IsPresent(3));
    EXPECT_EQ(listing.Table.DevicePath(3), pty.SlavePath());
    ASSERT_EQ(listing.Warnings.size(), 1u);
    EXPECT_NE(listing.Warnings[0].find(":3:"), std::string::npos) << listing.Warnings[0];
}

}  // namespace
}  // namespace korvex::platform
