/*
 * Answers which registers to read next as a pure function of step, model and the reduced flag;
 * nothing is stored here, so counting the steps and sending the requests stay with the caller. The
 * entry point sorts the step by range into a status half or a parameter half, and each half picks
 * the register block by step first and family second. An empty result means there is nothing to
 * send for that step and family.
 */
#include "monitor/poll_table.h"

#include "link/frame_codec.h"
#include "link/register_map.h"

namespace korvex::monitor {

namespace {

using link::kModelKv7;
using link::kModelKvl;
using link::kModelKvn;
namespace kvl = link::reg::kvl;
namespace kvn = link::reg::kvn;
namespace kv7 = link::reg::kv7;
namespace shared = link::reg::shared;

constexpr PollRequest Read(std::uint16_t reg, std::uint16_t count) {
    return {link::fn::ReadRegisters, reg, count};
}

// Steps 0 to 10.
std::optional<PollRequest> StatusRequest(int step, std::uint8_t model, bool kvnReduced) {
    // These flags share their names with the namespace aliases above. kvl::OptionWord still
    // resolves because lookup of a name before :: skips variables. A model that matches none of
    // the three leaves every flag false and takes the last choice of each case.
    const bool kvl = model == kModelKvl;
    const bool kvn = model == kModelKvn;
    const bool kv7 = model == kModelKv7;
    // The flag counts for a KVN alone, so true passed with another model changes nothing.
    const bool reduced = kvn && kvnReduced;
    switch (step) {
        // Does not depend on the model, so it can be sent before the family is known.
        case 0:
            return PollRequest{link::reg::IdentFunction, link::reg::IdentAddress,
                               link::reg::IdentCount};
        case 1:
            if (kvl) return Read(kvl::OptionWord, 2);
            // Sent whether or not the KVN is reduced, unlike its steps 2 to 6.
            if (kvn) return Read(shared::ProtectionWord, 1);
            return Read(shared::InputUnit, 2);
        case 2:
            if (kvl) return Read(kvl::InputVoltage, 4);
            if (kvn) return reduced ? Read(shared::StatusLamps, 1) : Read(kvn::Output1Function, 6);
            return Read(shared::FunctionBits, 4);
        case 3:
        // Both steps give the same request, so a request alone does not tell which step it came
        // from; the caller has to remember the step.
        case 5:
            if (kvl || reduced) return Read(shared::Pv, 2);
            return Read(shared::Pv, 4);
        case 4:
            if (kvl) return Read(shared::InputType, 8);
            return reduced ? Read(shared::StatusLamps, 1) : Read(shared::StatusLamps, 8);
        case 6:
            if (kvl) return Read(kvl::StatusLamps, 3);
            if (kvn) return reduced ? Read(shared::StatusLamps, 1) : Read(shared::RunStop, 6);
            return Read(shared::RunStop, 7);
        case 7:
            if (kvl) return Read(kvl::UnusedStatus, 1);
            if (kv7) return Read(kv7::PeakBlock.Start, kv7::PeakBlock.Count);
            // For a KVN this reads the word of step 1 again.
            return Read(shared::ProtectionWord, 1);
        case 8:
            return Read(shared::ProgramStatus.Start, shared::ProgramStatus.Count);
        case 9:
            return kv7 ? Read(kv7::CtEventBlock.Start, kv7::CtEventBlock.Count)
                       : Read(shared::Pv, 2);
        case 10:
            return kv7 ? Read(kv7::RemoteInputValue, 1) : Read(shared::Pv, 1);
        default:
            return std::nullopt;
    }
}

// Steps 15 to 32.
std::optional<PollRequest> ParameterRequest(int step, std::uint8_t model) {
    // The reduced flag is not passed in: a reduced KVN would get the same requests as a full one,
    // so a caller that must not send them has to skip these steps itself.
    const bool kvl = model == kModelKvl;
    const bool kv7 = model == kModelKv7;
    switch (step) {
        case 15:
            return kvl ? Read(kvl::KeyLock, 1) : Read(shared::Alarm1Mode, 8);
        case 16:
            return Read(shared::PdOffset, 8);
        case 17:
            return Read(shared::InputType, 8);
        case 18:
            return Read(shared::Alarm2Upper, 8);
        case 19:
            return Read(shared::Sv, 7);
        case 25:
            return kvl ? Read(kvl::AdjustBlock.Start, kvl::AdjustBlock.Count)
                       : Read(shared::AdjustBlock.Start, shared::AdjustBlock.Count);
        case 26:
            if (kvl) return std::nullopt;
            return Read(shared::AdjustBlock2.Start, shared::AdjustBlock2.Count);
        default:
            break;
    }
    // Steps not answered above get here. At step 20 a KVM leaves with nullopt, while a KV7 goes on
    // to the second switch.
    if (!kv7) return std::nullopt;
    switch (step) {
        case 20:
            return Read(kv7::Alarm1Options, 6);
        case 21:
            return Read(kv7::Output1UpperAdjust, 6);
        case 22:
            return Read(kv7::SvMode, 8);
        case 23:
            return Read(kv7::PvGain, 8);
        case 24:
            return Read(kv7::PidGroup, 1);
        case 27:
            return Read(kv7::FuzzyDeadBand, 8);
        case 28:
            return Read(kv7::StartStep, 8);
        case 29:
            return Read(kv7::HardwareOptions, 1);
        case 30:
            return Read(kv7::Event1Function, 3);
        case 31:
            return Read(kv7::Control1OutputUpper, 7);
        case 32:
            return Read(kv7::PidSv, 1);
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<PollRequest> PollRequestFor(int step, std::uint8_t model, bool kvnReduced) {
    // Both ranges include their ends. Step 12 lies between them and, like a negative step or 33,
    // matches neither.
    if (step >= 0 && step <= kLastStatusStep) return StatusRequest(step, model, kvnReduced);
    if (step >= kFirstParameterStep && step <= kLastParameterStep)
        return ParameterRequest(step, model);
    return std::nullopt;
}

}  // namespace korvex::monitor
