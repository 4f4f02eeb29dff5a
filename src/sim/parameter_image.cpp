#include "sim/parameter_image.h"

#include <optional>
#include <span>

#include "sim/program_store.h"

namespace korvex::sim {
namespace {

enum class Storage {
    Byte,        // one byte, 0..0xFF
    SignedByte,  // one byte holding -128..127; read sign-extended
    Word,        // two bytes, high byte first
    Bit,         // one bit of a byte, 0 or 1
};

struct Row {
    std::uint16_t Reg;
    Storage Kind;
    std::uint8_t Offset;
    std::uint8_t Bit = 0;
};

// KVL: the image bytes its download reads, register by register.
constexpr Row kKvlRows[] = {
    {0x4701, Storage::Word, 0},   // SV
    {0x4702, Storage::Word, 2},   // alarm 1 upper
    {0x4703, Storage::Word, 4},   // alarm 1 lower
    {0x4704, Storage::Word, 6},   // alarm 2 upper
    {0x4705, Storage::Word, 8},   // alarm 2 lower
    {0x4706, Storage::Word, 16},  // range upper
    {0x4707, Storage::Word, 18},  // range lower
    {0x4708, Storage::Word, 20},  // P
    {0x4709, Storage::Word, 22},  // I
    {0x470A, Storage::Word, 24},  // D
    {0x470B, Storage::Word, 26},  // hysteresis
    {0x470E, Storage::Byte, 29},  // integral default
    // The option byte: bit 0 is the communication write permission (0x471A), bits 1..3 the
    // options the download writes through this register.
    {0x470F, Storage::Byte, 10},
    {0x4710, Storage::Byte, 12},  // input type
    {0x4711, Storage::Byte, 13},  // control mode
    {0x4712, Storage::Byte, 28},  // control period
    {0x4713, Storage::Byte, 30},  // PD offset
    {0x4715, Storage::Byte, 14},  // alarm 1 mode
    {0x4716, Storage::Byte, 15},  // alarm 2 mode
    {0x4731, Storage::Byte, 11},  // key lock (0, 1 or 11)
    {0x471A, Storage::Bit, 10, 0},
};

// KVM. 0x1017 is not here: which byte it shows depends on the input type (KvmExtended).
constexpr Row kKvmRows[] = {
    {0x4717, Storage::Byte, 12},  // function bits
    {0x4718, Storage::Byte, 14},  // input type
    {0x4719, Storage::Byte, 15},  // control mode
    {0x471A, Storage::Byte, 19},  // output mode
    {0x471B, Storage::Byte, 48},  // control period 1
    {0x471C, Storage::Byte, 49},  // control period 2
    // PV offset in tenths: negative offsets are common, and the controller keeps them in a
    // byte, so the register reads them back as negative words.
    {0x471D, Storage::SignedByte, 50},
    {0x471E, Storage::Byte, 13},  // key lock
    {0x471F, Storage::Byte, 51},  // system fault alarm
    {0x4720, Storage::Byte, 16},  // alarm 1 mode
    {0x4721, Storage::Byte, 17},  // alarm 2 mode
    {0x4722, Storage::Byte, 18},  // alarm 3 mode
    {0x4701, Storage::Word, 24},  // SV
    {0x4704, Storage::Word, 20},  // range upper
    {0x4705, Storage::Word, 22},  // range lower
    {0x4706, Storage::Word, 0},   // alarm 1 upper
    {0x4707, Storage::Word, 2},   // alarm 1 lower
    {0x4708, Storage::Word, 4},   // alarm 2 upper
    {0x4709, Storage::Word, 6},   // alarm 2 lower
    {0x470A, Storage::Word, 8},   // alarm 3 upper
    {0x470B, Storage::Word, 10},  // alarm 3 lower
    {0x470C, Storage::Word, 26},  // P
    {0x470D, Storage::Word, 28},  // I
    {0x470E, Storage::Word, 30},  // D
    {0x470F, Storage::Word, 32},  // integral default
    {0x4710, Storage::Word, 34},  // PD offset
    {0x4711, Storage::Word, 40},  // P coefficient
    {0x4712, Storage::Word, 42},  // dead band
    {0x4713, Storage::Word, 36},  // hysteresis 1
    {0x4714, Storage::Word, 38},  // hysteresis 2
    {0x1018, Storage::Word, 100},
    {0x1019, Storage::Word, 104},
    {0x101A, Storage::Word, 106},
    {0x101B, Storage::Word, 108},
    {0x101C, Storage::Word, 179},
    {0x101D, Storage::Word, 110},
    {0x101E, Storage::Word, 112},
    {0x4726, Storage::Bit, 12, 0},  // communication write permission
};

constexpr Row kKvnRows[] = {
    {0x4717, Storage::Byte, 12},  // function bits
    {0x4718, Storage::Byte, 14},  // input type
    {0x4719, Storage::Byte, 15},  // control mode
    {0x471A, Storage::Byte, 54},  // output 1 function
    {0x471B, Storage::Byte, 48},  // control period 1
    {0x471C, Storage::Byte, 49},  // control period 2
    {0x471F, Storage::Byte, 55},  // output 2 function
    {0x4720, Storage::Byte, 16},  // alarm 1 mode
    {0x4721, Storage::Byte, 17},  // alarm 2 mode
    {0x4701, Storage::Word, 24},  // SV
    {0x4704, Storage::Word, 20},  // range upper
    {0x4705, Storage::Word, 22},  // range lower
    {0x4706, Storage::Word, 0},   // alarm 1 upper
    {0x4707, Storage::Word, 2},   // alarm 1 lower
    {0x4708, Storage::Word, 4},   // alarm 2 upper
    {0x4709, Storage::Word, 6},   // alarm 2 lower
    {0x470C, Storage::Word, 26},  // P
    {0x470D, Storage::Word, 28},  // I
    {0x470E, Storage::Word, 30},  // D
    {0x470F, Storage::Word, 32},  // integral default
    {0x4710, Storage::Word, 34},  // PD offset
    {0x4711, Storage::Word, 40},  // P coefficient
    {0x4712, Storage::Word, 42},  // dead band
    {0x4713, Storage::Word, 36},  // hysteresis 1
    {0x4714, Storage::Word, 38},  // hysteresis 2
    // The manual output levels (percent x10) the station keeps for manual control.
    {0x4702, Storage::Word, 100},
    {0x4703, Storage::Word, 102},
};

// KVM input types from this index on are voltage and current inputs.
constexpr std::uint8_t kFirstLinearInput = 13;
constexpr std::uint16_t kKvmExtended = 0x1017;

std::span<const Row> RowsOf(Family family) {
    switch (family) {
        case Family::KVL:
            return kKvlRows;
        case Family::KVM:
            return kKvmRows;
        case Family::KVN:
            return kKvnRows;
        case Family::KV7:
            break;
    }
    return {};
}

void SetWord(std::array<std::uint8_t, 256>& b, int offset, int value) {
    const auto word = static_cast<std::uint16_t>(value);
    b[offset] = static_cast<std::uint8_t>(word >> 8);
    b[offset + 1] = static_cast<std::uint8_t>(word & 0xFF);
}

// The settings both KVM and KVN keep at the same places.
void FactoryKvmKvnCommon(std::array<std::uint8_t, 256>& b) {
    SetWord(b, 0, 1100);   // alarm 1 upper 110.0
    SetWord(b, 2, 900);    // alarm 1 lower 90.0
    SetWord(b, 4, 1200);   // alarm 2 upper 120.0
    SetWord(b, 6, 800);    // alarm 2 lower 80.0
    SetWord(b, 8, 1300);   // alarm 3 upper 130.0
    SetWord(b, 10, 700);   // alarm 3 lower 70.0
    SetWord(b, 20, 4000);  // range upper 400.0
    SetWord(b, 22, 0);     // range lower 0.0
    SetWord(b, 24, 1000);  // SV 100.0
    SetWord(b, 26, 300);   // P 30.0
    SetWord(b, 28, 240);   // I 240 s
    SetWord(b, 30, 60);    // D 60 s
    SetWord(b, 32, 250);   // integral default 25.0
    SetWord(b, 34, 0);     // PD offset 0.0
    SetWord(b, 36, 10);    // hysteresis 1 1.0
    SetWord(b, 38, 10);    // hysteresis 2 1.0
    SetWord(b, 40, 100);   // P coefficient 1.00
    SetWord(b, 42, 0);     // dead band 0.0
    // Bit 0: communication write allowed. Bit 7 stays clear: the download never sets it, so a
    // factory image survives an upload and download unchanged.
    b[12] = 0x01;
    b[13] = 0;   // key lock: normal
    b[14] = 0;   // input type: thermocouple K
    b[15] = 0;   // control mode: PID
    b[16] = 2;   // alarm 1: temperature upper limit
    b[17] = 3;   // alarm 2: temperature lower limit
    b[48] = 20;  // control period 1: 20 s
    b[49] = 20;  // control period 2: 20 s
    // Input adjustment constants of the factory calibration.
    for (int a = 0x7C; a <= 0x8F; ++a) b[a] = static_cast<std::uint8_t>(0x40 + (a * 13) % 0xB0);
    for (int a = 0xB4; a <= 0xDB; ++a) b[a] = static_cast<std::uint8_t>(0x21 + (a * 29) % 0xD0);
    // The program header of the factory programs.
    const std::vector<Program> programs = FactoryPrograms(Family::KVM);
    b[kImageStartProgram] = kFactoryStartProgram;
    for (std::size_t p = 0; p < programs.size() && p < 8; ++p) {
        b[kImageLastStep + p] = static_cast<std::uint8_t>(programs[p].LastStep);
        b[kImageCycles + p] = static_cast<std::uint8_t>(programs[p].Cycles);
        b[kImageNext + p] = static_cast<std::uint8_t>(programs[p].Next);
    }
}

std::array<std::uint8_t, 256> FactoryBytes(Family family) {
    std::array<std::uint8_t, 256> b{};
    switch (family) {
        case Family::KVL:
            SetWord(b, 0, 1000);   // SV 100.0
            SetWord(b, 2, 1100);   // alarm 1 upper 110.0
            SetWord(b, 4, 900);    // alarm 1 lower 90.0
            SetWord(b, 6, 1200);   // alarm 2 upper 120.0
            SetWord(b, 8, 800);    // alarm 2 lower 80.0
            SetWord(b, 16, 4000);  // range upper 400.0
            SetWord(b, 18, 0);     // range lower 0.0
            SetWord(b, 20, 300);   // P 30.0
            SetWord(b, 22, 240);   // I 240 s
            SetWord(b, 24, 60);    // D 60 s
            SetWord(b, 26, 10);    // hysteresis 1.0
            // Bit 0 communication write allowed, initial output mode heating (bit 2 clear);
            // bits 4..7 clear, since the download writes only the low four bits.
            b[10] = 0x01;
            b[11] = 0;   // key lock: normal
            b[12] = 1;   // input type K2, read with one decimal
            b[13] = 0;   // control mode: PID
            b[14] = 2;   // alarm 1: temperature upper limit
            b[15] = 3;   // alarm 2: temperature lower limit
            b[28] = 20;  // control period: 20 s
            b[29] = 25;  // integral default 25 %
            b[30] = 0;   // PD offset 0 %
            break;
        case Family::KVM:
            FactoryKvmKvnCommon(b);
            b[18] = 0;  // alarm 3: none
            b[19] = 0;  // output mode: heating
            b[50] = 0;  // PV offset 0.0
            b[51] = 0;  // system fault alarm: none
            b[52] = 0;  // linear input option
            SetWord(b, 100, 1000);
            SetWord(b, 104, 0);
            SetWord(b, 106, 100);
            SetWord(b, 108, 1);
            SetWord(b, 110, 30);
            SetWord(b, 112, 5);
            b[179] = 0x00;  // high byte of 0x101C; its low byte is the first extra byte, 0xB4
            break;
        case Family::KVN:
            FactoryKvmKvnCommon(b);
            b[54] = 0;             // output 1: heating
            b[55] = 2;             // output 2: alarm
            SetWord(b, 100, 500);  // manual output 1: 50.0 %
            SetWord(b, 102, 0);    // manual output 2: 0.0 %
            break;
        case Family::KV7:
            break;
    }
    return b;
}

std::optional<Row> FindRow(Family family, const std::array<std::uint8_t, 256>& bytes,
                           std::uint16_t reg) {
    if (family == Family::KVM && reg == kKvmExtended) {
        // With a thermocouple or RTD input the register is the switch in bit 4 of the function
        // bits (the one that also limits the range to four digits); with a linear input it has
        // a byte of its own.
        if (bytes[14] < kFirstLinearInput) return Row{reg, Storage::Bit, 12, 4};
        return Row{reg, Storage::Byte, 52};
    }
    for (const Row& row : RowsOf(family))
        if (row.Reg == reg) return row;
    return std::nullopt;
}

}  // namespace

ParameterImage::ParameterImage(Family family) : m_family(family), m_bytes(FactoryBytes(family)) {}

AccessResult ParameterImage::Read(std::uint16_t reg, std::uint16_t& value) const {
    const std::optional<Row> row = FindRow(m_family, m_bytes, reg);
    if (!row) return AccessResult::NotHere;
    const std::uint8_t b = m_bytes[row->Offset];
    switch (row->Kind) {
        case Storage::Byte:
            value = b;
            break;
        case Storage::SignedByte:
            value = static_cast<std::uint16_t>(static_cast<std::int8_t>(b));
            break;
        case Storage::Word:
            value = static_cast<std::uint16_t>((b << 8) | m_bytes[row->Offset + 1]);
            break;
        case Storage::Bit:
            value = (b >> row->Bit) & 1;
            break;
    }
    return AccessResult::Ok;
}

AccessResult ParameterImage::Write(std::uint16_t reg, std::uint16_t value) {
    const std::optional<Row> row = FindRow(m_family, m_bytes, reg);
    if (!row) return AccessResult::NotHere;
    std::uint8_t& b = m_bytes[row->Offset];
    switch (row->Kind) {
        case Storage::Byte:
            if (value > 0xFF) return AccessResult::IllegalValue;
            b = static_cast<std::uint8_t>(value);
            break;
        case Storage::SignedByte:
            // The download sends the stored byte as 0..0xFF, an operator's edit the signed word.
            if (value > 0xFF && value < 0xFF80) return AccessResult::IllegalValue;
            b = static_cast<std::uint8_t>(value & 0xFF);
            break;
        case Storage::Word:
            b = static_cast<std::uint8_t>(value >> 8);
            m_bytes[row->Offset + 1] = static_cast<std::uint8_t>(value & 0xFF);
            break;
        case Storage::Bit:
            if (value > 1) return AccessResult::IllegalValue;
            b = static_cast<std::uint8_t>((b & ~(1u << row->Bit)) | (value << row->Bit));
            break;
    }
    return AccessResult::Ok;
}

std::vector<std::uint16_t> ParameterImage::BackedRegisters() const {
    std::vector<std::uint16_t> regs;
    for (const Row& row : RowsOf(m_family)) regs.push_back(row.Reg);
    if (m_family == Family::KVM) regs.push_back(kKvmExtended);
    return regs;
}

std::uint16_t ParameterImage::ReadPort() {
    const std::uint8_t index = m_portIndex++;
    return static_cast<std::uint16_t>((index << 8) | m_bytes[index]);
}

void ParameterImage::WritePort(std::uint16_t word) {
    m_bytes[word >> 8] = static_cast<std::uint8_t>(word & 0xFF);
}

}  // namespace korvex::sim
