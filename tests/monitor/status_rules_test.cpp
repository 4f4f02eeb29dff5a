// The display rules as data: decoded words in, control texts, colours and visibility out.
#include <gtest/gtest.h>

#include <vector>

#include "link/catalogue.h"
#include "link/register_map.h"
#include "monitor/control_names.h"
#include "monitor/scaled_value.h"
#include "monitor/status_decoder.h"
#include "monitor/status_view.h"

namespace korvex::monitor {
namespace {

// The raw value is read as a signed 16-bit word, so 0xFF9C and -100 give the same text, and a
// minus is followed by a space. Codes 0 to 3 are the number of decimals: 7 with code 3 gives
// "0.007". Code 255 takes the value as tenths and rounds it to a whole number, halves away from
// zero: 257 gives "26" and 0xFFFB, which is -5, gives "- 1". The other codes tried, 4 and 254,
// give an empty text.
TEST(FormatScaledValue, EveryCodeAndTheMinusPrefix) {
    struct Case {
        int raw, code;
        const char* text;
    } const cases[] = {
        {2468, 1, "246.8"},    {0xFFF6, 1, "- 1.0"}, {257, 255, "26"},       {254, 255, "25"},
        {5, 2, "0.05"},        {1234, 0, "1234"},    {1234, 3, "1.234"},     {7, 3, "0.007"},
        {0xFF9C, 1, "- 10.0"}, {-100, 1, "- 10.0"},  {0x8000, 0, "- 32768"}, {0x7FFF, 0, "32767"},
        {0xFFFB, 255, "- 1"},  {0, 1, "0.0"},        {100, 4, ""},           {100, 254, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatScaledValue(c.raw, c.code), c.text) << c.raw << " code " << c.code;
}

// Fields not set here keep their defaults, so each test starts from a station that has reported
// nothing beyond its model and decimals.
StationStatus Station(std::uint8_t model, int decimals = 1) {
    StationStatus s;
    s.Model = model;
    s.DecimalPoint = decimals;
    return s;
}

// PV words from 0x8001 to 0x8007 stand for a state instead of a measurement, and the text replaces
// the number. 0x8008 has no text and shows blank; it must not come out as a large negative value.
TEST(ProcessValues, PvErrorWordsShowTheirStateInTheSlotAndCentredInTheFace) {
    struct Case {
        std::uint16_t pv;
        std::string_view text;
    } const cases[] = {
        {0x8001, link::msg::PleaseWait},         {0x8002, link::msg::PleaseWait},
        {0x8003, link::msg::SensorNotConnected}, {0x8004, link::msg::SignalError},
        {0x8005, link::msg::OutOfRange},         {0x8006, link::msg::SignalError},
        {0x8007, link::msg::MemoryFailure},      {0x8008, ""},
    };
    for (const auto& c : cases) {
        StationStatus s = Station(link::kModelKvm);
        // The first word, at 0x4700, is the PV and the second is the SV. The SV of 250 must still
        // show as "25.0" while the PV is in error.
        const std::vector<std::uint16_t> words{c.pv, 250, 0, 0};
        DecodeStatusWords(s, 3, ReplyWords(0x4700, words), {true, false});
        DisplayData d;
        // The view context names the slot, then whether it is selected. Slot 1 gives the controls
        // ending in 1, and being selected also fills the large face. The last number is the height
        // that fonts scale with; 658 leaves them at their design size.
        ShowProcessValues(d, s, {1, true, false, 658});
        EXPECT_EQ(d.At("PV1").Text, std::string(c.text)) << std::hex << c.pv;
        EXPECT_EQ(d.At("PV1").FontHeight, 8);
        EXPECT_EQ(d.At("PVDisp").Text, std::string(c.text));
        EXPECT_EQ(d.At("PVDisp").Alignment, Align::Centre);
        EXPECT_EQ(d.At("PVDisp").FontHeight, 14);
        EXPECT_EQ(d.At("SV1").Text, "25.0");
    }
}

// 0xFF9C is -100 as a signed word, which one decimal turns into "- 10.0". It lies outside the
// error words, so the face keeps the right alignment and large font of a number instead of the
// centred small text of a state. Step 5 decodes the same registers from 0x4700 as step 3 does
// elsewhere.
TEST(ProcessValues, ANegativePvWithOneDecimalIsRightAlignedAtFullSize) {
    StationStatus s = Station(link::kModelKvm, 1);
    const std::vector<std::uint16_t> words{0xFF9C, 300, 0, 0};
    DecodeStatusWords(s, 5, ReplyWords(0x4700, words), {true, false});
    DisplayData d;
    ShowProcessValues(d, s, {0, true, false, 1316});
    EXPECT_EQ(d.At("PV0").Text, "- 10.0");
    EXPECT_EQ(d.At("PV0").FontHeight, 20);  // 10 at the design height, scaled by 1316 / 658
    EXPECT_EQ(d.At("PVDisp").Alignment, Align::Right);
    EXPECT_EQ(d.At("PVDisp").FontHeight, 52);
}

// The decimal code comes from the unit and the decimal point together. With a temperature unit and
// no decimals the station still sends tenths, so a PV of 253 shows as "25" and an SV of 255 as
// "26".
TEST(ProcessValues, AKvmWithoutDecimalsOnATemperatureInputShowsTenthsRounded) {
    StationStatus s = Station(link::kModelKvm);
    const std::vector<std::uint16_t> capability{1, 0};  // unit 1 (°C), decimal point 0
    DecodeCapabilityWords(s, ReplyWords(0x4724, capability), {false, false});
    EXPECT_EQ(s.DecimalPoint, kWholeFromTenths);
    const std::vector<std::uint16_t> pv{253, 255, 0, 0};
    DecodeStatusWords(s, 3, ReplyWords(0x4700, pv), {false, false});
    DisplayData d;
    ShowProcessValues(d, s, {2, false, false, 658});
    EXPECT_EQ(d.At("PV2").Text, "25");
    EXPECT_EQ(d.At("SV2").Text, "26");
    // A linear input (unit 2) keeps code 0: whole counts.
    const std::vector<std::uint16_t> linear{2, 0};
    // Decoding the capability again must replace the earlier code; a rounding code left over from
    // the temperature input would divide these counts by ten.
    DecodeCapabilityWords(s, ReplyWords(0x4724, linear), {false, false});
    EXPECT_EQ(s.DecimalPoint, 0);
    EXPECT_FALSE(d.Has("PVDisp"));  // not the selected slot: the face is left alone
}

// A KVL gives no decimal point of its own: the code is derived from the input type, the second
// word of the reply from 0x470F. The loop goes through types 0 to 18 so that a change to one
// type's rule shows up by its number.
TEST(ProcessValues, KvlDecimalPointFollowsItsInputType) {
    for (std::uint16_t type = 0; type <= 18; ++type) {
        StationStatus s = Station(link::kModelKvl);
        const std::vector<std::uint16_t> words{0, type};
        DecodeCapabilityWords(s, ReplyWords(0x470F, words), {false, false});
        // These seven types show one decimal; the other twelve are sent in tenths but shown as
        // rounded whole numbers.
        const bool oneDecimal = type == 1 || type == 3 || type == 5 || type == 11 || type == 12 ||
                                type == 14 || type == 15;
        EXPECT_EQ(s.DecimalPoint, oneDecimal ? 1 : kWholeFromTenths) << type;
    }
}

// The same bit means different lamps by family. 0x10 is alarm 2 on a KVL but alarm 1 on a KVM;
// 0x20 lights alarm 1 and output 2 together on a KVL, but output 2 alone on a KVM. Code that reads
// the lamp byte must therefore know the model first.
TEST(StatusLamps, KvlBitsAreRearrangedBeforeTheCommonLayout) {
    struct Case {
        std::uint8_t model;
        std::uint16_t byte;
        bool alarm1, alarm2, output2;
    } const cases[] = {
        {link::kModelKvl, 0x10, false, true, false},
        {link::kModelKvl, 0x20, true, false, true},
        {link::kModelKvm, 0x10, true, false, false},
        {link::kModelKvm, 0x20, false, false, true},
    };
    for (const auto& c : cases) {
        StationStatus s = Station(c.model);
        s.LampByte = c.byte;
        DisplayData d;
        ShowStatusLamps(d, s, {0, true, false, 658});
        // Each alarm lamp exists twice: with the slot number in the slot's panel, and without it
        // on the face. Slot 0 is selected here, so both must agree. An unlit alarm lamp is silver,
        // whereas an unlit output lamp is grey.
        const auto red = [&](const char* n) { return d.At(n).Colour == Colour::Red; };
        EXPECT_EQ(red("ALM1LED0"), c.alarm1) << int(c.model) << " " << c.byte;
        EXPECT_EQ(red("ALM2LED0"), c.alarm2) << int(c.model) << " " << c.byte;
        EXPECT_EQ(red("ALM1LED"), c.alarm1);
        EXPECT_EQ(red("ALM2LED"), c.alarm2);
        EXPECT_EQ(d.At("O2LED").Colour, c.output2 ? Colour::Lime : Colour::Grey);
        EXPECT_EQ(d.At("ALM1LED0").Colour, c.alarm1 ? Colour::Red : Colour::Silver);
    }
    EXPECT_EQ(KvlLampsToCommonOrder(0x04), 0x08);  // KVL °C bit becomes the °F place, and back
    EXPECT_EQ(KvlLampsToCommonOrder(0x08), 0x04);
    // Bits 0, 6 and 7 are outside the rearrangement and must pass through unchanged.
    EXPECT_EQ(KvlLampsToCommonOrder(0xC1), 0xC1);
}

// Bit 0x04 means °C and 0x08 means °F. If both are set °C wins, so 0x0C gives "C"; with neither
// bit the label is "EU". Slot 3 is not selected, so the face's own unit control must not even be
// created.
TEST(StatusLamps, UnitLabelFollowsTheUnitBits) {
    struct Case {
        std::uint16_t byte;
        const char* unit;
    } const cases[] = {{0x04, "C"}, {0x08, "F"}, {0x0C, "C"}, {0x00, "EU"}};
    for (const auto& c : cases) {
        StationStatus s = Station(link::kModelKv7);
        s.LampByte = c.byte;
        DisplayData d;
        ShowStatusLamps(d, s, {3, false, false, 658});
        EXPECT_EQ(d.At("DegLb3").Text, c.unit);
        EXPECT_FALSE(d.Has("DegC"));
    }
}

// Alarm 3 needs both conditions: output mode 4 or 5, and firmware from 0x0170 on, that version
// included. Mode 4 at 0x016F therefore shows neither output 2 nor alarm 3. Mode 3 shows output 2
// and no alarm 3 even on the newer firmware.
TEST(Outputs, Kv7OutputModeFourHidesOutputTwoAndAlarmThreeNeedsFirmware0170) {
    struct Case {
        std::uint16_t mode, firmware;
        bool out2, alarm3;
    } const cases[] = {
        {4, 0x016F, false, false}, {4, 0x0170, false, true}, {5, 0x0170, false, true},
        {6, 0x0170, false, false}, {3, 0x0170, true, false},
    };
    for (const auto& c : cases) {
        StationStatus s = Station(link::kModelKv7);
        s.OutputMode = c.mode;
        s.FirmwareVersion = c.firmware;
        DisplayData d;
        ShowOutputs(d, s, {1, false, false, 658});
        EXPECT_EQ(d.At("OUT21").Visible, c.out2) << c.mode << " " << c.firmware;
        EXPECT_EQ(d.At("O2Lb1").Visible, c.out2);
        EXPECT_EQ(d.At("ALM3LED1").Visible, c.alarm3) << c.mode << " " << c.firmware;
        EXPECT_EQ(d.At("ALM3Lb1").Visible, c.alarm3);
        // Output 1 shows only when the station reports an output 1 gauge.
        EXPECT_EQ(d.At("OUT11").Visible, false);
    }
}

// KVL and KVM follow the output mode, while a KVN follows the functions of its two outputs. On a
// KVN, function 1 on output 1 means cooling and swaps the colours, and function 2 on output 2
// turns that output into alarm 2. A KVM gives up alarm 3 when its second output is in use. Gauge 2
// gets its colour even while hidden, so the table lists one for every case.
TEST(Outputs, FamiliesShowTheirOutputsAlarmsAndColours) {
    struct Case {
        const char* name;
        std::uint8_t model;
        std::uint16_t mode, f1, f2;
        bool out1, out2, alarm1, alarm2, alarm3;
        Colour gauge1, gauge2;
    } const cases[] = {
        {"KVL heating", link::kModelKvl, 0, 0, 0, true, false, true, true, false, Colour::Fuchsia,
         Colour::SkyBlue},
        {"KVL cooling", link::kModelKvl, 1, 0, 0, true, false, true, true, false, Colour::SkyBlue,
         Colour::Fuchsia},
        {"KVM heating only", link::kModelKvm, 0, 0, 0, true, false, true, true, true,
         Colour::Fuchsia, Colour::SkyBlue},
        {"KVM heat/cool", link::kModelKvm, 2, 0, 0, true, true, true, true, false, Colour::Fuchsia,
         Colour::SkyBlue},
        {"KVN heat + alarm", link::kModelKvn, 0, 0, 2, true, false, false, true, false,
         Colour::Fuchsia, Colour::SkyBlue},
        {"KVN cool/heat", link::kModelKvn, 0, 1, 0, true, true, false, false, false,
         Colour::SkyBlue, Colour::Fuchsia},
    };
    for (const auto& c : cases) {
        StationStatus s = Station(c.model);
        s.OutputMode = c.mode;
        s.Output1Function = c.f1;
        s.Output2Function = c.f2;
        // Output 1 becomes visible only because this level is set. Output 2 gets no level here and
        // still shows where the mode or function calls for it.
        s.Output1Level = 456;
        DisplayData d;
        ShowOutputs(d, s, {2, true, false, 658});
        EXPECT_EQ(d.At("OUT12").Visible, c.out1) << c.name;
        EXPECT_EQ(d.At("OUT22").Visible, c.out2) << c.name;
        EXPECT_EQ(d.At("ALM1LED2").Visible, c.alarm1) << c.name;
        EXPECT_EQ(d.At("ALM2LED2").Visible, c.alarm2) << c.name;
        EXPECT_EQ(d.At("ALM3LED2").Visible, c.alarm3) << c.name;
        EXPECT_EQ(d.At("OUT12").Colour, c.gauge1) << c.name;
        EXPECT_EQ(d.At("OUT22").Colour, c.gauge2) << c.name;
        // The label takes a darker partner of the gauge colour: red beside fuchsia for heating,
        // blue beside sky blue for cooling.
        EXPECT_EQ(d.At("O1Lb2").FontColour,
                  c.gauge1 == Colour::Fuchsia ? Colour::Red : Colour::Blue)
            << c.name;
        EXPECT_EQ(d.At("OUT12").Value, c.out1 ? std::optional<int>(456) : std::nullopt);
        // The face follows the selected slot.
        EXPECT_EQ(d.At("Out1Qty").Visible, c.out1) << c.name;
        EXPECT_EQ(d.At("Out2Qty").Visible, c.out2) << c.name;
        EXPECT_EQ(d.At("Out1Qty").Colour, c.gauge1) << c.name;
    }
}

// Word 0 selects what is shown. With 0, word 4 comes first behind a fixed "0" and word 3 follows
// in two digits, so 3 and 7 give "03-07" but 15 and 12 give "015-12". With 1 it is a value in the
// station's decimals, with 2 a time made from words 1 and 2, and 3 leaves the text blank. The time
// is the longest text, and the face shows it in the smaller font 24.
TEST(ProgramStatus, TheSelectorChoosesPatternStepSetValueOrRemainingTime) {
    struct Case {
        std::array<std::uint16_t, 6> words;
        bool adjustment;
        const char* text;
        int svDispFont;
    } const cases[] = {
        {{0, 0, 0, 7, 3, 0}, false, "03-07", 26},
        {{0, 0, 0, 12, 15, 0}, false, "015-12", 26},
        {{1, 0, 0, 0, 0, 0}, false, "123.4", 26},
        {{1, 0, 0, 0, 0, 0}, true, "5.6", 26},
        {{2, 3725, 125, 0, 0, 0}, false, "02:02:05", 24},
        {{3, 0, 0, 0, 0, 0}, false, "", 26},
    };
    for (const auto& c : cases) {
        StationStatus s = Station(link::kModelKvm);
        // The two values differ so that the text tells which was taken: 1234 gives "123.4"
        // normally, and 56 gives "5.6" when the adjustment flag of the view is set.
        s.SvRaw = 1234;
        s.ProgramDisplayValue = 56;
        s.ProgramFlag = 1;
        s.ProgramStatus = c.words;
        DisplayData d;
        ShowProgramStatus(d, s, {0, true, c.adjustment, 658});
        EXPECT_EQ(d.At("SV0").Text, c.text);
        EXPECT_EQ(d.At("SVDisp").Text, c.text);
        EXPECT_EQ(d.At("SVDisp").FontHeight, c.svDispFont);
        EXPECT_EQ(d.At("ProgDisp").Visible, true);
        EXPECT_EQ(d.At("SV").Visible, false);
    }
}

// The steps run in the order of a poll on one station and one display, because the rule depends on
// what earlier replies left behind: the program flag from step 2 decides whether a later step 3
// may write the SV controls.
TEST(ProgramStatus, WhileTheProgramFlagIsSetTheSvEditKeepsTheProgramStatus) {
    StationStatus s = Station(link::kModelKvm);
    const DecodeContext selected{true, false};
    // Step 2: bit 5 of 0x4717 says a program runs.
    const std::vector<std::uint16_t> step2{0x0021, 0, 0, 2};
    DecodeStatusWords(s, 2, ReplyWords(0x4717, step2), selected);
    ASSERT_NE(s.ProgramFlag, 0);
    const std::vector<std::uint16_t> step8{0, 0, 0, 7, 3, 0};
    const DecodeOutcome o8 = DecodeStatusWords(s, 8, ReplyWords(0x4762, step8), selected);
    ASSERT_TRUE(o8.ShowProgramStatus);
    DisplayData d;
    const ViewContext view{0, true, false, 658};
    ShowProgramStatus(d, s, view);
    // This SV of 300 would show as "30.0" and overwrite the program text. The flag holds it back,
    // while the PV from the same reply is still shown.
    const std::vector<std::uint16_t> step3{250, 300, 0, 0};
    DecodeStatusWords(s, 3, ReplyWords(0x4700, step3), selected);
    ShowProcessValues(d, s, view);
    EXPECT_EQ(d.At("SV0").Text, "03-07");
    EXPECT_EQ(d.At("SVDisp").Text, "03-07");
    EXPECT_EQ(d.At("PV0").Text, "25.0");
    // The program ends: the SV comes back and the panel's SV edit returns.
    const std::vector<std::uint16_t> ended{0x0001, 0, 0, 2};
    // 0x0001 has bit 5 clear, which ends the program. No new process values are decoded
    // afterwards, so the "30.0" below comes from the SV stored while the program text covered it.
    DecodeStatusWords(s, 2, ReplyWords(0x4717, ended), selected);
    ShowProcessValues(d, s, view);
    EXPECT_EQ(d.At("SV0").Text, "30.0");
    EXPECT_EQ(d.At("SVDisp").Text, "30.0");
    EXPECT_EQ(d.At("ProgDisp").Visible, false);
    EXPECT_EQ(d.At("SV").Visible, true);
}

// Currents arrive in tenths of an ampere, so 123 reads "12.3 A". The eighth word holds the event
// inputs, one bit each from bit 0: 0x0005 lights events 1 and 3 and leaves 2 dark.
TEST(Kv7Readings, CtEventsAndRemoteInput) {
    StationStatus s = Station(link::kModelKv7);
    const std::vector<std::uint16_t> ct{123, 5, 0, 0, 0, 0, 0, 0x0005};
    DecodeStatusWords(s, 9, ReplyWords(0x1182, ct), {false, false});
    DisplayData d;
    ShowCtAndEvents(d, s, 1);
    EXPECT_EQ(d.At("CT1Dev1").Text, "CT1= 12.3 A");
    EXPECT_EQ(d.At("CT2Dev1").Text, "CT2= 0.5 A");
    EXPECT_EQ(d.At("EV1LED1").Colour, Colour::Red);
    EXPECT_EQ(d.At("EV2LED1").Colour, Colour::Silver);
    EXPECT_EQ(d.At("EV3LED1").Colour, Colour::Red);
    const std::vector<std::uint16_t> remote{12345};
    DecodeStatusWords(s, 10, ReplyWords(0x118B, remote), {false, false});
    // The remote input is in thousandths whatever its type, and the type picks only the unit: mA
    // for types 0 and 1, V for 2 to 4.
    for (int type = 0; type < 5; ++type) {
        s.RemoteInputType = type;
        ShowRemoteInput(d, s, 1);
        EXPECT_EQ(d.At("RemoteDev1").Text, type <= 1 ? "Rm= 12.345mA" : "Rm= 12.345V");
    }
}

// A reread is asked for when a watched word differs from the stored one, or when the status byte
// reports activity on the front panel. The calls depend on each other, since each decode of the
// selected station leaves the values the next one is compared with.
TEST(ChangeChecks, OnlyTheSelectedStationAsksForItsParametersAgain) {
    // KVM step 6 (0x4723..0x4729): run/stop at 0x4723, auto-tuning at 0x4727, second status
    // byte at 0x4729 with bit 0 set (nothing changing on the front panel).
    std::vector<std::uint16_t> words{0, 0, 0, 0, 0, 0x44, 0x01};
    // A new station holds zero for run/stop and auto-tuning, the same as these words, so its first
    // reply does not count as a change.
    StationStatus s = Station(link::kModelKvm);
    EXPECT_FALSE(
        DecodeStatusWords(s, 6, ReplyWords(0x4723, words), {true, false}).RereadParameters);
    words[0] = 1;  // run/stop changed
    EXPECT_TRUE(DecodeStatusWords(s, 6, ReplyWords(0x4723, words), {true, false}).RereadParameters);
    EXPECT_FALSE(
        DecodeStatusWords(s, 6, ReplyWords(0x4723, words), {true, false}).RereadParameters);
    // Going back to 0 is a change as well, but this station is not selected, so it must not ask
    // for a reread.
    words[0] = 0;
    EXPECT_FALSE(
        DecodeStatusWords(s, 6, ReplyWords(0x4723, words), {false, false}).RereadParameters);
    words[6] = 0x00;  // bit 0 clear: read again in every cycle
    EXPECT_TRUE(DecodeStatusWords(s, 6, ReplyWords(0x4723, words), {true, false}).RereadParameters);
    // A KV7 watches bit 7 of the same byte.
    StationStatus kv7 = Station(link::kModelKv7);
    // Bit 0 would satisfy a KVM, but a KV7 finds its bit 7 clear and asks again. With 0x80 the
    // answer is the reverse.
    words[6] = 0x01;
    EXPECT_TRUE(
        DecodeStatusWords(kv7, 6, ReplyWords(0x4723, words), {true, false}).RereadParameters);
    words[6] = 0x80;
    EXPECT_FALSE(
        DecodeStatusWords(kv7, 6, ReplyWords(0x4723, words), {true, false}).RereadParameters);
}

// The slot is connected first so that the reset has something to undo. Slots count from 0 in
// control names but from 1 in the caption, so slot 2 is shown as number 3. Lamps, texts, gauges
// and the selection panel must all return to their idle state, or values of the last station would
// stay on a slot that is no longer linked.
TEST(SlotDisplay, ResetShowsTheSlotAsNotLinked) {
    DisplayData d;
    ShowSlotConnection(d, 2, true);
    EXPECT_EQ(d.At("RunBt2").Text, std::string(link::msg::CaptionDisconnect));
    EXPECT_EQ(d.At("MonUnit2").Text, "监控机台 3 (联机中)");
    EXPECT_EQ(d.At("Adr2Lb").Colour, Colour::SkyBlue);
    ResetSlotDisplay(d, 2);
    EXPECT_EQ(d.At("RunBt2").Text, "开始联机");
    EXPECT_EQ(d.At("MonUnit2").Text, "监控机台 3");
    EXPECT_EQ(d.At("RunLED2").Colour, Colour::Grey);
    EXPECT_EQ(d.At("PV2").Text, "0");
    EXPECT_EQ(d.At("SV2").Text, "0");
    EXPECT_EQ(d.At("OUT12").Visible, false);
    EXPECT_EQ(d.At("OUT22").Value, 0);
    EXPECT_EQ(d.At("StatusPl2").Visible, false);
    EXPECT_EQ(d.At("ALM3LED2").Colour, Colour::Silver);
    EXPECT_EQ(d.At("ALM3Lb2").Visible, false);
    EXPECT_EQ(d.At("CT1Dev2").Text, "CT1 = 0A");
    EXPECT_EQ(d.At("SelPanel2").Colour, Colour::Silver);
}

// The faces share their lamps, so every switch must set both visibility and offset. A KVL has no
// lamps for alarm 3 and output 2 and keeps its output 1 lamp at offset 0. The KV7 moves its lamps
// left by 5 or 15, and the same display object is reused to show that the earlier layout is
// replaced.
TEST(ModelFace, KvlAndTheOtherFacesPlaceTheirLamps) {
    DisplayData d;
    ShowModelPanel(d, link::kModelKvl);
    EXPECT_EQ(d.At("KVLFace").Visible, true);
    EXPECT_EQ(d.At("KVXFace").Visible, false);
    EXPECT_EQ(d.At("ALM3LED").Visible, false);
    EXPECT_EQ(d.At("O2LED").Visible, false);
    EXPECT_EQ(d.At("O1LED").OffsetX, 0);
    ShowModelPanel(d, link::kModelKv7);
    EXPECT_EQ(d.At("KVXFace").Visible, true);
    EXPECT_EQ(d.At("ALM3LED").Visible, true);
    EXPECT_EQ(d.At("ATLED").OffsetX, -5);
    EXPECT_EQ(d.At("ALM2LED").OffsetX, -5);
    EXPECT_EQ(d.At("O1LED").OffsetX, -15);
    // Clearing blanks the PV with an empty text, unlike the slot reset, which puts "0" there.
    ClearMainDisplay(d);
    EXPECT_EQ(d.At("PVDisp").Text, "");
    EXPECT_EQ(d.At("ATLED").Colour, Colour::Grey);
    EXPECT_EQ(d.At("Out1Qty").Visible, false);
}

}  // namespace
}  // namespace korvex::monitor
