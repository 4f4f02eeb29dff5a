// What the platform tests share: a pseudo-terminal whose far end the test plays, the Qt
// event loop run until something happens, and this test program run as a second process.
#pragma once

#include <QProcess>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvex::platform::support {

// A pseudo-terminal pair. The program under test opens SlavePath(); the test is the device
// on the master side. The test also keeps a descriptor of the slave open, to read the line
// settings and see how many bytes wait for the program, without ever reading them.
class Pty {
  public:
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool Ok() const { return m_master >= 0; }
    const std::string& SlavePath() const { return m_slavePath; }
    int SlaveFd() const { return m_slave; }

    // The device sends these bytes to the program.
    void Send(std::string_view bytes) const;
    // Everything the program has sent and the test has not read yet.
    std::string TakeReceived() const;
    // Bytes that reached the program's side and wait there to be read.
    std::size_t WaitingForProgram() const;
    // The device hangs up, as a pulled USB adapter does.
    void CloseMaster();

  private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
};

// Runs the Qt event loop until `done` holds or `timeoutMs` pass; returns `done()`.
bool RunEventsUntil(const std::function<bool()>& done, int timeoutMs = 5000);
void RunEventsFor(int ms);

// Runs the event loop, collecting what the program sends, until `count` bytes have come.
std::string ReceiveAtPeer(const Pty& pty, std::size_t count, int timeoutMs = 5000);

// Waits, without running the event loop, until `count` bytes wait for the program.
bool WaitUntilWaiting(const Pty& pty, std::size_t count, int timeoutMs = 5000);

std::string AllByteValues();

// A fresh folder in the temporary directory, removed with everything in it.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

// This test program as a second process, opening a device with a QtSerialPort of its own.
// It prints "open", or the error kind's name, a tab and the message.
inline constexpr const char* kTryOpenArg = "--korvex-try-open";    // open, report, exit
inline constexpr const char* kHoldOpenArg = "--korvex-hold-open";  // ... hold until stdin ends
// The helper's side: the exit status of main.
int RunHelperMode(int argc, char** argv);

// The helper's exit status when it could not become the user it was asked to run as.
inline constexpr int kCannotChangeUser = 97;

struct HelperReport {
    bool Ran = false;  // started and exited normally
    int ExitCode = -1;
    std::string Line;  // its first line of output
};
// Opens `device` once in a second process, as user `uid` when given (the test must be root).
HelperReport TryOpenInHelper(const std::string& device, int uid = -1);

// A second process that keeps `device` open until Release.
class DeviceHolder {
  public:
    explicit DeviceHolder(const std::string& device);
    ~DeviceHolder();
    DeviceHolder(const DeviceHolder&) = delete;
    DeviceHolder& operator=(const DeviceHolder&) = delete;
    // What the holder reported on opening; empty if it never started.
    const std::string& Line() const { return m_line; }
    // Lets the holder close the device and exit; true when it exited normally.
    bool Release();

  private:
    std::unique_ptr<QProcess> m_process;
    std::string m_line;
};

}  // namespace korvex::platform::support
