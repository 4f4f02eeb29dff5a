// How a simulated controller answers a Modbus request PDU.
//
// Exception codes: 01 an unknown function; 02 a register the family does not have (see
// controller_registers.cpp) or outside a protected KVN's reduced set; 03 a count of 0 or above
// 8, a value outside the register's choices, a guard or command register written with a word it
// does not know, a bad 0x470B format byte; 04 a write that is not allowed now (see
// controller_guards.cpp and controller_protection.cpp). A request shorter than its function
// needs gets 0x0C, a longer one 0x0D, and a 0x10 write whose byte count does not match its
// count 0x0B, as the controllers' ASCII firmware reports them.

#include "link/frame_codec.h"
#include "sim/controller_impl.h"

namespace korvex::sim {

namespace {

// Turns one request PDU into one reply PDU. HandleModbus counts the request and picks Read,
// WriteOne or WriteMany by function code; these check the shape of the PDU before they touch a
// register through ReadRegister or WriteRegister. A failure comes back as an AccessResult and
// leaves as a two-byte exception. A pending link change or boot loader move waits for AfterReply,
// so the reply belongs to the old state and AfterReply has to follow it.
constexpr std::uint8_t kIllegalFunction = 0x01;
constexpr std::uint8_t kIllegalAddress = 0x02;
constexpr std::uint8_t kIllegalValue = 0x03;
constexpr std::uint8_t kIllegalCommand = 0x04;
constexpr std::uint8_t kIllegalPacket = 0x0B;
constexpr std::uint8_t kTooLittleData = 0x0C;
constexpr std::uint8_t kTooMuchData = 0x0D;

std::uint8_t IdentIndex(Family family) {
    switch (family) {
        case Family::KVL:
            return link::kIdentIndexKvl;
        case Family::KVM:
            return link::kIdentIndexKvm;
        case Family::KVN:
            return link::kIdentIndexKvn;
        case Family::KV7:
            return link::kIdentIndexKv7;
    }
    return 0xFF;
}

// The default also catches Ok, so callers test for failure first.
std::uint8_t ExceptionCode(AccessResult result) {
    switch (result) {
        case AccessResult::IllegalValue:
            return kIllegalValue;
        case AccessResult::Refused:
            return kIllegalCommand;
        default:
            return kIllegalAddress;
    }
}

// The top bit marks an exception, 0x03 becoming 0x83; HandleModbus counts exceptions by that bit.
std::vector<std::uint8_t> ExceptionPdu(std::uint8_t function, std::uint8_t code) {
    return {static_cast<std::uint8_t>(function | 0x80), code};
}

// There is no bounds check: the caller must know that pdu holds at least at + 2 bytes.
std::uint16_t Be16(std::span<const std::uint8_t> pdu, std::size_t at) {
    return static_cast<std::uint16_t>((pdu[at] << 8) | pdu[at + 1]);
}

void PutBe16(std::vector<std::uint8_t>& out, std::uint16_t word) {
    out.push_back(static_cast<std::uint8_t>(word >> 8));
    out.push_back(static_cast<std::uint8_t>(word & 0xFF));
}

}  // namespace

namespace detail {

// Packs the format as DecodeLinkWord unpacks it, so the two must change together. One stop bit,
// RTU, no parity, 8 data bits and table index 2 give 0x01 | 0x02 | 0x20 = 0x23.
std::uint8_t FormatByte(const LineFormat& f) {
    std::uint8_t b = 0;
    if (f.StopBits == 1) b |= 0x01;
    if (f.Rtu) b |= 0x02;
    if (f.Parity == link::Parity::Even) b |= 1 << 2;
    if (f.Parity == link::Parity::Odd) b |= 2 << 2;
    int index = 2;  // a baud rate outside the table reports as 9600
    for (std::size_t i = 0; i < kBaudTable.size(); ++i)
        if (kBaudTable[i] == f.Baud) index = static_cast<int>(i);
    // The index has bits 4 to 6, room for eight rates; a ninth would spill into the data bits flag
    // in bit 7.
    b |= static_cast<std::uint8_t>(index << 4);
    if (f.DataBits == 7) b |= 0x80;
    return b;
}

// The high byte is the station, the low byte the format: 0x0123 is station 1 with one stop bit,
// RTU, no parity, 8 data bits and baud index 2. One bad field rejects the whole word.
std::optional<LinkChange> DecodeLinkWord(std::uint16_t word) {
    const std::uint8_t station = static_cast<std::uint8_t>(word >> 8);
    const std::uint8_t b = static_cast<std::uint8_t>(word & 0xFF);
    const int parity = (b >> 2) & 3;
    const int baud = (b >> 4) & 7;
    LinkChange change;
    change.Station = station;
    change.Format.StopBits = (b & 0x01) ? 1 : 2;
    change.Format.Rtu = (b & 0x02) != 0;
    change.Format.DataBits = (b & 0x80) ? 7 : 8;
    // Modbus addresses single stations as 1 to 247 and keeps 0 for broadcasts.
    if (station == 0 || station > 247) return std::nullopt;
    // The baud bound must hold before the table is indexed below.
    if (parity == 3 || baud >= static_cast<int>(kBaudTable.size())) return std::nullopt;
    // RTU sends whole bytes, which do not fit in 7 data bits.
    if (change.Format.Rtu && change.Format.DataBits == 7) return std::nullopt;
    change.Format.Parity = parity == 0   ? link::Parity::None
                           : parity == 1 ? link::Parity::Even
                                         : link::Parity::Odd;
    change.Format.Baud = kBaudTable[static_cast<std::size_t>(baud)];
    return change;
}

}  // namespace detail

std::optional<std::vector<std::uint8_t>> Controller::Impl::HandleModbus(
    std::span<const std::uint8_t> pdu, bool broadcast) {
    // Both delays are cleared before the early returns, so none is left over from an earlier
    // request.
    m_actingMs = 0;
    m_settlingMs = 0;
    // In the boot loader a PDU is dropped before any counter moves.
    if (m_inBootLoader || pdu.empty()) return std::nullopt;
    ++m_counters.Requests;
    if (broadcast) ++m_counters.Broadcasts;
    const std::uint8_t function = pdu[0];
    const bool isRead = function == link::fn::ReadRegisters || function == link::fn::ControllerRead;
    // A broadcast read has nobody to answer to; it changes nothing either (no port moves on).
    if (broadcast && isRead) return std::nullopt;

    std::vector<std::uint8_t> reply;
    switch (function) {
        case link::fn::ReadRegisters:
        case link::fn::ControllerRead:
            reply = Read(function, pdu);
            break;
        case link::fn::WriteRegister:
        case link::fn::ControllerWrite:
            reply = WriteOne(function, pdu, broadcast);
            break;
        case link::fn::WriteRegisters:
            reply = WriteMany(function, pdu, broadcast);
            break;
        default:
            reply = ExceptionPdu(function, kIllegalFunction);
            break;
    }
    // Counted before the broadcast return, so a refused broadcast write shows up here although
    // nobody gets the exception.
    if (!reply.empty() && (reply[0] & 0x80)) ++m_counters.Exceptions;
    if (broadcast) return std::nullopt;
    return reply;
}

std::vector<std::uint8_t> Controller::Impl::Identification(std::uint16_t count) {
    const std::array<std::uint16_t, reg::IdentCount> words = {
        reg::IdentMarker, IdentIndex(m_family), m_owner.m_firmwareVersion};
    // Tested before the count, so a KVL set this way answers 01 even to a count of 0.
    if (m_family == Family::KVL && m_kvlIdentFunction == reg::KvlIdentException)
        return ExceptionPdu(reg::IdentFunction, kIllegalFunction);
    if (count == 0 || count > kMaxWords) return ExceptionPdu(reg::IdentFunction, kIllegalValue);
    // Such a count is legal in itself but runs past the identification block, hence 02 and not 03.
    if (count > reg::IdentCount) return ExceptionPdu(reg::IdentFunction, kIllegalAddress);
    const std::uint8_t function =
        m_family == Family::KVL && m_kvlIdentFunction == reg::KvlIdentReply ? reg::KvlIdentReply
                                                                            : reg::IdentFunction;
    std::vector<std::uint8_t> reply = {function, static_cast<std::uint8_t>(count * 2)};
    for (std::size_t i = 0; i < count; ++i) PutBe16(reply, words[i]);
    return reply;
}

// Works in two passes: the first checks each register without moving a port, the second reads for
// the master. A block refused in the first pass therefore costs the master no port position.
std::vector<std::uint8_t> Controller::Impl::Read(std::uint8_t function,
                                                 std::span<const std::uint8_t> pdu) {
    if (pdu.size() < 5) return ExceptionPdu(function, kTooLittleData);
    if (pdu.size() > 5) return ExceptionPdu(function, kTooMuchData);
    const std::uint16_t start = Be16(pdu, 1);
    const std::uint16_t count = Be16(pdu, 3);
    // Taken out before the general count check because Identification has its own order of checks.
    if (function == reg::IdentFunction && start == reg::IdentAddress) return Identification(count);
    if (count == 0 || count > kMaxWords) return ExceptionPdu(function, kIllegalValue);
    // The sum is an int and cannot wrap: 0xFFFF with count 1 gives 0x10000 and passes, with count
    // 2 it is refused.
    if (start + count > 0x10000) return ExceptionPdu(function, kIllegalAddress);

    // Every word of the block must be there before any port moves on.
    for (unsigned r = start; r < start + count; ++r) {
        const auto reg = static_cast<std::uint16_t>(r);
        std::uint16_t value = 0;
        const AccessResult probe = ReadRegister(reg, value, false);
        if (!ReadAllowed(reg)) return ExceptionPdu(function, kIllegalAddress);
        // NotHere passes because a moving port answers a mere look that way; a register that still
        // says so in the second pass is refused there.
        if (probe != AccessResult::Ok && probe != AccessResult::NotHere)
            return ExceptionPdu(function, ExceptionCode(probe));
        if (!AdjustmentReadable(reg)) return ExceptionPdu(function, kIllegalCommand);
    }
    std::vector<std::uint8_t> reply = {function, static_cast<std::uint8_t>(count * 2)};
    for (unsigned r = start; r < start + count; ++r) {
        std::uint16_t value = 0;
        const AccessResult result = ReadRegister(static_cast<std::uint16_t>(r), value, true);
        if (result != AccessResult::Ok) return ExceptionPdu(function, ExceptionCode(result));
        PutBe16(reply, value);
    }
    return reply;
}

std::vector<std::uint8_t> Controller::Impl::WriteOne(std::uint8_t function,
                                                     std::span<const std::uint8_t> pdu,
                                                     bool broadcast) {
    if (pdu.size() < 5) return ExceptionPdu(function, kTooLittleData);
    if (pdu.size() > 5) return ExceptionPdu(function, kTooMuchData);
    // An unlock serves one well-formed write request, whether or not it succeeds. It is cleared
    // before the write, as clearing it afterwards would also wipe an unlock set by the write
    // itself.
    const bool unlocked = std::exchange(m_unlocked, false);
    const AccessResult result = WriteRegister(Be16(pdu, 1), Be16(pdu, 3), unlocked, broadcast);
    // Lets a write to the run or mode register start or drop the program now, not at the next
    // Step.
    UpdateProgramState();
    if (result != AccessResult::Ok) return ExceptionPdu(function, ExceptionCode(result));
    ++m_counters.Writes;
    return {pdu.begin(), pdu.end()};
}

// Registers are written in order; a refused one ends the write and is answered, the ones
// before it keep their new values, as a controller working through the request would leave them.
std::vector<std::uint8_t> Controller::Impl::WriteMany(std::uint8_t function,
                                                      std::span<const std::uint8_t> pdu,
                                                      bool broadcast) {
    // The byte count at pdu[5] must exist before it is read.
    if (pdu.size() < 6) return ExceptionPdu(function, kTooLittleData);
    const std::uint16_t start = Be16(pdu, 1);
    const std::uint16_t count = Be16(pdu, 3);
    const std::size_t bytes = pdu[5];
    if (count == 0 || count > kMaxWords) return ExceptionPdu(function, kIllegalValue);
    // Checked ahead of the length, so a count of 2 with a byte count of 3 gets 0x0B even if data
    // is missing too. A good write of 2 registers is 6 + 4 = 10 bytes.
    if (bytes != count * 2u) return ExceptionPdu(function, kIllegalPacket);
    if (pdu.size() < 6 + bytes) return ExceptionPdu(function, kTooLittleData);
    if (pdu.size() > 6 + bytes) return ExceptionPdu(function, kTooMuchData);
    if (start + count > 0x10000) return ExceptionPdu(function, kIllegalAddress);
    // Taken once, so one unlock covers all the registers of this request.
    const bool unlocked = std::exchange(m_unlocked, false);
    for (std::size_t i = 0; i < count; ++i) {
        const AccessResult result = WriteRegister(static_cast<std::uint16_t>(start + i),
                                                  Be16(pdu, 6 + 2 * i), unlocked, broadcast);
        UpdateProgramState();
        if (result != AccessResult::Ok) return ExceptionPdu(function, ExceptionCode(result));
        // Counts registers, not requests: a refusal at the third one leaves two counted.
        ++m_counters.Writes;
    }
    std::vector<std::uint8_t> reply = {function};
    PutBe16(reply, start);
    PutBe16(reply, count);
    return reply;
}

// The link change goes first because EnterBootLoader discards a pending one.
void Controller::Impl::AfterReply() {
    if (m_pendingLink) {
        m_settlingMs = m_times.SettleMs;
        m_owner.m_station = m_pendingLink->Station;
        m_owner.m_format = m_pendingLink->Format;
        m_pendingLink.reset();
    }
    if (m_pendingBootEntry) {
        m_pendingBootEntry = false;
        EnterBootLoader();
    }
    if (m_pendingBootLeave) {
        m_pendingBootLeave = false;
        LeaveBootLoader();
    }
}

// Starts a fresh boot loader from the option bytes and drops the unlock, the open adjustment and
// any pending link change, so none of them outlives the entry.
void Controller::Impl::EnterBootLoader() {
    m_owner.m_bootLoader = std::make_unique<BootLoader>(m_words.OptionBytes);
    m_inBootLoader = true;
    m_unlocked = false;
    m_adjustmentOpen = false;
    m_pendingBootEntry = false;
    m_pendingLink.reset();
}

// The BootLoader object stays until the next entry replaces it; m_inBootLoader alone decides who
// answers.
void Controller::Impl::LeaveBootLoader() {
    m_inBootLoader = false;
    m_pendingBootLeave = false;
}

}  // namespace korvex::sim
