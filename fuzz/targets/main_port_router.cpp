// Reply routing of the main window's tester/link-setup port: the tester's and the link setup
// window's exchanges on an in-process port, with the reply bytes, their chunks and delays, the
// operator's stop, repeat sending and a pulled adapter chosen by the input.
//
// What must hold: the collected text is what the framing allows (ASCII without CR and LF,
// RTU two upper-case hex digits a byte); every tester exchange that was started ends, as a
// reply, a time-out or a stop, before the next one starts and once the clock has run past its
// time-out; an exchange that ends without repeat sending leaves the port closed and free; and
// at the end no timer is left armed.

#include "link/main_port_router.h"

#include <cstdint>
#include <string>
#include <vector>

#include "../fuzz_support.h"
#include "link/catalogue.h"
#include "link/clock.h"
#include "link/frame_codec.h"
#include "link/program_state.h"
#include "sim/sim_port.h"

namespace {

using korvex::fuzz::FuzzInput;
namespace link = korvex::link;
namespace owner = korvex::link::owner;

constexpr std::int64_t kSettleMs = 10 * 60 * 1000;

struct Rig {
    link::ManualClock clock;
    link::ProgramState state;
    korvex::sim::SimPort port{clock, "sim:main"};
    link::MainPortRouter router{state, port};
    // A tester exchange was started and has not ended yet.
    bool testerPending = false;
    int ended = 0;

    bool Tester() const { return state.MainPortClient == link::MainPortClientKind::Tester; }
    int Owner() const { return Tester() ? owner::Tester : owner::LinkSetup; }

    void CheckText() const {
        const std::string& t = state.ReceiveText;
        if (state.LinkSettings.Rtu) {
            KORVEX_FUZZ_CHECK(t.size() % 2 == 0, t);
            for (char c : t) KORVEX_FUZZ_CHECK(link::IsUpperHexDigit(c), t);
        } else {
            KORVEX_FUZZ_CHECK(t.find_first_of("\r\n") == std::string::npos, t);
        }
    }

    void Start(bool rtu) {
        KORVEX_FUZZ_CHECK(!testerPending, "a tester exchange never ended");
        state.LinkSettings.Rtu = rtu;
        if (!router.OpenFor(Owner(), nullptr)) return;
        state.ReceiveText.clear();
        const auto body = link::MakeRequestBody(1, 3, 0x4700, 2);
        const auto frame = link::EncodeFrame(rtu, body);
        if (Tester()) {
            router.TesterWaiting = true;
            testerPending = true;
            router.SendRequest(frame, link::kTesterTimerTicks);
        } else {
            router.SendRequest(frame, link::kLinkSetupChunkTicks);
        }
    }

    // The tester's "停止" and its panel's close, and the link setup window's cancel.
    void Stop() {
        router.CloseFor(Owner());
        router.TesterWaiting = false;
        testerPending = false;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    Rig rig;
    rig.router.ShowReceive = [&](const std::string&) { rig.CheckText(); };
    rig.router.TesterExchangeEnded = [&](link::TesterOutcome outcome) {
        const bool timedOut = outcome != link::TesterOutcome::Reply;
        rig.CheckText();
        if (!rig.router.TesterRepeating) {
            KORVEX_FUZZ_CHECK(!rig.port.IsOpen(), "the port stays open after the exchange");
            KORVEX_FUZZ_CHECK(rig.state.PortOwner == owner::None, "the port stays owned");
        }
        if (!timedOut && !rig.state.LinkSettings.Rtu)
            KORVEX_FUZZ_CHECK(rig.router.LastCharacter == '\n', "an ASCII reply ended without LF");
        rig.testerPending = false;
        ++rig.ended;
    };
    rig.router.HandleLinkSetupReply = [&] { rig.CheckText(); };
    rig.router.PortLost = [&](const link::PortError&) {
        KORVEX_FUZZ_CHECK(!rig.router.TesterWaiting, "still waiting on a lost port");
        rig.testerPending = false;
    };

    while (!input.Empty()) {
        const std::uint8_t op = input.Byte();
        switch (op & 7) {
            case 0:
            case 1:
                if (!rig.router.TesterWaiting && !rig.testerPending) rig.Start((op & 8) != 0);
                break;
            case 2:
            case 3:
                rig.port.DeliverToProgram(input.Bytes(64), input.Byte() * 4);
                break;
            case 4:
                rig.clock.AdvanceBy(input.Byte() * 8);
                break;
            case 5:
                rig.router.TesterRepeating = (op & 8) != 0;
                break;
            case 6:
                if (op & 8) {
                    rig.port.Disconnect();
                } else {
                    rig.Stop();
                }
                break;
            case 7:
                // The link setup window opens and closes between tester exchanges only.
                if (!rig.testerPending) {
                    rig.Stop();
                    rig.state.MainPortClient = (op & 8) ? link::MainPortClientKind::LinkSetup
                                                        : link::MainPortClientKind::Tester;
                }
                break;
        }
    }

    rig.clock.RunUntil([&] { return rig.clock.Idle(); }, kSettleMs);
    KORVEX_FUZZ_CHECK(rig.clock.Idle(), "something stays scheduled for ever");
    KORVEX_FUZZ_CHECK(!rig.testerPending, "a tester exchange never ended");
    KORVEX_FUZZ_CHECK(!rig.router.TesterWaiting, "the tester waits for ever");
    for (auto timer : {rig.router.TesterTimer(), rig.router.LinkSetupTimer()})
        if (timer != korvex::link::SerialPort::kNoTimer)
            KORVEX_FUZZ_CHECK(!rig.port.TimerArmed(timer), "a timer stays armed");
    return 0;
}
