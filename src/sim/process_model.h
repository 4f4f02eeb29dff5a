// The live process behind a simulated controller: a heater (and cooler) acting on a first-order
// lag, the controller's own output calculation (PI, on/off or manual) and the alarm rules. It
// knows nothing of registers: the controller turns its settings into engineering units first.
// The derivative time is not simulated: on a lag without dead time PI control settles without
// overshoot, and a derivative taken over 100 ms steps of a fast loop would only make it ring.
#pragma once

#include <cstdint>

namespace korvex::sim {

// What an output drives. An output configured as an alarm (KVN output function 2, KV7 output 2
// in the alarm 3 modes) drives nothing in the process.
enum class OutputRole { None, Heat, Cool };

enum class ControlMode { Pid, OnOff, Manual };

struct ControlSettings {
    ControlMode Mode = ControlMode::Pid;
    bool Running = true;           // run/stop: a stopped controller switches its outputs off
    double SetValue = 0;           // engineering units
    double ProportionalBand = 20;  // engineering units for 100 % output
    double IntegralSeconds = 240;  // 0: the fixed offset below instead of the integral
    double OffsetPermille = 0;     // PD offset, used while the integral time is 0
    double Hysteresis = 1;         // on/off control, engineering units
    OutputRole Output1 = OutputRole::Heat;
    OutputRole Output2 = OutputRole::None;
    // Output limits, permille; applied to an output that drives something.
    int Output1Lower = 0;
    int Output1Upper = 1000;
    int Output2Lower = 0;
    int Output2Upper = 1000;
    int Manual1 = 0;  // permille, manual control
    int Manual2 = 0;
    bool InputFault = false;  // a PV error switches the outputs off
};

class ProcessModel {
  public:
    // `ambient` is where the process settles with the outputs off; `gain` how far above it a
    // full heating output takes it; `timeConstantSeconds` the lag.
    ProcessModel(double ambient, double gain, double timeConstantSeconds);

    // One integration step of `seconds` (the controller steps in 100 ms).
    void Step(const ControlSettings& settings, double seconds);

    double Value() const { return m_value; }
    void SetValue(double value);
    void SetAmbient(double ambient, double gain);
    double Ambient() const { return m_ambient; }

    int Output1() const { return m_output1; }  // permille
    int Output2() const { return m_output2; }

  private:
    int Demand(const ControlSettings& settings, double seconds);

    double m_ambient;
    double m_gain;
    double m_timeConstant;
    double m_value;
    double m_integral = 0;  // permille contributed by the integral term
    bool m_onOffState = false;
    int m_output1 = 0;
    int m_output2 = 0;
};

// --- alarms -------------------------------------------------------------------------------------

// The conditions the simulated controllers evaluate. The KVL/KVM/KVN list and the KV7 list
// number them differently (AlarmKindOf). Standby and the hysteresis variants behave like the
// plain deviation alarms; CT and timer alarms never fire (no current transformer is simulated).
enum class AlarmKind {
    None,
    DeviationBand,  // PV above SV + upper or below SV - lower
    DeviationHigh,  // PV above SV + upper
    DeviationLow,   // PV below SV - lower
    InverseBand,    // PV within SV - lower .. SV + upper
    AbsoluteBand,   // PV above upper or below lower
    AbsoluteHigh,   // PV above upper
    AbsoluteLow,    // PV below lower
    InputFault,     // the PV is in error (KV7 wire break)
    ProgramEnd,
    ProgramRampUp,
    ProgramRampDown,
    ProgramSoak,
    ProgramRunning,
    ProgramHold,
    ProgramStop,
    Never,
};

// Where a ramp/soak program stands, for the program-stage alarms.
enum class ProgramPhase { Idle, RampUp, RampDown, Soak, Held, Stopped, Finished };

// `kv7List`: the KV7's 20-item mode list, else the 19-item list of KVL, KVM and KVN. A mode
// outside the list is None.
AlarmKind AlarmKindOf(bool kv7List, int mode);

struct AlarmInputs {
    double Pv = 0;
    double Sv = 0;
    double Upper = 0;  // engineering units: a deviation for the deviation alarms
    double Lower = 0;
    bool InputFault = false;
    ProgramPhase Phase = ProgramPhase::Idle;
};

bool AlarmActive(AlarmKind kind, const AlarmInputs& inputs);

}  // namespace korvex::sim
