/*
 * Checks how a ProgramStore takes program downloads and gives them back, for the families KVM,
 * KVN, KVL and KV7. MakeSet builds a ProgramSet, KvmDownload or Kv7Download turns it into register
 * writes, and Send replays them on the store. The result is compared in the store's own Program
 * records by ExpectHolds and in the words of an upload, which DecodeSteps turns back into steps. A
 * ParameterImage follows the store's writes once it has been shared with it. The other tests pin
 * the value ranges, the readable registers and the effect of a refused write.
 */
#include "sim/program_store.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/parameter_image.h"

namespace korvex::sim {
namespace {

// One register write of a download. The order in a list counts, since Send replays it from front
// to back.
struct Item {
    std::uint16_t Reg;
    std::uint16_t Value;
};

// Keeps the low 16 bits, so a negative set point becomes its two's complement register word: -900
// turns into 0xFC7C.
std::uint16_t Word(int v) { return static_cast<std::uint16_t>(v); }

// A program set as the program editor holds it.
struct ProgramSet {
    // Counted from zero: a store with 8 programs accepts 0 to 7, one with 16 accepts 0 to 15.
    int Start = 0;
    int StartStep = 0;  // KV7
    std::vector<Program> Programs;
};

bool Same(const ProgramStep& a, const ProgramStep& b) {
    return a.SetPoint == b.SetPoint && a.Minutes == b.Minutes;
}
bool Same(const std::vector<ProgramStep>& a, const std::vector<ProgramStep>& b) {
    // Comparing the sizes first keeps b[i] in range below and makes a missing or extra step count
    // as a difference.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!Same(a[i], b[i])) return false;
    return true;
}

// Values that differ from program to program and step to step, negative set points included;
// the last program ends the run with `end`.
ProgramSet MakeSet(int programs, int steps, int start, int startStep, int end) {
    ProgramSet set{start, startStep, {}};
    for (int p = 0; p < programs; ++p) {
        Program prog;
        // 3 shares no factor with 8 or 16, so the programs get different last steps, and the
        // remainder stays within 0 to steps - 1. With 8 steps they are 0, 3, 6, 1, 4, 7, 2, 5.
        prog.LastStep = (p * 3) % steps;
        // With 16 programs the largest value is 15 * 15 + 1 = 226, still within the limit of 255
        // cycles.
        prog.Cycles = p * 15 + 1;
        prog.Next = p + 1 < programs ? p + 1 : end;
        for (int s = 0; s < steps; ++s) {
            // k numbers the steps across all programs. Set points run from -900 at k = 0 to 8535
            // at k = 255, which fits an int16; the minutes wrap below 901, so k = 129 gives 903 %
            // 901 = 2.
            const int k = p * steps + s;
            prog.Steps.push_back({static_cast<std::int16_t>(k * 37 - 900), Word((k * 7) % 901)});
        }
        set.Programs.push_back(prog);
    }
    return set;
}

// The 153 writes of a KVM or KVN program download, register 0x4767 + index.
std::vector<Item> KvmDownload(const ProgramSet& set) {
    std::vector<Item> items;
    // The index falls into blocks: 0 is the start program, 1 to 8 the last steps, 9 to 16 the
    // cycles, 17 to 24 the next programs, and 25 to 152 the 64 steps with two words apiece. The
    // steps therefore begin at 0x4767 + 25 = 0x4780 and end at 0x47FF.
    for (int a = 0; a <= 152; ++a) {
        int v = 0;
        if (a == 0) {
            v = set.Start;
        } else if (a <= 8) {
            v = set.Programs[a - 1].LastStep;
        } else if (a <= 16) {
            v = set.Programs[a - 9].Cycles;
        } else if (a <= 24) {
            v = set.Programs[a - 17].Next;
        } else {
            // Odd indexes carry a set point and the even index after it the minutes of the same
            // step. Index 42 gives k = (42 - 26) / 2 = 8, which is program 1, step 0, minutes,
            // sent to register 0x4791.
            const int k = a % 2 == 1 ? (a - 25) / 2 : (a - 26) / 2;
            const ProgramStep& s = set.Programs[k / 8].Steps[k % 8];
            v = a % 2 == 1 ? s.SetPoint : s.Minutes;
        }
        items.push_back({Word(0x4767 + a), Word(v)});
    }
    return items;
}

// The 563 writes of a KV7 program download.
std::vector<Item> Kv7Download(const ProgramSet& set) {
    std::vector<Item> items;
    items.push_back({0x4767, Word(set.Start)});
    items.push_back({0x4760, Word(set.StartStep)});
    for (int p = 0; p < 16; ++p)
        items.push_back({Word(0x1400 + p), Word(set.Programs[p].LastStep)});
    for (int p = 0; p < 16; ++p) items.push_back({Word(0x1410 + p), Word(set.Programs[p].Cycles)});
    for (int p = 0; p < 16; ++p) items.push_back({Word(0x1420 + p), Word(set.Programs[p].Next)});
    for (int a = 50; a <= 561; ++a) {
        // Here the even index holds the set point, the reverse of the KVM list, and a program has
        // 16 steps. Index 83 gives k = (83 - 51) / 2 = 16, which is program 1, step 0, minutes,
        // sent to 0x1200 + 33 = 0x1221.
        const int k = a % 2 == 0 ? (a - 50) / 2 : (a - 51) / 2;
        const ProgramStep& s = set.Programs[k / 16].Steps[k % 16];
        items.push_back({Word(0x1200 + (a - 50)), Word(a % 2 == 0 ? s.SetPoint : s.Minutes)});
    }
    // Writing 1 here is what DownloadsEnded counts, so it follows the data it closes.
    items.push_back({0x1129, 1});
    return items;
}

// Stops at the first refused write and describes it with decimal numbers; an empty result means
// that all writes were accepted. The tests compare the result with "" so that a failure prints the
// register concerned.
std::string Send(ProgramStore& store, const std::vector<Item>& items) {
    for (const Item& item : items)
        if (store.Write(item.Reg, item.Value) != AccessResult::Ok)
            return "write of " + std::to_string(item.Value) + " to " + std::to_string(item.Reg) +
                   " refused";
    return {};
}

// Takes four bytes per step, high byte first: set point, then minutes. FC 7C 00 07 becomes -900
// and 7 minutes, the cast to int16 restoring the sign. Writing the bound as i + 3 < size avoids an
// unsigned underflow on an empty image and skips an incomplete group at the end.
std::vector<ProgramStep> DecodeSteps(const std::vector<std::uint8_t>& image) {
    std::vector<ProgramStep> steps;
    for (std::size_t i = 0; i + 3 < image.size(); i += 4)
        steps.push_back({static_cast<std::int16_t>((image[i] << 8) | image[i + 1]),
                         Word((image[i + 2] << 8) | image[i + 3])});
    return steps;
}

// Takes the number of programs from the set, so it serves both 8 and 16 programs. The start step
// is not compared here; the KV7 test checks it separately. `what` labels the failures, which do
// not stop the test.
void ExpectHolds(const ProgramStore& store, const ProgramSet& set, const std::string& what) {
    EXPECT_EQ(store.StartProgram(), set.Start) << what;
    for (int p = 0; p < static_cast<int>(set.Programs.size()); ++p) {
        const Program& got = store.ProgramAt(p);
        const Program& want = set.Programs[p];
        EXPECT_EQ(got.LastStep, want.LastStep) << what << " program " << p;
        EXPECT_EQ(got.Cycles, want.Cycles) << what << " program " << p;
        EXPECT_EQ(got.Next, want.Next) << what << " program " << p;
        EXPECT_TRUE(Same(got.Steps, want.Steps)) << what << " program " << p;
    }
}

TEST(ProgramStore, KvmDownloadShowsInTheStepImageAndTheParameterImage) {
    for (Family family : {Family::KVM, Family::KVN}) {
        const std::string name(FamilyName(family));
        ParameterImage image(family);
        ProgramStore store(family);
        // Sharing comes before the download, so the writes that follow must show up in the image
        // read below.
        store.ShareParameterImage(&image);
        const ProgramSet set = MakeSet(8, 8, 5, 0, 8);
        ASSERT_EQ(Send(store, KvmDownload(set)), "") << name;
        ExpectHolds(store, set, name);

        // The program upload: the parameter image first, then the step image, 256 reads each.
        std::array<std::uint8_t, 256> parameters{};
        for (int n = 0; n < 256; ++n) {
            const std::uint16_t w = image.ReadPort();
            // The high byte of a port word is the index and the low byte the value, which the cast
            // keeps.
            parameters[w >> 8] = static_cast<std::uint8_t>(w);
        }
        std::vector<std::uint8_t> steps(256);
        for (int n = 0; n < 256; ++n) {
            std::uint16_t w = 0;
            ASSERT_EQ(store.Read(0x474D, w), AccessResult::Ok);
            // On a new store the first read must deliver index 0. 256 reads then cover 64 steps of
            // 4 bytes, so the whole buffer is filled before it is decoded.
            EXPECT_EQ(w >> 8, n) << name;
            steps[w >> 8] = static_cast<std::uint8_t>(w);
        }
        EXPECT_EQ(parameters[231], set.Start) << name;
        const std::vector<ProgramStep> decoded = DecodeSteps(steps);
        for (int p = 0; p < 8; ++p) {
            EXPECT_EQ(parameters[232 + p], set.Programs[p].LastStep) << name << " program " << p;
            EXPECT_EQ(parameters[240 + p], set.Programs[p].Cycles) << name << " program " << p;
            EXPECT_EQ(parameters[248 + p], set.Programs[p].Next) << name << " program " << p;
            for (int s = 0; s < 8; ++s)
                EXPECT_TRUE(Same(decoded[p * 8 + s], set.Programs[p].Steps[s]))
                    << name << " step " << p * 8 + s;
        }
        // The port wraps: the next read is index 0 again.
        std::uint16_t w = 0;
        store.Read(0x474D, w);
        EXPECT_EQ(w >> 8, 0) << name;
    }
}

// Follows one value in both directions: a register write must reach the image bytes, and a byte
// written through the image port must reach the program records and the registers.
TEST(ProgramStore, SharedImageAndProgramRegistersAreOneStore) {
    ParameterImage image(Family::KVM);
    ProgramStore store(Family::KVM);
    // Unshared, a factory image already describes the factory programs.
    EXPECT_EQ(image.Bytes()[231], store.StartProgram());
    for (int p = 0; p < 8; ++p) {
        EXPECT_EQ(image.Bytes()[232 + p], store.ProgramAt(p).LastStep) << p;
        EXPECT_EQ(image.Bytes()[240 + p], store.ProgramAt(p).Cycles) << p;
        EXPECT_EQ(image.Bytes()[248 + p], store.ProgramAt(p).Next) << p;
    }
    ASSERT_EQ(store.Write(0x4767, 6), AccessResult::Ok);  // not yet shared: the image stays
    EXPECT_EQ(image.Bytes()[231], kFactoryStartProgram);
    // Sharing brings the image up to the store's present state: the 6 written earlier replaces the
    // factory value without a further write.
    store.ShareParameterImage(&image);
    EXPECT_EQ(image.Bytes()[231], 6);

    ASSERT_EQ(store.Write(0x4772, 9), AccessResult::Ok);  // cycles of program 2
    EXPECT_EQ(image.Bytes()[242], 9);
    // 0xE703 splits into index 0xE7 = 231, the start program byte, and value 3. Below, 0xF904 is
    // index 249 = 248 + 1 with value 4.
    image.WritePort(0xE703);  // a byte written through the image port: start program 3
    EXPECT_EQ(store.StartProgram(), 3);
    std::uint16_t v = 0;
    EXPECT_EQ(store.Read(0x4767, v), AccessResult::Ok);
    EXPECT_EQ(v, 3);
    image.WritePort(0xF904);  // next program of program 1
    EXPECT_EQ(store.ProgramAt(1).Next, 4);
    // Stored looks at the value behind a register without a bus read, which KVM refuses for its
    // program registers.
    EXPECT_EQ(store.Stored(0x4779), 4);
}

TEST(ProgramStore, Kv7WordsReadBackAsWritten) {
    ProgramStore store(Family::KV7);
    const ProgramSet set = MakeSet(16, 16, 9, 4, 17);
    ASSERT_EQ(Send(store, Kv7Download(set)), "");
    EXPECT_EQ(store.DownloadsEnded(), 1);
    ExpectHolds(store, set, "KV7");
    EXPECT_EQ(store.StartStep(), 4);

    // The KV7 upload: 0x1200 + n for n = 0..559, then the start program and step.
    std::vector<std::uint8_t> steps(1024);
    std::vector<std::uint8_t> perProgram(48);
    // The range joins two blocks: words 0 to 511 are the 256 steps, and word 512 is register
    // 0x1400, where the last steps, cycles and next programs begin with 16 words apiece.
    for (int n = 0; n < 560; ++n) {
        std::uint16_t w = 0;
        ASSERT_EQ(store.Read(Word(0x1200 + n), w), AccessResult::Ok) << n;
        if (n < 512) {
            // The words are split high byte first, the layout DecodeSteps expects. Word 3, the
            // minutes of step 1, lands in bytes 6 and 7.
            steps[2 * n] = static_cast<std::uint8_t>(w >> 8);
            steps[2 * n + 1] = static_cast<std::uint8_t>(w);
        } else {
            // The low byte is enough here, because the largest value in this set is 226 cycles.
            perProgram[n - 512] = static_cast<std::uint8_t>(w);
        }
    }
    const std::vector<ProgramStep> decoded = DecodeSteps(steps);
    for (int p = 0; p < 16; ++p) {
        EXPECT_EQ(perProgram[p], set.Programs[p].LastStep) << p;
        EXPECT_EQ(perProgram[16 + p], set.Programs[p].Cycles) << p;
        EXPECT_EQ(perProgram[32 + p], set.Programs[p].Next) << p;
        for (int s = 0; s < 16; ++s)
            EXPECT_TRUE(Same(decoded[p * 16 + s], set.Programs[p].Steps[s])) << p << " " << s;
    }
    std::uint16_t start = 0;
    std::uint16_t startStep = 0;
    EXPECT_EQ(store.Read(0x4767, start), AccessResult::Ok);
    EXPECT_EQ(store.Read(0x4760, startStep), AccessResult::Ok);
    EXPECT_EQ(start, 9);
    EXPECT_EQ(startStep, 4);
    // A second end marker with no data before it still counts as another finished download.
    ASSERT_EQ(store.Write(0x1129, 1), AccessResult::Ok);
    EXPECT_EQ(store.DownloadsEnded(), 2);
}

// One write to a new store and the result it must give. When Expected is Ok, Value is also what
// the register must hold afterwards.
struct BoundCase {
    const char* Name;
    Family Fam;
    std::uint16_t Reg;
    std::uint16_t Value;
    AccessResult Expected;
};

TEST(ProgramStore, WritesOutsideTheRangesAreRefusedAndChangeNothing) {
    // Limits are tried from both sides and at both ends of a register block: 0x4768 belongs to
    // program 0, 0x476F to program 7. IllegalAddress marks a register that the family has but does
    // not let a master write, NotHere one that the family lacks. Set points are signed tenths, so
    // 0x8000 is -32768, or -3276.8.
    const std::vector<BoundCase> cases = {
        {"KVM start program 7", Family::KVM, 0x4767, 7, AccessResult::Ok},
        {"KVM start program 8", Family::KVM, 0x4767, 8, AccessResult::IllegalValue},
        {"KVM last step 7", Family::KVM, 0x476F, 7, AccessResult::Ok},
        {"KVM last step 8", Family::KVM, 0x4768, 8, AccessResult::IllegalValue},
        {"KVM cycles 255", Family::KVM, 0x4770, 255, AccessResult::Ok},
        {"KVM cycles 256", Family::KVM, 0x4777, 256, AccessResult::IllegalValue},
        {"KVM next 8 is the end", Family::KVM, 0x4778, 8, AccessResult::Ok},
        {"KVM next 9", Family::KVM, 0x477F, 9, AccessResult::IllegalValue},
        {"KVM set point -3276.8", Family::KVM, 0x4780, 0x8000, AccessResult::Ok},
        {"KVM last step time", Family::KVM, 0x47FF, 0xFFFF, AccessResult::Ok},
        {"KVM step image port is read only", Family::KVM, 0x474D, 0x0000,
         AccessResult::IllegalAddress},
        {"KVM has no start step", Family::KVM, 0x4760, 0, AccessResult::NotHere},
        {"KVM above the step block", Family::KVM, 0x4800, 0, AccessResult::NotHere},
        {"KVM program status word", Family::KVM, 0x4762, 1, AccessResult::NotHere},
        {"KVN start program 8", Family::KVN, 0x4767, 8, AccessResult::IllegalValue},
        {"KVL has no programs", Family::KVL, 0x4767, 0, AccessResult::NotHere},
        {"KVL has no step registers", Family::KVL, 0x4780, 0, AccessResult::NotHere},
        {"KV7 start program 15", Family::KV7, 0x4767, 15, AccessResult::Ok},
        {"KV7 start program 16", Family::KV7, 0x4767, 16, AccessResult::IllegalValue},
        {"KV7 start step 15", Family::KV7, 0x4760, 15, AccessResult::Ok},
        {"KV7 start step 16", Family::KV7, 0x4760, 16, AccessResult::IllegalValue},
        {"KV7 last step 15", Family::KV7, 0x140F, 15, AccessResult::Ok},
        {"KV7 last step 16", Family::KV7, 0x1400, 16, AccessResult::IllegalValue},
        {"KV7 cycles 256", Family::KV7, 0x1410, 256, AccessResult::IllegalValue},
        {"KV7 next 17 is end and stop", Family::KV7, 0x142F, 17, AccessResult::Ok},
        {"KV7 next 18", Family::KV7, 0x1420, 18, AccessResult::IllegalValue},
        {"KV7 last step time", Family::KV7, 0x13FF, 900, AccessResult::Ok},
        {"KV7 download end takes only 1", Family::KV7, 0x1129, 0, AccessResult::IllegalValue},
        {"KV7 above the program block", Family::KV7, 0x1430, 0, AccessResult::NotHere},
        {"KV7 below the program block", Family::KV7, 0x11FF, 0, AccessResult::NotHere},
        {"KV7 has no step image port", Family::KV7, 0x474D, 0, AccessResult::NotHere},
    };
    for (const BoundCase& c : cases) {
        ProgramStore store(c.Fam);
        // Taken before the write, because a refused write must leave exactly this, including an
        // empty optional.
        const std::optional<std::uint16_t> before = store.Stored(c.Reg);
        EXPECT_EQ(store.Write(c.Reg, c.Value), c.Expected) << c.Name;
        const std::optional<std::uint16_t> expected =
            c.Expected == AccessResult::Ok ? std::optional<std::uint16_t>(c.Value) : before;
        EXPECT_EQ(store.Stored(c.Reg), expected) << c.Name;
    }
    // A refused end marker must not be counted as a finished download either.
    ProgramStore kv7(Family::KV7);
    EXPECT_EQ(kv7.Write(0x1129, 2), AccessResult::IllegalValue);
    EXPECT_EQ(kv7.DownloadsEnded(), 0);
}

// On KVM and KVN the per-program and step registers refuse a read with IllegalAddress, so an
// upload goes through the image ports instead. The start program at 0x4767 is the exception, and
// KV7 reads its program registers directly.
TEST(ProgramStore, KvmProgramRegistersAreWriteOnly) {
    struct ReadCase {
        Family Fam;
        std::uint16_t Reg;
        AccessResult Expected;
    };
    const std::vector<ReadCase> cases = {
        {Family::KVM, 0x4767, AccessResult::Ok},
        {Family::KVM, 0x4768, AccessResult::IllegalAddress},
        {Family::KVN, 0x477F, AccessResult::IllegalAddress},
        {Family::KVM, 0x47FF, AccessResult::IllegalAddress},
        {Family::KVM, 0x4766, AccessResult::NotHere},
        {Family::KV7, 0x1201, AccessResult::Ok},
        {Family::KV7, 0x142F, AccessResult::Ok},
        // A KV7 parameter upload reads 0x1100..0x112F, the download-end register included.
        {Family::KV7, 0x1129, AccessResult::Ok},
    };
    for (const ReadCase& c : cases) {
        ProgramStore store(c.Fam);
        std::uint16_t v = 0;
        EXPECT_EQ(store.Read(c.Reg, v), c.Expected) << FamilyName(c.Fam) << " " << c.Reg;
    }
}

}  // namespace
}  // namespace korvex::sim
