// A simulated controller on station 1 and the requests a master sends it, as PDUs: the small
// fixture of the controller tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/frame_codec.h"
#include "link/register_map.h"
#include "sim/controller.h"

namespace korvex::sim::fixture {

namespace reg = link::reg;
namespace kvl = link::reg::kvl;
namespace shared = link::reg::shared;
namespace kvn = link::reg::kvn;
namespace kv7 = link::reg::kv7;

using Pdu = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kRead = link::fn::ReadRegisters;
inline constexpr std::uint8_t kWrite = link::fn::WriteRegister;

inline Pdu Request(std::uint8_t function, std::uint16_t a, std::uint16_t b) {
    return {function, static_cast<std::uint8_t>(a >> 8), static_cast<std::uint8_t>(a & 0xFF),
            static_cast<std::uint8_t>(b >> 8), static_cast<std::uint8_t>(b & 0xFF)};
}

inline Pdu Exception(std::uint8_t function, std::uint8_t code) {
    return {static_cast<std::uint8_t>(function | 0x80), code};
}

inline const link::ControllerWords kWords = link::DefaultControllerWords();

// A controller on station 1 and the requests a master sends it, as PDUs.
struct Station {
    explicit Station(Family family, std::uint32_t seed = 1)
        : Unit(family, 1, LineFormat::ProgramDefault(), kWords, seed), Model(ModelLetter(family)) {}

    Pdu Ask(const Pdu& request) {
        const auto reply = Unit.HandleModbus(request, false);
        EXPECT_TRUE(reply.has_value()) << "no reply";
        return reply.value_or(Pdu{});
    }
    Pdu Write(std::uint16_t reg, std::uint16_t value) { return Ask(Request(kWrite, reg, value)); }
    // The words of a good read; empty (and a failure) for anything else.
    std::vector<std::uint16_t> Read(std::uint16_t reg, std::uint16_t count = 1) {
        const Pdu reply = Ask(Request(kRead, reg, count));
        if (reply.size() != 2u + 2u * count || reply[0] != kRead || reply[1] != 2 * count) {
            ADD_FAILURE() << "read of " << reg << " x" << count << " answered " << Text(reply);
            return {};
        }
        std::vector<std::uint16_t> words;
        for (std::size_t i = 0; i < count; ++i)
            words.push_back(static_cast<std::uint16_t>((reply[2 + 2 * i] << 8) | reply[3 + 2 * i]));
        return words;
    }
    std::uint16_t Word(std::uint16_t reg) {
        const auto words = Read(reg);
        return words.empty() ? 0xDEAD : words[0];
    }
    bool Unlock() {
        const std::uint16_t guard = link::GuardRegister(Model);
        return Write(guard, kWords.UnlockWord) == Request(kWrite, guard, kWords.UnlockWord);
    }
    static std::string Text(const Pdu& pdu) {
        std::string s;
        for (std::uint8_t b : pdu) s += link::ByteToHex(b) + " ";
        return s;
    }

    Controller Unit;
    std::uint8_t Model;
};

// A block of registers read in one request.
struct Block {
    std::uint16_t Start;
    std::uint16_t Count;
};

inline const std::vector<Family> kFamilies = {Family::KVL, Family::KVM, Family::KVN, Family::KV7};

}  // namespace korvex::sim::fixture
