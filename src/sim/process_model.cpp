/*
 * Moves a simulated process forward in time and decides its alarms. Step picks the two output
 * levels from the run state and control mode: the automatic modes go through Demand, which gives
 * one signed permille figure, and Share, which splits it between the outputs by role. The levels
 * then set a target that the process value approaches as a first-order lag. The integral and the
 * on/off state carry over from step to step, so results depend on the sequence of steps. The alarm
 * functions keep no state and work only from their arguments.
 */
#include "sim/process_model.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace korvex::sim {

namespace {

constexpr int kFullOutput = 1000;

// Both limits are brought into 0..1000 and a crossed pair collapses onto the upper one, because
// std::clamp is undefined when lower exceeds upper. With lower 700 and upper 400, every value
// comes out as 400.
int ClampOutput(int value, int lower, int upper) {
    lower = std::clamp(lower, 0, kFullOutput);
    upper = std::clamp(upper, 0, kFullOutput);
    if (lower > upper) lower = upper;
    return std::clamp(value, lower, upper);
}

// The share of the demand (heat positive, cool negative) an output of this role takes.
int Share(OutputRole role, int demand) {
    switch (role) {
        case OutputRole::Heat:
            return std::max(demand, 0);
        case OutputRole::Cool:
            // A demand of -300 gives 300 here and 0 for a heating output, so levels are never
            // negative and the role alone carries the direction.
            return std::max(-demand, 0);
        case OutputRole::None:
            return 0;
    }
    return 0;
}

}  // namespace

// The process starts settled at ambient. The time constant is raised to at least 1 s because Step
// divides by it.
ProcessModel::ProcessModel(double ambient, double gain, double timeConstantSeconds)
    : m_ambient(ambient),
      m_gain(gain),
      m_timeConstant(std::max(timeConstantSeconds, 1.0)),
      m_value(ambient) {}

void ProcessModel::SetValue(double value) {
    // Each step builds on the previous value, so a NaN accepted here would never leave the
    // process.
    if (std::isfinite(value)) m_value = value;
}

// The two arguments are checked separately, so a rejected gain does not hold back a valid ambient.
// The process value does not jump; later steps carry it towards the new target.
void ProcessModel::SetAmbient(double ambient, double gain) {
    if (std::isfinite(ambient)) m_ambient = ambient;
    if (std::isfinite(gain) && gain > 0) m_gain = gain;
}

// The range follows the roles: 0..1000 with only a heater, -1000..0 with only a cooler, both sides
// with one of each. A call updates the on/off state or the integral, so it belongs once in each
// step.
int ProcessModel::Demand(const ControlSettings& s, double seconds) {
    const bool heats = s.Output1 == OutputRole::Heat || s.Output2 == OutputRole::Heat;
    const bool cools = s.Output1 == OutputRole::Cool || s.Output2 == OutputRole::Cool;
    const int lowest = cools ? -kFullOutput : 0;
    const int highest = heats ? kFullOutput : 0;
    const double error = s.SetValue - m_value;

    if (s.Mode == ControlMode::OnOff) {
        // Switches at SV -/+ hysteresis so that a noisy PV does not chatter the relay.
        const double band = std::max(s.Hysteresis, 0.0);
        // Inside the band neither line fires and the last state holds. With SV 100 and hysteresis
        // 1 the state turns on at 99 and off at 101. With no hysteresis and no error both fire,
        // and off wins.
        if (error >= band) m_onOffState = true;
        if (error <= -band) m_onOffState = false;
        // The state means "PV is low": a heater runs while it is set, a lone cooler while it is
        // clear. When both roles are present this mode only heats.
        if (heats) return m_onOffState ? highest : 0;
        return m_onOffState ? 0 : lowest;
    }

    // The floor keeps the division below defined for a zero band. An error of 5 on a band of 20
    // gives 250 permille.
    const double band = std::max(s.ProportionalBand, 0.1);
    const double proportional = error / band * kFullOutput;
    double demand = proportional;
    if (s.IntegralSeconds > 0) {
        // At a constant error the integral grows by one proportional share per integral time: 250
        // permille over 240 s adds about 0.1 permille in a 100 ms step.
        const double step = proportional * seconds / s.IntegralSeconds;
        const double candidate = proportional + m_integral + step;
        // Integrate only while the output is not pinned at a limit, so the integral does not
        // wind up during the long saturated climb from ambient.
        if ((candidate < highest || step < 0) && (candidate > lowest || step > 0))
            m_integral += step;
        // The limits come from the current roles, so this also trims a sum built up under other
        // settings: without a cooler a negative integral returns to 0.
        m_integral =
            std::clamp(m_integral, static_cast<double>(lowest), static_cast<double>(highest));
        demand += m_integral;
    } else {
        // Clearing the sum makes a later return to integral action start from nothing.
        m_integral = 0;
        demand += s.OffsetPermille;
    }
    return static_cast<int>(
        std::lround(std::clamp(demand, static_cast<double>(lowest), static_cast<double>(highest))));
}

void ProcessModel::Step(const ControlSettings& s, double seconds) {
    // Written as a negation so that NaN is rejected too.
    if (!(seconds > 0)) return;
    // Only the outputs and the controller's memory are reset; the lag below still runs, so a
    // stopped process drifts back to ambient.
    if (!s.Running || s.InputFault) {
        m_output1 = m_output2 = 0;
        m_integral = 0;
        m_onOffState = false;
    } else if (s.Mode == ControlMode::Manual) {
        // A manual level is reported as set even on an output that drives nothing here.
        m_output1 = std::clamp(s.Manual1, 0, kFullOutput);
        // Manual levels are held to 0..1000 but not to the configured output limits, and the
        // integral keeps its value for the return to automatic control.
        m_output2 = std::clamp(s.Manual2, 0, kFullOutput);
    } else {
        const int demand = Demand(s, seconds);
        m_output1 = Share(s.Output1, demand);
        m_output2 = Share(s.Output2, demand);
        // Limits apply after the split, so a lower limit of 200 keeps an output at 20 % even when
        // the demand is on the other side.
        if (s.Output1 != OutputRole::None)
            m_output1 = ClampOutput(m_output1, s.Output1Lower, s.Output1Upper);
        if (s.Output2 != OutputRole::None)
            m_output2 = ClampOutput(m_output2, s.Output2Lower, s.Output2Upper);
    }

    auto drive = [&](OutputRole role, int level) {
        if (role == OutputRole::Heat) return static_cast<double>(level) / kFullOutput;
        if (role == OutputRole::Cool) return -static_cast<double>(level) / kFullOutput;
        return 0.0;
    };
    // Heating at 600 with cooling at 200 nets 0.4. Two full heating outputs are cut to 1, so the
    // gain stays the largest possible rise.
    const double net =
        std::clamp(drive(s.Output1, m_output1) + drive(s.Output2, m_output2), -1.0, 1.0);
    const double target = m_ambient + m_gain * net;
    // Exact step of the first-order lag: stable for any step length.
    m_value += (target - m_value) * (1.0 - std::exp(-seconds / m_timeConstant));
}

// --- alarms -------------------------------------------------------------------------------------

AlarmKind AlarmKindOf(bool kv7List, int mode) {
    using K = AlarmKind;
    // The position in the list is the mode number, so the order of entries must not change.
    static constexpr K kStandard[] = {
        K::None,          K::DeviationBand,   K::DeviationHigh, K::DeviationLow,   K::InverseBand,
        K::AbsoluteBand,  K::AbsoluteHigh,    K::AbsoluteLow,   K::DeviationBand,  K::DeviationHigh,
        K::DeviationLow,  K::DeviationHigh,   K::DeviationLow,  K::Never,          K::ProgramEnd,
        K::ProgramRampUp, K::ProgramRampDown, K::ProgramSoak,   K::ProgramRunning,
    };
    // The same number can mean another condition here: mode 4 is AbsoluteBand, while in the list
    // above it is InverseBand.
    static constexpr K kKv7[] = {
        K::None,           K::DeviationBand, K::DeviationHigh, K::DeviationLow,
        K::AbsoluteBand,   K::AbsoluteHigh,  K::AbsoluteLow,   K::DeviationHigh,
        K::DeviationLow,   K::InputFault,    K::Never,         K::Never,
        K::Never,          K::ProgramSoak,   K::ProgramRampUp, K::ProgramRampDown,
        K::ProgramRunning, K::ProgramHold,   K::ProgramStop,   K::ProgramEnd,
    };
    if (mode < 0) return K::None;
    const auto index = static_cast<std::size_t>(mode);
    if (kv7List) return index < std::size(kKv7) ? kKv7[index] : K::None;
    return index < std::size(kStandard) ? kStandard[index] : K::None;
}

bool AlarmActive(AlarmKind kind, const AlarmInputs& in) {
    using K = AlarmKind;
    // A held program still counts as running, so ProgramRunning and ProgramHold can be active
    // together.
    const bool running = in.Phase == ProgramPhase::RampUp || in.Phase == ProgramPhase::RampDown ||
                         in.Phase == ProgramPhase::Soak || in.Phase == ProgramPhase::Held;
    // Kinds that need no PV are settled first, which keeps the program alarms working during an
    // input fault.
    switch (kind) {
        case K::None:
        case K::Never:
            return false;
        case K::InputFault:
            return in.InputFault;
        case K::ProgramEnd:
            return in.Phase == ProgramPhase::Finished;
        case K::ProgramRampUp:
            return in.Phase == ProgramPhase::RampUp;
        case K::ProgramRampDown:
            return in.Phase == ProgramPhase::RampDown;
        case K::ProgramSoak:
            return in.Phase == ProgramPhase::Soak;
        case K::ProgramRunning:
            return running;
        case K::ProgramHold:
            return in.Phase == ProgramPhase::Held;
        case K::ProgramStop:
            return in.Phase == ProgramPhase::Stopped;
        default:
            break;
    }
    // The value alarms have nothing to compare while the PV is in error.
    if (in.InputFault) return false;
    // With SV 100, upper 10 and lower 5 the limits are 110 and 95. A PV exactly on a limit is
    // still inside the band, which makes InverseBand the exact opposite of DeviationBand.
    const double high = in.Sv + in.Upper;
    const double low = in.Sv - in.Lower;
    switch (kind) {
        case K::DeviationBand:
            return in.Pv > high || in.Pv < low;
        case K::DeviationHigh:
            return in.Pv > high;
        case K::DeviationLow:
            return in.Pv < low;
        case K::InverseBand:
            return in.Pv >= low && in.Pv <= high;
        case K::AbsoluteBand:
            // The absolute kinds take Upper and Lower as PV values themselves; the SV plays no
            // part.
            return in.Pv > in.Upper || in.Pv < in.Lower;
        case K::AbsoluteHigh:
            return in.Pv > in.Upper;
        case K::AbsoluteLow:
            return in.Pv < in.Lower;
        default:
            return false;
    }
}

}  // namespace korvex::sim
