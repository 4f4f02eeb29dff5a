// Reply routing of the main window's recorder/firmware port: recorder requests (ASCII or RTU,
// replies complete by LF, by the length their header gives, or by silence) or the firmware
// update's stages (Modbus, then the boot loader's binary frames, the erase allowance), with
// reply bytes, chunks, delays and a pulled adapter chosen by the input.
//
// What must hold: the buffer never counts past its capacity; every recorder request gets its
// handler exactly once, as a reply or a time-out, and nothing reaches the recorder while it
// does not wait; an ASCII reply is complete only at its LF; the erase allowance stays
// within its limit; and at the end no timer is left armed.

#include "link/port1_router.h"

#include <cstdint>
#include <string>
#include <vector>

#include "../fuzz_support.h"
#include "link/clock.h"
#include "link/frame_codec.h"
#include "link/program_state.h"
#include "sim/sim_port.h"

namespace {

using korvex::fuzz::FuzzInput;
namespace link = korvex::link;

constexpr std::int64_t kSettleMs = 24 * 60 * 60 * 1000;

struct Rig {
    link::ManualClock clock;
    link::ProgramState state;
    korvex::sim::SimPort port{clock, "sim:port1"};
    link::Port1Router router{state, port};
    bool firmware = false;
    bool recorderPending = false;
    bool lost = false;

    void CheckBuffer() const {
        const auto& b = router.Buffer;
        KORVEX_FUZZ_CHECK(b.Count <= b.Bytes.size(), std::to_string(b.Count));
        KORVEX_FUZZ_CHECK(b.Status == link::kReplyComplete || b.Status == link::kReplyTimeOut,
                          std::to_string(b.Status));
        KORVEX_FUZZ_CHECK(router.Firmware.EraseAllowance >= 0 &&
                              router.Firmware.EraseAllowance <= link::kEraseAllowanceLimit,
                          std::to_string(router.Firmware.EraseAllowance));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    Rig rig;
    rig.firmware = (input.Byte() & 1) != 0;
    if (!rig.port.Open(nullptr)) return 0;
    rig.router.PortLost = [&](const link::PortError&) {
        rig.lost = true;
        rig.recorderPending = false;
    };
    rig.router.Recorder.HandleReply = [&] {
        rig.CheckBuffer();
        KORVEX_FUZZ_CHECK(rig.recorderPending, "a recorder reply without a request");
        KORVEX_FUZZ_CHECK(!rig.router.Recorder.Waiting, "the recorder still waits");
        KORVEX_FUZZ_CHECK(!rig.port.TimerArmed(rig.router.Recorder.Timer), "timer still armed");
        const auto& b = rig.router.Buffer;
        if (b.Status == link::kReplyComplete && !rig.router.Recorder.Rtu)
            KORVEX_FUZZ_CHECK(b.Last == '\n', "an ASCII reply complete without LF");
        rig.recorderPending = false;
    };
    rig.router.Firmware.HandleReply = [&] { rig.CheckBuffer(); };
    rig.router.Firmware.Active = rig.firmware;

    while (!input.Empty() && !rig.lost) {
        const std::uint8_t op = input.Byte();
        switch (op & 7) {
            case 0:
            case 1: {
                const bool rtu = (op & 8) != 0;
                const auto frame = link::EncodeFrame(rtu, link::MakeRequestBody(1, 3, 0x4700, 2));
                if (rig.firmware) {
                    rig.router.Firmware.Stage = (op >> 4) % 8;
                    rig.router.Firmware.RtuFraming = rtu;
                    rig.router.Firmware.Ticks =
                        1 + input.Byte() +
                        (rig.router.Firmware.Stage == link::kFirmwareEraseStage
                             ? rig.router.Firmware.EraseAllowance
                             : 0);
                    rig.router.SendFirmwareRequest(frame);
                } else if (!rig.recorderPending) {
                    rig.router.Recorder.Rtu = rtu;
                    rig.router.Recorder.Ticks = rtu ? 2 + (op >> 7) : 15;
                    rig.recorderPending = true;
                    rig.router.SendRecorderRequest(frame);
                }
                break;
            }
            case 2:
            case 3:
            case 4:
                rig.port.DeliverToProgram(input.Bytes(255), input.Byte() * 2);
                break;
            case 5:
                rig.clock.AdvanceBy(input.Byte() * 8);
                break;
            case 6:
                if (op & 8) rig.port.Disconnect();
                break;
            case 7:
                rig.clock.RunNext();
                break;
        }
        rig.CheckBuffer();
    }

    rig.clock.RunUntil([&] { return rig.clock.Idle(); }, kSettleMs);
    rig.CheckBuffer();
    KORVEX_FUZZ_CHECK(rig.clock.Idle(), "something stays scheduled for ever");
    KORVEX_FUZZ_CHECK(!rig.recorderPending, "a recorder request never ended");
    KORVEX_FUZZ_CHECK(!rig.router.Recorder.Waiting, "the recorder waits for ever");
    for (auto timer : {rig.router.Recorder.Timer, rig.router.Firmware.Timer})
        if (timer != link::SerialPort::kNoTimer)
            KORVEX_FUZZ_CHECK(!rig.port.TimerArmed(timer), "a timer stays armed");
    return 0;
}
