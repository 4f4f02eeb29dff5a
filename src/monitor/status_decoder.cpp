/*
 * Takes the words of one poll reply, stores them in a slot's StationStatus and returns a
 * DecodeOutcome that says what to redraw, reread or enable; nothing is drawn here. Step 0 must be
 * decoded first, because the model it stores picks the KVL path or the shared path and so the
 * registers that are read. Step 1 then fixes the decimal point and, on a KVN, the protection code
 * that decides which later words count. The running-program flag from steps 2 and 4 gates the
 * program block of step 8.
 */
#include "monitor/status_decoder.h"

#include "monitor/poll_table.h"
#include "monitor/scaled_value.h"

namespace korvex::monitor {

namespace {

namespace kvl = link::reg::kvl;
namespace shared = link::reg::shared;
namespace kvn = link::reg::kvn;
namespace kv7 = link::reg::kv7;

// A change of this word on the selected station means its settings moved on the controller
// (run/stop, auto-tuning, a key on the front panel): the parameter block is read again.
void CheckChange(std::uint16_t& lastKnown, std::uint16_t now, const DecodeContext& context,
                 DecodeOutcome& outcome) {
    // The new word is stored only for the selected station. A change that comes while another slot
    // is selected is not recorded, so the first reply after selection still differs and asks for
    // the reread. Storing the word along with the request makes one change, say 0 to 1, ask once
    // and not in each later cycle.
    if (!context.Selected || lastKnown == now) return;
    lastKnown = now;
    outcome.RereadParameters = true;
}

// Compares the raw byte as received; a KVL byte is put in the common bit order later, when
// ShowStatusLamps draws it.
void TakeLampByte(StationStatus& status, std::uint8_t byte, DecodeOutcome& outcome) {
    if (status.LampByte == byte) return;
    status.LampByte = byte;
    outcome.ShowStatusLamps = true;
}

// While the controller clears this bit its settings are being changed on the front panel, so
// the selected station's parameters are read in every cycle until it is set again.
void ApplyRereadRule(const StationStatus& status, std::uint8_t secondStatus,
                     const DecodeContext& context, DecodeOutcome& outcome) {
    if (!context.Selected || status.Model == link::kModelKvn) return;
    // The bit depends on the family: a second status of 0x80 asks for nothing on a KV7, but on a
    // KVM, whose bit is 0x01, it asks for a reread.
    const std::uint8_t bit = status.Model == link::kModelKv7 ? 0x80 : 0x01;
    if ((secondStatus & bit) == 0) outcome.RereadParameters = true;
}

// A program that ended leaves its last status words behind; they describe no program now.
void TakeProgramFlag(StationStatus& status, std::uint16_t flag) {
    // A nonzero flag leaves ProgramStatusRead as it is; step 8 sets it once the six words of the
    // block are stored.
    status.ProgramFlag = flag;
    if (flag == 0) status.ProgramStatusRead = false;
}

// Serves step 1 and again step 7, so a protection code that changes during polling reaches
// KvnReduced() without a new step 1.
void TakeProtectionWord(StationStatus& status, std::uint16_t word, DecodeOutcome& outcome) {
    const link::ProtectionState p = link::DecodeProtectionWord(word);
    status.ProtectionCode = p.Code;
    status.PasswordBits = p.PasswordBits;
    outcome.ShowProtection = true;
}

void DecodeKvl(StationStatus& s, int step, const ReplyWords& w, const DecodeContext& c,
               DecodeOutcome& o) {
    switch (step) {
        case 2:
            s.InputVoltage = link::ToSigned16(w.At(kvl::InputVoltage));
            // The KVL has a separate register for the error word, so PvError is renewed here and
            // not with the PV in steps 3 and 5.
            s.PvError = w.At(kvl::PvError);
            CheckChange(s.LastChangeWord1, w.At(kvl::ChangeWord), c, o);
            break;
        case 3:
        case 5:
            // The gauges are redrawn here although the output level comes with steps 4 and 6, so
            // they show the level from the last of those replies.
            s.PvRaw = w.At(kvl::Pv);
            s.SvRaw = w.At(kvl::Sv);
            o.ShowOutputs = o.ShowProcessValues = true;
            break;
        case 4:
            s.OutputMode = w.At(kvl::OutputMode);
            s.RunStop = w.At(kvl::RunStop);
            CheckChange(s.LastChangeWord2, w.At(kvl::RunStop), c, o);
            s.OptionWord = w.At(kvl::CommWritePermission);
            s.FirmwareVersion = w.At(kvl::FirmwareVersion);
            TakeLampByte(s, w.LowByte(kvl::StatusLamps), o);
            ApplyRereadRule(s, w.LowByte(kvl::SecondStatus), c, o);
            // Output1Level is held in tenths of a percent, so a KVL word of 45 becomes 450. The
            // shared path stores its level words unscaled.
            s.Output1Level = w.At(kvl::Output1Level) * 10;
            s.ColdJunctionTemperature = link::ToSigned16(w.At(kvl::ColdJunctionTemperature));
            // The KVL path has no step 8. With the flag at 0, ShowProcessValues keeps writing the
            // SV texts.
            TakeProgramFlag(s, 0);
            break;
        case 6:
            TakeLampByte(s, w.LowByte(kvl::StatusLamps), o);
            ApplyRereadRule(s, w.LowByte(kvl::SecondStatus), c, o);
            s.Output1Level = w.At(kvl::Output1Level) * 10;
            o.ShowCounterValues = c.Selected;
            break;
        default:
            break;
    }
}

void DecodeShared(StationStatus& s, int step, const ReplyWords& w, const DecodeContext& c,
                  DecodeOutcome& o) {
    const bool kvn = s.Model == link::kModelKvn;
    const bool kv7 = s.Model == link::kModelKv7;
    // Rests on the protection code of an earlier step; a code taken in step 7 counts from the next
    // call on. Where a branch below stops for a reduced KVN, the skipped fields keep the values
    // they had.
    const bool reduced = s.KvnReduced();
    switch (step) {
        case 2:
            if (reduced) break;
            if (kvn) {
                const std::uint16_t f1 = w.At(kvn::Output1Function);
                const std::uint16_t f2 = w.At(kvn::Output2Function);
                s.Output1Function = f1;
                s.Output2Function = f2;
                // Output 2 supplies bit 1 of the mode: function 1 (cooling) adds 2, while 0
                // (heating) and 2 (alarm) add nothing. When output 1 is an alarm, its part is 0.
                const std::uint16_t heatCool = f1 < 2 ? w.At(shared::ControlPeriod2) : 0;
                s.OutputMode = static_cast<std::uint16_t>(heatCool | (f2 < 2 ? 2 * f2 : 0));
                break;
            }
            s.OutputMode = w.At(shared::OutputMode);
            // The masked bit is stored unshifted and compared with 1 below, so the write
            // permission has to be bit 0 of the word.
            s.OptionWord = w.At(shared::FunctionBits) & shared::FunctionBitCommWrite;
            // Here the flag becomes 0 or 1, but step 4 stores the register word itself, so test it
            // for nonzero and not for 1.
            TakeProgramFlag(
                s, (w.At(shared::FunctionBits) & shared::FunctionBitProgramRunning) ? 1 : 0);
            if (kv7) o.LevelAndHideEnabled = true;
            if (c.Selected) o.RampSoakEnabled = s.OptionWord == 1;
            break;
        case 3:
        case 5:
            s.PvRaw = w.At(shared::Pv);
            s.SvRaw = w.At(shared::Sv);
            // These families put the error word in the PV itself.
            s.PvError = link::IsPvErrorWord(w.At(shared::Pv)) ? w.At(shared::Pv) : 0;
            o.ShowProcessValues = true;
            if (reduced) break;
            s.Output1Level = w.At(shared::Output1Level);
            s.Output2Level = w.At(shared::Output2Level);
            o.ShowOutputs = true;
            break;
        case 4:
            TakeLampByte(s, w.LowByte(shared::StatusLamps), o);
            if (reduced) {
                TakeProgramFlag(s, 0);
                break;
            }
            ApplyRereadRule(s, w.LowByte(shared::SecondStatus), c, o);
            s.FirmwareVersion = w.At(shared::FirmwareVersion);
            TakeProgramFlag(s, w.At(shared::ProgramRunning));
            s.ProgramDisplayValue = w.At(shared::ProgramDisplayValue);
            s.ColdJunctionTemperature = link::ToSigned16(w.At(shared::ColdJunctionTemperature));
            s.InputVoltage = link::ToSigned16(w.At(shared::InputVoltage));
            break;
        case 6:
            TakeLampByte(s, w.LowByte(shared::StatusLamps), o);
            if (reduced) {
                // No value means unknown. Reading the register regardless could give 0, which
                // would pass for a stopped station.
                s.RunStop.reset();
                break;
            }
            s.RunStop = w.At(shared::RunStop);
            ApplyRereadRule(s, w.LowByte(shared::SecondStatus), c, o);
            CheckChange(s.LastChangeWord1, w.At(shared::AutoTuning), c, o);
            CheckChange(s.LastChangeWord2, w.At(shared::RunStop), c, o);
            o.ShowCounterValues = c.Selected;
            break;
        case 7:
            if (kvn) {
                TakeProtectionWord(s, w.At(shared::ProtectionWord), o);
            } else if (kv7) {
                // The six registers are consecutive, a high and a low for each alarm in turn;
                // ShowPeaks relies on that order.
                for (std::size_t i = 0; i < s.Peaks.size(); ++i)
                    s.Peaks[i] = w.At(static_cast<std::uint16_t>(kv7::Alarm1PeakHigh + i));
                s.ColdJunctionVoltage = link::ToSigned16(w.At(kv7::ColdJunctionVoltage));
                o.ShowPeaks = true;
            }
            break;
        case 8:
            // The flag must come from an earlier step 2 or 4. Without a program the block is
            // ignored, so old words are not marked as read.
            if (reduced || !s.ProgramFlag) break;
            for (std::size_t i = 0; i < s.ProgramStatus.size(); ++i)
                s.ProgramStatus[i] =
                    w.At(static_cast<std::uint16_t>(shared::ProgramStatus.Start + i));
            s.ProgramStatusRead = true;
            o.ShowProgramStatus = true;
            break;
        case 9:
            if (!kv7) break;
            s.Ct1Current = w.At(kv7::Ct1Current);
            s.Ct2Current = w.At(kv7::Ct2Current);
            s.EventBits = w.LowByte(kv7::EventInputs);
            o.ShowCtAndEvents = true;
            break;
        case 10:
            if (!kv7) break;
            s.RemoteInputValue = w.At(kv7::RemoteInputValue);
            o.ShowRemoteInput = true;
            break;
        default:
            break;
    }
}

}  // namespace

std::uint16_t ReplyWords::At(std::uint16_t reg) const {
    // With a start of 0x4700 and three words, 0x4702 gives the third word and 0x4703 gives 0. A
    // caller cannot tell a missing word from a real 0.
    if (reg < m_start) return 0;
    const std::size_t i = static_cast<std::size_t>(reg - m_start);
    return i < m_words.size() ? m_words[i] : 0;
}

std::uint8_t KvlLampsToCommonOrder(std::uint8_t b) {
    auto bit = [b](int n) { return (b >> n) & 1; };
    std::uint8_t out = b & 0xE1;  // bits 0, 5, 6, 7 keep their places
    // Bit 5 is copied to bit 4 and also keeps its place, and the incoming bit 1 is dropped. So
    // 0x20 becomes 0x30, 0x10 becomes 0x02 and 0x04 becomes 0x08.
    out = static_cast<std::uint8_t>(out | (bit(4) << 1) | (bit(3) << 2) | (bit(2) << 3) |
                                    (bit(5) << 4));
    return out;
}

bool KvlInputHasDecimal(std::uint16_t inputType) {
    switch (inputType) {
        case 1:
        case 3:
        case 5:
        case 11:
        case 12:
        case 14:
        case 15:
            return true;
        default:
            return false;
    }
}

DecodeOutcome DecodeModelWord(StationStatus& status, std::uint8_t function,
                              std::span<const std::uint16_t> words, const DecodeContext& context) {
    DecodeOutcome o;
    status.Model = link::IdentifyModel(function, words);
    o.ShowModelPanel = context.Selected;
    return o;
}

DecodeOutcome DecodeCapabilityWords(StationStatus& s, const ReplyWords& w, const DecodeContext& c) {
    DecodeOutcome o;
    if (s.Model == link::kModelKvl) {
        // Gives the KVL a first output mode of 0 or 1; step 4 replaces it with the mode register.
        s.OutputMode = (w.At(kvl::OptionWord) & kvl::OptionBitOutputMode) ? 1 : 0;
        s.DecimalPoint = KvlInputHasDecimal(w.At(kvl::InputType)) ? 1 : kWholeFromTenths;
    } else if (s.Model == link::kModelKvn) {
        TakeProtectionWord(s, w.At(shared::ProtectionWord), o);
        s.DecimalPoint = 1;
        if (c.Selected) {
            // No protection or level 1 still lets the PC read the settings and programs.
            const bool open = (s.ProtectionCode & 0x0C) != 0;
            o.UploadEnabled = open;
            o.RampSoakEnabled = open;
        }
        // Leaves early so that the general menu rule below does not overwrite what the protection
        // code has just decided.
        return o;
    } else {
        const std::uint16_t dp = w.At(shared::DecimalPoint);
        s.DecimalPoint = dp;
        // No decimals with input unit 0 or 1 means the raw value still counts tenths, so it is
        // marked to be shown whole.
        if (dp == 0 && w.At(shared::InputUnit) < 2) s.DecimalPoint = kWholeFromTenths;
    }
    // For other slots the optionals stay empty, which requests no change of the menu items.
    // Ramp/soak starts disabled; step 2 of the shared path enables it when writing is permitted.
    if (c.Selected) {
        o.UploadEnabled = true;
        o.RampSoakEnabled = false;
    }
    return o;
}

DecodeOutcome DecodeStatusWords(StationStatus& status, int step, const ReplyWords& words,
                                const DecodeContext& context) {
    DecodeOutcome o;
    // A step outside the range, or one without a case in the chosen path, returns an outcome with
    // nothing set. A station that is not identified takes the shared path.
    if (step < kFirstStatusStep || step > kEndOfStatusStep) return o;
    if (status.Model == link::kModelKvl)
        DecodeKvl(status, step, words, context, o);
    else
        DecodeShared(status, step, words, context, o);
    return o;
}

}  // namespace korvex::monitor
