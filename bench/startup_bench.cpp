// What a user waits for when a program starts, measured from outside on one machine and in one
// run, each figure beside its floor:
// - korvex --demo from its start until its main window shows its first frame (the window
//   mapped on a virtual X server and its menu bar drawn: more than one colour in its corner),
//   and its memory then, against a maximised Qt Widgets window with Chinese text
//   (korvex_startup_floor) measured the same way;
// - korvex-cli --version and korvex-cli ports to their end against a bare QCoreApplication
//   (korvex_core_floor), and whether korvex-cli loads a widget library at all.
//   korvex_startup_bench [RUNS]      (needs Xvfb)
#include <poll.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "process_timing.h"

namespace {

using namespace korvex::bench;

struct FirstFrame {
    double Ms = -1;
    double RssMb = 0;
};

class VirtualScreen {
  public:
    bool Start() {
        for (int n = 90; n < 140; ++n) {
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (std::filesystem::exists(lock) || std::filesystem::exists(socket)) continue;
            m_display = ":" + std::to_string(n);
            break;
        }
        if (m_display.empty()) return false;
        m_server = Spawn(
            {"/usr/bin/Xvfb", m_display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-br"},
            {});
        if (m_server < 0) return false;
        for (int i = 0; i < 100 && !m_connection; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            xcb_connection_t* c = xcb_connect(m_display.c_str(), nullptr);
            if (xcb_connection_has_error(c)) {
                xcb_disconnect(c);
                continue;
            }
            m_connection = c;
        }
        if (!m_connection) return false;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        return true;
    }
    ~VirtualScreen() {
        if (m_connection) xcb_disconnect(m_connection);
        if (m_server > 0) {
            // Asked to end, the server removes its lock and socket.
            kill(m_server, SIGTERM);
            int status = 0;
            waitpid(m_server, &status, 0);
        }
    }
    const std::string& Display() const { return m_display; }

    // Starts `argv` and waits for its first top-level window to be mapped and drawn.
    FirstFrame Run(const std::vector<std::string>& argv, std::vector<std::string> env) {
        Drain();
        env.push_back("DISPLAY=" + m_display);
        env.push_back("QT_QPA_PLATFORM=xcb");
        FirstFrame result;
        const auto start = Clock::now();
        const pid_t pid = Spawn(argv, env);
        if (pid < 0) return result;
        xcb_window_t window = 0;
        while (!window && MsSince(start) < 20000) {
            pollfd p{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&p, 1, 5);
            while (xcb_generic_event_t* e = xcb_poll_for_event(m_connection)) {
                if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                    const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(e);
                    if (!map->override_redirect && !window) window = map->window;
                }
                std::free(e);
            }
        }
        while (window && MsSince(start) < 20000) {
            if (Drawn(window)) {
                result.Ms = MsSince(start);
                result.RssMb = RssMb(pid);
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EndProcess(pid);
        return result;
    }

  private:
    // The window's top left corner, where the menu bar's first title stands, holds more than
    // one colour: the frame has been drawn.
    bool Drawn(xcb_window_t window) {
        xcb_get_image_cookie_t cookie =
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, 160, 24, ~0u);
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
            xcb_get_image_reply(m_connection, cookie, nullptr), &std::free);
        if (!reply) return false;
        const auto* pixels =
            reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply.get()));
        const int count = xcb_get_image_data_length(reply.get()) / 4;
        for (int i = 1; i < count; ++i)
            if ((pixels[i] & 0xFFFFFF) != (pixels[0] & 0xFFFFFF)) return true;
        return false;
    }
    void Drain() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_connection)) std::free(e);
    }

    std::string m_display;
    pid_t m_server = -1;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
};

// Whether `binary` needs a library whose name holds `name` (ldd's list).
bool Needs(const std::string& binary, const std::string& name) {
    const std::string command = "ldd '" + binary + "' 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return false;
    bool found = false;
    char line[512];
    while (std::fgets(line, sizeof line, out))
        if (std::string(line).find(name) != std::string::npos) found = true;
    pclose(out);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
    char folderTemplate[] = "/tmp/korvex-startup-bench-XXXXXX";
    if (!mkdtemp(folderTemplate)) return 1;
    const std::string folder = folderTemplate;
    const std::vector<std::string> env = {"KORVEX_CONFIG_DIR=" + folder};
    bool met = true;

    VirtualScreen screen;
    if (!screen.Start()) {
        std::fprintf(stderr, "korvex_startup_bench: cannot start Xvfb (apt-get install xvfb)\n");
        return 1;
    }
    // Once each first: the demo's settings file is written, the caches are warm for both.
    screen.Run({KORVEX_PATH, "--demo"}, env);
    screen.Run({KORVEX_STARTUP_FLOOR_PATH}, env);
    std::vector<double> ms[2];
    std::vector<double> rss[2];
    for (int i = 0; i < runs; ++i) {
        const FirstFrame korvex = screen.Run({KORVEX_PATH, "--demo"}, env);
        const FirstFrame floor = screen.Run({KORVEX_STARTUP_FLOOR_PATH}, env);
        ms[0].push_back(korvex.Ms);
        rss[0].push_back(korvex.RssMb);
        ms[1].push_back(floor.Ms);
        rss[1].push_back(floor.RssMb);
    }
    std::printf(
        "start-up to the first frame of the main window on Xvfb %s, 1920x1080, median of "
        "%d runs:\n",
        screen.Display().c_str(), runs);
    met &= PrintRatio("korvex --demo: first window", Median(ms[0]), Median(ms[1]), 1.5, "ms");
    met &=
        PrintRatio("korvex --demo: memory (RSS) then", Median(rss[0]), Median(rss[1]), 1.5, "MB");

    const int cliRuns = 4 * runs + 1;
    std::printf(
        "korvex-cli without a window, median of %d runs (floors: a bare QCoreApplication, "
        "and one that lists the serial ports Qt finds):\n",
        cliRuns);
    // Alternated run by run, so that a busy moment of the machine falls on both alike.
    std::vector<double> version, versionFloor, ports, portsFloor;
    for (int i = 0; i < cliRuns; ++i) {
        version.push_back(TimeToExit({KORVEX_CLI_PATH, "--version"}, env));
        versionFloor.push_back(TimeToExit({KORVEX_CORE_FLOOR_PATH}, env));
        ports.push_back(TimeToExit({KORVEX_CLI_PATH, "ports"}, env));
        portsFloor.push_back(TimeToExit({KORVEX_CORE_FLOOR_PATH, "ports"}, env));
    }
    met &= PrintRatio("korvex-cli --version", Median(version), Median(versionFloor), 1.5, "ms");
    met &= PrintRatio("korvex-cli ports", Median(ports), Median(portsFloor), 1.5, "ms");
    const bool widgets = Needs(KORVEX_CLI_PATH, "libQt6Widgets");
    const bool gui = Needs(KORVEX_CLI_PATH, "libQt6Gui");
    std::printf("korvex-cli loads Qt6Widgets: %s, Qt6Gui: %s\n", widgets ? "yes" : "no",
                gui ? "yes" : "no");
    std::filesystem::remove_all(folder);
    return met && !widgets ? 0 : 1;
}
