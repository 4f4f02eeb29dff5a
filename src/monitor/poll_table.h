// The monitor's poll cycle as a table: which registers each poll step reads from a station of
// each family. Steps 0 to 10 read the live status of every running slot, 15 to 32 the selected
// station's parameter block (25 and 26 its adjustment block); 11 to 14 are never sent.
#pragma once

#include <cstdint>
#include <optional>

namespace korvex::monitor {

inline constexpr int kIdentifyStep = 0;
inline constexpr int kCapabilityStep = 1;
inline constexpr int kFirstStatusStep = 2;
inline constexpr int kProgramStatusStep = 8;
inline constexpr int kLastStatusStep = 10;
// Reached by the slot walk after the last status step; never sent.
inline constexpr int kEndOfStatusStep = 11;
inline constexpr int kFirstParameterStep = 15;
inline constexpr int kLastCommonParameterStep = 19;
inline constexpr int kFirstAdjustStep = 25;
inline constexpr int kSecondAdjustStep = 26;
inline constexpr int kLastParameterStep = 32;

struct PollRequest {
    std::uint8_t Function = 0x03;
    std::uint16_t Register = 0;
    std::uint16_t Count = 0;

    bool operator==(const PollRequest&) const = default;
};

// The request of `step` for a station of `model`. `kvnReduced`: a KVN whose protection code is
// below 4 answers only a reduced register set. A station that is not identified is polled with
// the layout KVM, KVN and KV7 share (as a KVM). nullopt for a step the cycle never sends to that
// family (11 to 14, the KV7-only steps for the others, step 26 for a KVL).
std::optional<PollRequest> PollRequestFor(int step, std::uint8_t model, bool kvnReduced);

}  // namespace korvex::monitor
