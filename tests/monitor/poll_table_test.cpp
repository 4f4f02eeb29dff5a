/*
 * Checks PollRequestFor, which turns a step number, a model and the reduced-set flag into the
 * request to send, or into nothing. Steps 1 to 10 and 15 to 32 are compared with a literal table,
 * one column per register layout, after Expected has turned the table's empty entries into "no
 * request". Step 0, the numbers around and between those two ranges, and a model not yet known
 * have tests of their own.
 */
#include "monitor/poll_table.h"

#include <gtest/gtest.h>

#include <optional>

#include "link/register_map.h"

namespace korvex::monitor {
namespace {

constexpr std::uint8_t A = link::kModelKvl;
constexpr std::uint8_t B = link::kModelKvm;
constexpr std::uint8_t C = link::kModelKvn;
constexpr std::uint8_t G = link::kModelKv7;

// One step with the request expected for each layout. KVN has two columns because the flag changes
// its requests: at step 2 the full set reads six words from 0x471A, the reduced set one word from
// 0x4728.
struct Row {
    int step;
    // KVL, KVM, KVN (full set), KVN (reduced set), KV7; Count 0 = never sent.
    PollRequest kvl, kvm, kvn, kvnReduced, kv7;
};

// Function 0x03 is the Modbus read of holding registers; identification, which uses 0x67,
// therefore cannot be written with this helper.
constexpr PollRequest R(std::uint16_t reg, std::uint16_t count) { return {0x03, reg, count}; }
constexpr PollRequest kNone{0x03, 0, 0};

// The poll table written out address by address, apart from the code's register names.
const Row kTable[] = {
    {1, R(0x470F, 2), R(0x4724, 2), R(0x4751, 1), R(0x4751, 1), R(0x4724, 2)},
    {2, R(0x4728, 4), R(0x4717, 4), R(0x471A, 6), R(0x4728, 1), R(0x4717, 4)},
    {3, R(0x4700, 2), R(0x4700, 4), R(0x4700, 4), R(0x4700, 2), R(0x4700, 4)},
    {4, R(0x4718, 8), R(0x4728, 8), R(0x4728, 8), R(0x4728, 1), R(0x4728, 8)},
    {5, R(0x4700, 2), R(0x4700, 4), R(0x4700, 4), R(0x4700, 2), R(0x4700, 4)},
    {6, R(0x471C, 3), R(0x4723, 7), R(0x4723, 6), R(0x4728, 1), R(0x4723, 7)},
    {7, R(0x4733, 1), R(0x4751, 1), R(0x4751, 1), R(0x4751, 1), R(0x11B0, 7)},
    {8, R(0x4762, 6), R(0x4762, 6), R(0x4762, 6), R(0x4762, 6), R(0x4762, 6)},
    {9, R(0x4700, 2), R(0x4700, 2), R(0x4700, 2), R(0x4700, 2), R(0x1182, 8)},
    {10, R(0x4700, 1), R(0x4700, 1), R(0x4700, 1), R(0x4700, 1), R(0x118B, 1)},
    {15, R(0x4731, 1), R(0x4720, 8), R(0x4720, 8), R(0x4720, 8), R(0x4720, 8)},
    {16, R(0x4710, 8), R(0x4710, 8), R(0x4710, 8), R(0x4710, 8), R(0x4710, 8)},
    {17, R(0x4718, 8), R(0x4718, 8), R(0x4718, 8), R(0x4718, 8), R(0x4718, 8)},
    {18, R(0x4708, 8), R(0x4708, 8), R(0x4708, 8), R(0x4708, 8), R(0x4708, 8)},
    {19, R(0x4701, 7), R(0x4701, 7), R(0x4701, 7), R(0x4701, 7), R(0x4701, 7)},
    {20, kNone, kNone, kNone, kNone, R(0x1108, 6)},
    {21, kNone, kNone, kNone, kNone, R(0x1116, 6)},
    {22, kNone, kNone, kNone, kNone, R(0x1120, 8)},
    {23, kNone, kNone, kNone, kNone, R(0x1100, 8)},
    {24, kNone, kNone, kNone, kNone, R(0x4756, 1)},
    {25, R(0x4720, 8), R(0x4730, 7), R(0x4730, 7), R(0x4730, 7), R(0x4730, 7)},
    {26, kNone, R(0x4737, 2), R(0x4737, 2), R(0x4737, 2), R(0x4737, 2)},
    {27, kNone, kNone, kNone, kNone, R(0x1128, 8)},
    {28, kNone, kNone, kNone, kNone, R(0x4760, 8)},
    {29, kNone, kNone, kNone, kNone, R(0x1180, 1)},
    {30, kNone, kNone, kNone, kNone, R(0x111C, 3)},
    {31, kNone, kNone, kNone, kNone, R(0x110E, 7)},
    {32, kNone, kNone, kNone, kNone, R(0x475F, 1)},
};

// The count alone decides, so the register in kNone is never compared. Step 26 gives nullopt for
// KVL, but {0x03, 0x4737, 2} for KVM.
std::optional<PollRequest> Expected(const PollRequest& r) {
    if (r.Count == 0) return std::nullopt;
    return r;
}

TEST(PollTable, EveryStepOfEveryFamilyReadsItsRegisters) {
    for (const Row& row : kTable) {
        // A failed EXPECT does not stop the loop, so the trace is what tells which row a mismatch
        // belongs to.
        SCOPED_TRACE("step " + std::to_string(row.step));
        EXPECT_EQ(PollRequestFor(row.step, A, false), Expected(row.kvl));
        EXPECT_EQ(PollRequestFor(row.step, B, false), Expected(row.kvm));
        EXPECT_EQ(PollRequestFor(row.step, C, false), Expected(row.kvn));
        EXPECT_EQ(PollRequestFor(row.step, C, true), Expected(row.kvnReduced));
        EXPECT_EQ(PollRequestFor(row.step, G, false), Expected(row.kv7));
        // Only a KVN has a reduced register set.
        EXPECT_EQ(PollRequestFor(row.step, B, true), Expected(row.kvm));
    }
}

TEST(PollTable, IdentificationIsTheControllersOwnReadForEveryFamily) {
    const PollRequest ident{0x67, 0x0012, 3};
    // The unknown model belongs in this list, as a station has to be asked before its model is
    // known.
    for (std::uint8_t model : {A, B, C, G, link::kModelUnknown})
        EXPECT_EQ(PollRequestFor(0, model, false), ident);
}

TEST(PollTable, StepsOutsideTheCycleAreNeverSent) {
    // 11 to 14 lie in the gap between the two ranges; -1 and 33 are just beyond the ends.
    for (int step : {-1, 11, 12, 13, 14, 33})
        for (std::uint8_t model : {A, B, C, G}) EXPECT_FALSE(PollRequestFor(step, model, false));
}

TEST(PollTable, AStationNotYetIdentifiedIsPolledWithTheSharedLayout) {
    for (int step = 1; step <= 10; ++step)
        EXPECT_EQ(PollRequestFor(step, link::kModelUnknown, false), PollRequestFor(step, B, false))
            << step;
}

}  // namespace
}  // namespace korvex::monitor
