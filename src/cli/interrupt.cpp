/*
 * Brings SIGINT and SIGTERM to the event loop through a pipe: the signal handler writes one byte,
 * and a socket notifier on the read end runs the callback as ordinary code.
 */
#include "cli/interrupt.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>

#include "platform/interrupt_flag.h"

namespace korvex::cli {

namespace {

// The value -1 means no pipe yet; the first OnInterrupt creates it and installs the signal
// handlers once for the process.
int g_pipe[2] = {-1, -1};

void Handler(int) {
    platform::NoteInterrupt();
    const char c = 1;
    // The pipe is non-blocking, so a full one cannot hang the signal handler; a lost byte does no
    // harm, as others are waiting.
    [[maybe_unused]] auto n = ::write(g_pipe[1], &c, 1);
}

}  // namespace

void OnInterrupt(std::function<void()> handler) {
    if (g_pipe[0] < 0) {
        if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
        struct sigaction sa {};
        sa.sa_handler = Handler;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGINT, &sa, nullptr);
        sigaction(SIGTERM, &sa, nullptr);
    }
    auto* notifier =
        new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [handler = std::move(handler)] {
                         char buf[16];
                         // Emptying the pipe keeps the notifier from firing again for the same
                         // signals, so several quick presses can end in one call.
                         while (::read(g_pipe[0], buf, sizeof buf) > 0) {
                         }
                         handler();
                     });
}

}  // namespace korvex::cli
