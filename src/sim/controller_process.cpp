// The live side of a simulated controller: the process value following the set value through
// the outputs, the computed registers (PV, outputs, lamps, status words, CT currents, peaks),
// auto-tuning and the ramp/soak program that runs.
//
// Time: Advance steps the process in 100 ms, at most a day per call; program and tuning clocks
// count whole milliseconds.

#include <algorithm>
#include <cmath>
#include <tuple>

#include "sim/controller_impl.h"

namespace korvex::sim {

// Moves the process and the ramp/soak program through time and computes registers from their
// state. Advance cuts time into fixed steps; each Step starts or drops the program, moves its
// clock, counts down auto-tuning, refreshes the ambient and then runs the process on freshly built
// Settings, so the process follows the set value of that same step. The program lives in m_run,
// from which ProgramSv interpolates; ControlSv chooses between it and the stored set value.
// LiveValue reads this state and gives nullopt for a register without a live value.
std::optional<std::uint16_t> Controller::Impl::LiveValue(std::uint16_t reg) const {
    const std::uint16_t fw = m_owner.m_firmwareVersion;
    if (m_family == Family::KVL) {
        switch (reg) {
            case kvl::Pv:
                return PvWord();
            case kvl::FirmwareVersion:
                return fw;
            case kvl::StatusLamps:
                return LampByte();
            case kvl::SecondStatus:
                return SecondStatusByte();
            // The KVL shows whole percent, so an output of 1000 permille reads as 100.
            case kvl::Output1Level:
                return static_cast<std::uint16_t>(Output1() / 10);
            case kvl::ColdJunctionTemperature:
                return Word(static_cast<int>(kColdJunction * 10));
            // A thermocouple gives no voltage when both junctions are equally warm: a shown PV
            // equal to kColdJunction yields 0, a lower one a negative value.
            case kvl::InputVoltage:
                return Word(static_cast<int>(
                    std::lround((ShownPv() - kColdJunction) * kMicrovoltsPerDegree)));
            case kvl::PvError:
                return m_pvError.value_or(0);
            default:
                return std::nullopt;
        }
    }
    switch (reg) {
        case shared::Pv:
            return PvWord();
        case shared::Sv:
            // While a program runs or holds its last set point the register shows that moving
            // value; in idle there is no live value to give.
            if (m_run.Phase == ProgramRun::State::Idle) return std::nullopt;
            return ToRaw(ProgramSv());
        case shared::Output1Level:
            return Output1();
        case shared::Output2Level:
            return Output2();
        case shared::StatusLamps:
            return LampByte();
        case shared::SecondStatus:
            return SecondStatusByte();
        case shared::FirmwareVersion:
            return fw;
        case shared::ProgramRunning:
            // A held program still reads 1, since holding leaves the phase at Running.
            return m_run.Phase == ProgramRun::State::Running ? 1 : 0;
        case shared::ProgramDisplayValue:
            return ToRaw(ControlSv());
        case shared::ProgramDisplayValue + 1:
            return 0;
        case shared::ColdJunctionTemperature:
            return Word(static_cast<int>(kColdJunction * 10));
        case shared::InputVoltage:
            return Word(
                static_cast<int>(std::lround((ShownPv() - kColdJunction) * kMicrovoltsPerDegree)));
        default:
            break;
    }
    // The first register of the block is left out; only offsets 1 to 4 are computed here.
    if (reg > shared::ProgramStatus.Start && reg <= shared::ProgramStatus.Start + 4) {
        switch (reg - shared::ProgramStatus.Start) {
            case shared::ProgramStatusSeconds:
                return static_cast<std::uint16_t>(RemainingSeconds() % 3600);
            case shared::ProgramStatusMinutes:
                // Capped so that a very long step does not wrap round in 16 bits.
                return static_cast<std::uint16_t>(std::min(RemainingSeconds() / 60, 0xFFFF));
            case shared::ProgramStatusStep:
                return static_cast<std::uint16_t>(m_run.Step);
            case shared::ProgramStatusPattern:
                return static_cast<std::uint16_t>(m_run.Pattern);
            default:
                return std::nullopt;
        }
    }
    if (m_family == Family::KVM || m_family == Family::KV7) {
        if (reg == shared::FunctionBits) {
            // The two live flags are masked out of the stored word and set again from the present
            // state, so a stale stored copy never shows.
            std::uint16_t bits =
                Stored(reg) & ~(shared::FunctionBitCommWrite | shared::FunctionBitProgramRunning);
            if (PermissionOn()) bits |= shared::FunctionBitCommWrite;
            if (m_run.Phase == ProgramRun::State::Running)
                bits |= shared::FunctionBitProgramRunning;
            return bits;
        }
    }
    if (m_family == Family::KVM && reg == shared::ProtectionWord) return ProtectionWord();
    if (m_family == Family::KVN) {
        if (reg == shared::ProtectionWord) return ProtectionWord();
        // Same layout as DecodeLinkWord takes, with the station in the high byte.
        if (reg == kvn::LinkConfig)
            return static_cast<std::uint16_t>((m_owner.m_station << 8) |
                                              FormatByte(m_owner.m_format));
    }
    if (m_family == Family::KV7) {
        switch (reg) {
            case kv7::Output1Level:
                return Output1();
            case kv7::Output2Level:
                return Output2();
            // A 10 A heater on each output: tenths of an ampere follow the output level.
            case kv7::Ct1Current:
                return static_cast<std::uint16_t>(Output1() / 10);
            case kv7::Ct2Current:
                return static_cast<std::uint16_t>(Output2() / 10);
            default:
                break;
        }
        // High and low peaks alternate from Alarm1PeakHigh, so an even offset is a high one. The
        // alarms share one pair of peaks, given in tenths whatever the decimal point.
        if (reg >= kv7::Alarm1PeakHigh && reg <= kv7::Alarm3PeakLow) {
            const bool high = (reg - kv7::Alarm1PeakHigh) % 2 == 0;
            return Word(static_cast<int>(std::lround((high ? m_peakHigh : m_peakLow) * 10)));
        }
    }
    return std::nullopt;
}

// The number of register counts per engineering unit. A KVL and a KVN always work in tenths;
// KVM and KV7 follow their decimal point, except that a temperature input with no decimal is
// still kept in tenths (and shown rounded).
double Controller::Impl::Scale() const {
    return CountsPerUnit(m_family, Stored(shared::DecimalPoint), Stored(shared::InputUnit));
}

// Clamped while still a double, because converting an out-of-range double to int is undefined. At
// 10 counts per unit 23.46 becomes 234.6 and then 235.
std::uint16_t Controller::Impl::ToRaw(double value) const {
    const double raw = std::round(value * Scale());
    return Word(static_cast<int>(std::clamp(raw, static_cast<double>(kLowestPvWord), 32767.0)));
}

// The PV as the controller shows it: the process value with noise and offset added. Alarms, peaks
// and the start of a program work from this sum.
double Controller::Impl::ShownPv() const { return m_process.Value() + m_noise + PvOffset(); }

// Works back from the shown value: with an offset of 2, showing 100 puts the process at 98. The
// noise is cleared so that the PV reads exactly as asked until the next Advance, and the peaks are
// widened at once.
void Controller::Impl::SetShownPv(double value) {
    m_noise = 0;
    m_process.SetValue(value - PvOffset());
    m_peakHigh = std::max(m_peakHigh, ShownPv());
    m_peakLow = std::min(m_peakLow, ShownPv());
}

// A PV error replaces only the word; ShownPv keeps following the process underneath.
std::uint16_t Controller::Impl::PvWord() const {
    if (m_pvError) return *m_pvError;
    return ToRaw(ShownPv());
}

// Pinned levels win over what the process computes, and Settings feeds the same levels back into
// the process so that the two agree.
std::uint16_t Controller::Impl::Output1() const {
    if (m_pinned) return m_pinned->first;
    return static_cast<std::uint16_t>(m_process.Output1());
}

std::uint16_t Controller::Impl::Output2() const {
    if (m_pinned) return m_pinned->second;
    return static_cast<std::uint16_t>(m_process.Output2());
}

double Controller::Impl::ControlSv() const {
    // Finished counts as a program too, which is how the last set point stays in force after the
    // end.
    if (m_run.Phase != ProgramRun::State::Idle) return ProgramSv();
    return StoredSigned(shared::Sv) / Scale();
}

// Gathers the registers of all families into one set of units: set value and hysteresis in
// engineering units, output levels and limits in permille. Step builds it anew each time, so a
// register write takes effect at the next step.
ControlSettings Controller::Impl::Settings() const {
    ControlSettings s;
    const int mode = Stored(link::ControlModeRegister(m_model));
    // Any other mode runs as PID, including 3, which selects a program on the families without an
    // SvMode register.
    s.Mode = mode == 1 ? ControlMode::OnOff : mode == 2 ? ControlMode::Manual : ControlMode::Pid;
    const int runStop = RunStop();
    // Run state 3 holds the program clock but keeps control going; the boot loader stops control
    // whatever the register says.
    s.Running = (runStop == 1 || runStop == 3) && !m_inBootLoader;
    s.SetValue = ControlSv();
    s.InputFault = m_pvError.has_value();
    const bool isKvl = m_family == Family::KVL;
    s.ProportionalBand =
        StoredSigned(isKvl ? kvl::ProportionalBand : shared::ProportionalBand) / 10.0;
    s.IntegralSeconds = Stored(isKvl ? kvl::IntegralTime : shared::IntegralTime);
    // The KVL stores whole percent where the others store permille, so its value is multiplied by
    // 10.
    s.OffsetPermille = isKvl ? StoredSigned(kvl::PdOffset) * 10.0 : StoredSigned(shared::PdOffset);
    s.Hysteresis = StoredSigned(isKvl ? kvl::Hysteresis1 : shared::Hysteresis1) / Scale();

    using R = OutputRole;
    const int outputMode = Stored(link::OutputModeRegister(m_model));
    switch (m_family) {
        case Family::KVL:
            s.Output1 = (outputMode & 1) ? R::Cool : R::Heat;
            s.Output2 = R::None;
            // Limits in percent become permille: 100 gives 1000.
            s.Output1Lower = StoredSigned(kvl::OutputLowerLimit) * 10;
            s.Output1Upper = StoredSigned(kvl::OutputUpperLimit) * 10;
            s.Manual1 = Stored(kvl::ManualOutput1);
            break;
        case Family::KVM: {
            static constexpr std::array<std::pair<R, R>, 4> kRoles = {
                {{R::Heat, R::None}, {R::Cool, R::None}, {R::Heat, R::Cool}, {R::Cool, R::Heat}}};
            // The clamp keeps an out-of-range mode inside the table.
            std::tie(s.Output1, s.Output2) =
                kRoles[static_cast<std::size_t>(std::clamp(outputMode, 0, 3))];
            break;
        }
        case Family::KVN: {
            // The two outputs have separate function registers with different fallbacks: an
            // unknown word makes output 1 heat but leaves output 2 without a role.
            const int f1 = outputMode;
            const int f2 = Stored(kvn::Output2Function);
            s.Output1 = f1 == 1 ? R::Cool : f1 == 2 ? R::None : R::Heat;
            s.Output2 = f2 == 0 ? R::Heat : f2 == 1 ? R::Cool : R::None;
            break;
        }
        case Family::KV7: {
            static constexpr std::array<std::pair<R, R>, 8> kRoles = {{{R::Heat, R::Heat},
                                                                       {R::Cool, R::Heat},
                                                                       {R::Heat, R::Cool},
                                                                       {R::Cool, R::Cool},
                                                                       {R::Heat, R::None},
                                                                       {R::Cool, R::None},
                                                                       {R::Heat, R::None},
                                                                       {R::Cool, R::None}}};
            // Modes 4 to 7 give output 2 no part in control; above 7 the last entry applies.
            std::tie(s.Output1, s.Output2) =
                kRoles[static_cast<std::size_t>(std::clamp(outputMode, 0, 7))];
            s.Output1Upper = StoredSigned(kv7::Control1OutputUpper);
            s.Output1Lower = StoredSigned(kv7::Control1OutputLower);
            s.Output2Upper = StoredSigned(kv7::Control2OutputUpper);
            s.Output2Lower = StoredSigned(kv7::Control2OutputLower);
            s.Manual1 = Stored(kv7::Output1Level);
            s.Manual2 = Stored(kv7::Output2Level);
            break;
        }
    }
    if (m_family == Family::KVM || m_family == Family::KVN) {
        // One pair of limits in percent serves both outputs here, turned into permille as for the
        // KVL.
        s.Output1Upper = s.Output2Upper = StoredSigned(shared::OutputUpperLimit) * 10;
        s.Output1Lower = s.Output2Lower = StoredSigned(shared::OutputLowerLimit) * 10;
        s.Manual1 = Stored(shared::Output1Level);
        s.Manual2 = Stored(shared::Output2Level);
    }
    // Must come last: pinned outputs override the mode, the manual levels and even a stopped
    // controller.
    if (m_pinned) {
        s.Mode = ControlMode::Manual;
        s.Running = true;
        s.Manual1 = m_pinned->first;
        s.Manual2 = m_pinned->second;
    }
    return s;
}

// Where the process rests with the outputs off and how far a full output moves it, in the
// unit the controller shows: room temperature in °C or °F, the bottom of the range for a
// linear input.
void Controller::Impl::UpdateAmbient() {
    const int unit = Stored(link::InputUnitRegister(m_model));
    if (unit == 0) {
        // The span is a difference, so it takes the factor 9/5 without the 32: 500 °C become 900
        // °F.
        m_process.SetAmbient(kColdJunction * 9 / 5 + 32, 900);
    } else if (unit == 1) {
        m_process.SetAmbient(kColdJunction, 500);
    } else {
        const bool isKvl = m_family == Family::KVL;
        const double upper = StoredSigned(isKvl ? kvl::RangeUpper : shared::RangeUpper) / Scale();
        const double lower = StoredSigned(isKvl ? kvl::RangeLower : shared::RangeLower) / Scale();
        // A full output can move the process a quarter beyond the range: for 0 to 100 it is 125,
        // so the top can be reached with output to spare. The floor of 1.0 keeps the span positive
        // when the limits are equal or reversed.
        m_process.SetAmbient(lower, std::max(1.25 * (upper - lower), 1.0));
    }
}

// Finds the alarm's registers for the family, brings them to engineering units and leaves the
// decision to AlarmActive. The alarm number must be 1 to 3, as it indexes the tables less one.
bool Controller::Impl::AlarmOn(int alarm) const {
    std::uint16_t modeReg = 0, upperReg = 0, lowerReg = 0;
    if (m_family == Family::KVL) {
        if (alarm > 2) return false;
        modeReg = alarm == 1 ? kvl::Alarm1Mode : kvl::Alarm2Mode;
        upperReg = alarm == 1 ? kvl::Alarm1Upper : kvl::Alarm2Upper;
        lowerReg = alarm == 1 ? kvl::Alarm1Lower : kvl::Alarm2Lower;
    } else {
        // A KVN has no alarm 3: its mode register is the automatic synchronisation flag.
        if (m_family == Family::KVN && alarm == 3) return false;
        static constexpr std::array<std::uint16_t, 3> kModes = {
            shared::Alarm1Mode, shared::Alarm2Mode, shared::Alarm3Mode};
        static constexpr std::array<std::uint16_t, 3> kUpper = {
            shared::Alarm1Upper, shared::Alarm2Upper, shared::Alarm3Upper};
        static constexpr std::array<std::uint16_t, 3> kLower = {
            shared::Alarm1Lower, shared::Alarm2Lower, shared::Alarm3Lower};
        const auto i = static_cast<std::size_t>(alarm - 1);
        modeReg = kModes[i];
        upperReg = kUpper[i];
        lowerReg = kLower[i];
    }
    const AlarmKind kind = AlarmKindOf(m_family == Family::KV7, Stored(modeReg));
    AlarmInputs in;
    in.Pv = ShownPv();
    in.Sv = ControlSv();
    in.Upper = StoredSigned(upperReg) / Scale();
    in.Lower = StoredSigned(lowerReg) / Scale();
    in.InputFault = m_pvError.has_value();
    in.Phase = Phase();
    bool on = AlarmActive(kind, in);
    if (m_family == Family::KV7 && kind != AlarmKind::None) {
        // The options registers of the three alarms follow each other. The inverse bit is looked
        // at only for an alarm that has a kind, or an unused one would be on all the time.
        const std::uint16_t options =
            Stored(static_cast<std::uint16_t>(kv7::Alarm1Options + alarm - 1));
        if (options & kv7::AlarmOptionInverse) on = !on;
    }
    return on;
}

// A linear input lights neither unit lamp. In °C with output 1 on and nothing else, a KVL gives
// 0x08 | 0x40 = 0x48 and the other families 0x04 | 0x40 = 0x44.
std::uint16_t Controller::Impl::LampByte() const {
    const int unit = Stored(link::InputUnitRegister(m_model));
    const bool celsius = unit == 1;
    const bool fahrenheit = unit == 0;
    const bool tuning = Stored(link::AutoTuningRegister(m_model)) != 0;
    const bool out1 = Output1() > 0;
    const bool out2 = Output2() > 0;
    auto bit = [](bool on, int n) { return on ? 1 << n : 0; };
    if (m_family == Family::KVL) {
        // The KVL's own order: °F, °C, alarm 2, alarm 1, output 1, auto-tuning from bit 2 up.
        return static_cast<std::uint16_t>(bit(fahrenheit, 2) | bit(celsius, 3) |
                                          bit(AlarmOn(2), 4) | bit(AlarmOn(1), 5) | bit(out1, 6) |
                                          bit(tuning, 7));
    }
    return static_cast<std::uint16_t>(bit(AlarmOn(3), 0) | bit(AlarmOn(2), 1) | bit(celsius, 2) |
                                      bit(fahrenheit, 3) | bit(AlarmOn(1), 4) | bit(out2, 5) |
                                      bit(out1, 6) | bit(tuning, 7));
}

// The bit that tells the monitor its parameters need no re-read (KVL and KVM bit 0, KV7 bit 7)
// is cleared while auto-tuning rewrites the PID values.
std::uint16_t Controller::Impl::SecondStatusByte() const {
    // Bits 0 and 7 are set together, so one word suits every family.
    return Stored(link::AutoTuningRegister(m_model)) != 0 ? 0x0000 : 0x0081;
}

void Controller::Impl::Step(std::int64_t ms) {
    // Comes before the clock moves, so a program that is no longer wanted gets no more time and a
    // new one starts from the PV before this step.
    UpdateProgramState();
    AdvanceProgram(ms);
    if (m_autoTuneLeftMs > 0) {
        m_autoTuneLeftMs -= ms;
        if (m_autoTuneLeftMs <= 0) {
            m_autoTuneLeftMs = 0;
            // Clearing the register is what ends tuning for the master: the lamp goes out and
            // SecondStatusByte returns to 0x0081.
            Store(link::AutoTuningRegister(m_model), 0);
        }
    }
    UpdateAmbient();
    m_process.Step(Settings(), static_cast<double>(ms) / 1000.0);
}

// Time short of a full step is carried over: with 100 ms steps, a call of 250 makes two steps and
// keeps 50 for the next call. A zero or negative time does nothing and draws no noise.
void Controller::Impl::Advance(std::int64_t ms) {
    if (ms <= 0) return;
    // The cap is applied before the sum, which bounds the loop and keeps a huge argument from
    // overflowing the carry.
    m_carryMs += std::min(ms, kMaxAdvanceMs);
    while (m_carryMs >= kStepMs) {
        Step(kStepMs);
        m_carryMs -= kStepMs;
    }
    // Measurement noise, drawn from the seeded generator only, so a seed replays exactly.
    const auto draw = static_cast<int>(m_rng() % 2001) - 1000;
    // The draw runs from -1000 to 1000, so the noise stays within the amplitude: 0.5 with a draw
    // of -400 gives -0.2. There is one draw per call, not per step, even at amplitude 0, so a
    // replay needs the same sequence of calls.
    m_noise = m_noiseAmplitude * draw / 1000.0;
    m_peakHigh = std::max(m_peakHigh, ShownPv());
    m_peakLow = std::min(m_peakLow, ShownPv());
}

// --- the running program

bool Controller::Impl::ProgramSelected() const {
    if (!HasPrograms()) return false;
    // The KV7 selects a program by its set value mode, the others by control mode 3.
    if (m_family == Family::KV7) return Stored(kv7::SvMode) == 2;
    return Stored(shared::ControlMode) == 3;
}

// Brings m_run in line with the registers and can be called at any time: a running program is left
// alone, and a finished one does not start again until it has been stopped or deselected.
void Controller::Impl::UpdateProgramState() {
    if (!HasPrograms()) return;
    const int runStop = RunStop();
    const bool wanted = ProgramSelected() && (runStop == 1 || runStop == 3) && !m_inBootLoader;
    if (!wanted) {
        // Forgets pattern, step and cycle, so the next run starts from the beginning and not where
        // this one stopped.
        m_run = {};
        return;
    }
    if (m_run.Phase == ProgramRun::State::Idle) StartProgram();
}

void Controller::Impl::StartProgram() {
    m_run = {};
    m_run.Phase = ProgramRun::State::Running;
    std::uint16_t start = 0;
    // Passing false makes this a look, not a master's read, so no port moves on. If the register
    // gives no value, the first program runs.
    if (ReadRegister(shared::StartProgram, start, false) != AccessResult::Ok) start = 0;
    m_run.Pattern = std::clamp<int>(start, 0, m_programs.ProgramCount() - 1);
    // Only the KV7 has a start step; it is clamped, as is the pattern, so that both stay valid
    // indexes.
    if (m_family == Family::KV7)
        m_run.Step = std::clamp(m_programs.StartStep(), 0, m_programs.StepsPerProgram() - 1);
    if (!SetUpStep(ShownPv())) FinishProgram(-1);
}

// The step ramps from where the last one ended (the PV for the first) to its set point over
// its time: equal set points make a soak.
bool Controller::Impl::SetUpStep(double from) {
    const Program& program = m_programs.ProgramAt(m_run.Pattern);
    // Nothing in m_run has changed yet when this fails; the callers then finish the program.
    if (m_run.Step < 0 || m_run.Step >= static_cast<int>(program.Steps.size())) return false;
    const ProgramStep& step = program.Steps[static_cast<std::size_t>(m_run.Step)];
    // With the bit set a KV7 step time of 30 lasts 30 s, otherwise 30 minutes. It is read when the
    // step is set up, so a later change applies from the next step on.
    const bool perSecond = m_family == Family::KV7 &&
                           (Stored(shared::FunctionBits) & kv7::FunctionBitProgramTimeSeconds);
    m_run.From = from;
    // Step set points are in tenths whatever the decimal point, so Scale does not apply.
    m_run.To = step.SetPoint / 10.0;
    m_run.DurationMs = static_cast<std::int64_t>(step.Minutes) * (perSecond ? 1000 : 60'000);
    m_run.ElapsedMs = 0;
    return true;
}

void Controller::Impl::NextStep() {
    // Taken before SetUpStep overwrites it. The next ramp begins at the set point just reached,
    // not at the PV, so the set value has no jump between steps.
    const double from = m_run.To;
    const Program& program = m_programs.ProgramAt(m_run.Pattern);
    ++m_run.Step;
    // LastStep is itself run: 3 means steps 0 to 3. The second test covers a LastStep beyond the
    // steps that exist.
    if (m_run.Step > program.LastStep || m_run.Step >= static_cast<int>(program.Steps.size())) {
        ++m_run.Cycle;
        // Cycles counts passes in all: 3 runs the program three times, while 0 and 1 both run it
        // once.
        if (m_run.Cycle < std::max(program.Cycles, 1)) {
            m_run.Step = 0;
        } else {
            // A Next that names no program ends the run. It is passed on because FinishProgram
            // tells a plain end from "end and stop" by its value.
            if (program.Next < 0 || program.Next >= m_programs.ProgramCount()) {
                FinishProgram(program.Next);
                return;
            }
            m_run.Pattern = program.Next;
            m_run.Step = 0;
            m_run.Cycle = 0;
        }
    }
    if (!SetUpStep(from)) FinishProgram(-1);
}

// At the end the last set point is held; a KV7 told "end and stop" also stops control.
void Controller::Impl::FinishProgram(int next) {
    m_run.Phase = ProgramRun::State::Finished;
    // ProgramSv must be read before the times are zeroed, since it interpolates with them. With a
    // duration of 0 it then returns To from here on.
    m_run.From = m_run.To = ProgramSv();
    m_run.ElapsedMs = m_run.DurationMs = 0;
    if (m_family == Family::KV7 && next == kv7::EndOfProgramsAndStop) {
        Store(shared::RunStop, 0);
        // Back to idle, so ControlSv returns to the stored set value.
        m_run = {};
    }
}

// The clock stands still while held. Otherwise one call may pass through several steps if they are
// shorter than the time given.
void Controller::Impl::AdvanceProgram(std::int64_t ms) {
    if (m_run.Phase != ProgramRun::State::Running || RunStop() == 3) return;
    m_run.ElapsedMs += ms;
    for (int changes = 0;
         m_run.Phase == ProgramRun::State::Running && m_run.ElapsedMs >= m_run.DurationMs;) {
        // Time beyond the end of a step goes to the next one: 60,050 ms into a step of 60,000
        // starts the next at 50. Otherwise a long program would fall behind step by step.
        const std::int64_t over = m_run.ElapsedMs - m_run.DurationMs;
        // Steps of zero length whose programs lead back to each other would keep this loop going
        // for ever, so the number of changes per call is limited.
        if (++changes > kMaxStepChanges) {
            FinishProgram(-1);
            return;
        }
        NextStep();
        // FinishProgram has zeroed the clock, and the leftover time must not be put back.
        if (m_run.Phase == ProgramRun::State::Running) m_run.ElapsedMs = over;
    }
}

double Controller::Impl::ProgramSv() const {
    // A step without length jumps straight to its set point; this also avoids a division by zero.
    if (m_run.DurationMs <= 0) return m_run.To;
    const double f = std::clamp(
        static_cast<double>(m_run.ElapsedMs) / static_cast<double>(m_run.DurationMs), 0.0, 1.0);
    // From 20 to 100 over 60,000 ms, 15,000 ms in: 20 + 80 * 0.25 = 40.
    return m_run.From + (m_run.To - m_run.From) * f;
}

int Controller::Impl::RemainingSeconds() const {
    if (m_run.Phase != ProgramRun::State::Running) return 0;
    const std::int64_t left = std::max<std::int64_t>(m_run.DurationMs - m_run.ElapsedMs, 0);
    // Rounded up, so the last millisecond still reads as 1 s and 0 means the step is over.
    return static_cast<int>(std::min<std::int64_t>((left + 999) / 1000, 0x7FFFFFFF));
}

ProgramPhase Controller::Impl::Phase() const {
    switch (m_run.Phase) {
        case ProgramRun::State::Finished:
            return ProgramPhase::Finished;
        case ProgramRun::State::Running:
            // Tested before the direction, so a held ramp reports Held and not RampUp or RampDown.
            if (RunStop() == 3) return ProgramPhase::Held;
            if (m_run.To > m_run.From) return ProgramPhase::RampUp;
            if (m_run.To < m_run.From) return ProgramPhase::RampDown;
            return ProgramPhase::Soak;
        case ProgramRun::State::Idle:
            break;
    }
    // Stopped needs both a selected program and run state 2; all else without a run is Idle.
    return ProgramSelected() && RunStop() == 2 ? ProgramPhase::Stopped : ProgramPhase::Idle;
}

// On a KVM or KV7, 2 decimals give 100 counts per unit. No decimals give 10 for a temperature
// input and 1 for a linear one. More than 3 decimals count as 3.
double Controller::CountsPerUnit(Family family, std::uint16_t decimalPoint,
                                 std::uint16_t inputUnit) {
    if (family == Family::KVL || family == Family::KVN) return 10;
    const int dp = std::clamp<int>(decimalPoint, 0, 3);
    if (dp == 0 && inputUnit < 2) return 10;
    return std::pow(10.0, dp);
}

void Controller::SetNoise(double amplitude) {
    // An infinity or NaN would spread into the PV and the peaks, so it counts as no noise, as does
    // a negative amplitude.
    m_impl->m_noiseAmplitude = std::isfinite(amplitude) ? std::max(amplitude, 0.0) : 0.0;
    // Clears the last draw at once; any other amplitude shows only after the next Advance.
    if (m_impl->m_noiseAmplitude == 0) m_impl->m_noise = 0;
}

// Gives the amplitude that was set, not the noise now in the PV.
double Controller::Noise() const { return m_impl->m_noiseAmplitude; }

}  // namespace korvex::sim
