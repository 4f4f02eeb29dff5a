/*
 * Checks a 256-byte parameter image that can be reached in two ways: through registers that map to
 * one byte, a byte pair or a few bits, and through a port whose words carry an index and a byte.
 * The central path uploads the image through the port, derives from those bytes the list of writes
 * a download sends, and plays that list into the same image or a factory one, which must end up
 * byte for byte equal. Tables of single writes then pin down which bytes each register touches,
 * what it reads back and what is refused.
 */
#include "sim/parameter_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace korvex::sim {
namespace {

using Body = std::array<std::uint8_t, 256>;

// For the port register, Value holds the byte's index in its upper half and the byte in its lower
// half; for other registers it is the plain register value.
struct Item {
    std::uint16_t Reg;
    std::uint16_t Value;
};

// Writes to this register must go through WritePort, since the image's own Write answers NotHere
// for it.
constexpr std::uint16_t kWritablePort = 0x474C;

// The high byte comes first, and the result is 0 to 65535: bytes 0xFF, 0x38 give 65336, which as a
// 16-bit word is -200.
int Pair(const Body& b, int i) { return b[i] * 256 + b[i + 1]; }
// Keeps the low 16 bits, so a negative value becomes its two's complement word: -15 gives 0xFFF1.
std::uint16_t Word(int v) { return static_cast<std::uint16_t>(v); }

// The writes the program's parameter download sends for an uploaded image, worked out here on
// their own from the image bytes, item by item as the download table gives them. The KVL key
// lock (item 19) is included: whether the program sends it depends on the firmware version,
// not on the image.
std::vector<Item> DownloadItems(Family family, const Body& b) {
    // The order of the list matters, because some writes depend on what earlier ones have set. A
    // family without a branch below gets an empty list.
    std::vector<Item> items;
    const auto add = [&items](int reg, int value) { items.push_back({Word(reg), Word(value)}); };
    if (family == Family::KVL) {
        // Bit 0 is the write permission and goes out set, whatever the image holds; its real value
        // follows as the last item, to 0x471A. A byte of 0x04 is sent as 0x05, and the closing 0
        // turns it back into 0x04.
        add(0x470F, (b[10] & 0x0F) | 1);
        add(0x4710, b[12]);
        add(0x4711, b[13]);
        add(0x4712, b[28]);
        add(0x4713, b[30]);
        add(0x470E, b[29]);
        add(0x4715, b[14]);
        add(0x4716, b[15]);
        // Entry i belongs to register 0x4701 + i, so the offset 18 at entry 6 is what 0x4707
        // holds.
        const int pairs[] = {0, 2, 4, 6, 8, 16, 18, 20, 22, 24, 26};
        for (int i = 0; i < 11; ++i) add(0x4701 + i, Pair(b, pairs[i]));
        add(0x4731, b[11]);
        add(0x471A, (b[10] & 1) ? 1 : 0);
    } else if (family == Family::KVM) {
        const int bytes[] = {12, 14, 15, 19, 48, 49, 50, 13, 51, 16, 17, 18};
        // The first byte goes out with bit 7 cleared and the permission bit set; 0x4726 at the end
        // of this branch sends the real permission.
        for (int i = 0; i < 12; ++i) add(0x4717 + i, i == 0 ? (b[12] & 0x7F) | 1 : b[bytes[i]]);
        add(0x4701, Pair(b, 24));
        const int pairs[] = {20, 22, 0, 2, 4, 6, 8, 10, 26, 28, 30, 32, 34, 40, 42, 36, 38};
        // With this bit set the range is limited before it is sent: the value for 0x4704 to at
        // most 9999, the one for 0x4705 to at least -999. A lower end of -1024 goes out as -999
        // (0xFC19), while -500 stays.
        const bool fourDigits = (b[12] & 0x10) != 0;
        for (int i = 0; i < 17; ++i) {
            int v = Pair(b, pairs[i]);
            if (fourDigits && i == 0) v = std::min(v, 9999);
            if (fourDigits && i == 1 && static_cast<std::int16_t>(v) < -999) v = -999;
            add(0x4704 + i, v);
        }
        // 0x1017 has two meanings, chosen by the input type in byte 14: below 13 it is the
        // four-digit switch in byte 12, from 13 on it is byte 52. The input type has already gone
        // out to 0x4718, so the receiving image reads this value the same way; otherwise a 3 meant
        // for byte 52 would be refused as a switch value.
        add(0x1017, b[14] < 13 ? ((b[12] & 0x10) ? 1 : 0) : b[52]);
        // The pair at 179 starts at an odd offset, and its second byte, 180, is sent once more by
        // the port writes below with the same value.
        const int extended[] = {100, 104, 106, 108, 179, 110, 112};
        for (int i = 0; i < 7; ++i) add(0x1018 + i, Pair(b, extended[i]));
        // These two loops cover bytes 124 to 143 and 180 to 219. For n = 38 the index is 124, so a
        // byte of 0x26 is sent as 0x7C26.
        for (int n = 38; n <= 57; ++n) add(kWritablePort, ((n + 0x56) << 8) + b[n + 0x56]);
        for (int n = 58; n <= 97; ++n) add(kWritablePort, ((n + 0x7A) << 8) + b[n + 0x7A]);
        // Kept last, so that the permission bit forced on above ends as it was in the image.
        add(0x4726, (b[12] & 1) ? 1 : 0);
    } else if (family == Family::KVN) {
        const int bytes[] = {12, 14, 15, 54, 48, 49};
        // This family has no 0x4726 in its image, so no later item takes back the permission bit
        // set here.
        for (int i = 0; i < 6; ++i) add(0x4717 + i, i == 0 ? (b[12] & 0x7F) | 1 : b[bytes[i]]);
        add(0x471F, b[55]);
        add(0x4720, b[16]);
        add(0x4721, b[17]);
        add(0x4701, Pair(b, 24));
        const int range[] = {20, 22, 0, 2, 4, 6};
        for (int i = 0; i < 6; ++i) add(0x4704 + i, Pair(b, range[i]));
        // These start at 0x470C; 0x470A and 0x470B are left out of the list, the latter being
        // refused by the image.
        const int pid[] = {26, 28, 30, 32, 34, 40, 42, 36, 38};
        for (int i = 0; i < 9; ++i) add(0x470C + i, Pair(b, pid[i]));
        // Byte 15 is the control mode behind 0x4719, and 2 is manual control, the one mode in
        // which both outputs are sent.
        if (b[15] == 2) {
            add(0x4702, Pair(b, 100));
            add(0x4703, Pair(b, 102));
        }
    }
    return items;
}

// 256 reads of the image port from wherever it stands, stored by the index each word carries.
Body Upload(ParameterImage& image, std::string& fault) {
    Body body{};
    // The expected index counts on from here and wraps: starting at 77, read 179 should carry
    // index 0. Just the first mismatch is kept in `fault`, and the reads go on regardless.
    const int first = image.PortIndex();
    for (int n = 0; n < 256; ++n) {
        const std::uint16_t word = image.ReadPort();
        if ((word >> 8) != (first + n) % 256 && fault.empty())
            fault = "read " + std::to_string(n) + " carried index " + std::to_string(word >> 8);
        body[word >> 8] = static_cast<std::uint8_t>(word & 0xFF);
    }
    return body;
}

// Sends the download; the first write that is not taken is reported.
std::string Download(ParameterImage& image, const std::vector<Item>& items) {
    // Stops at the first refusal, with the earlier writes already in the image. Port writes give
    // no result to check, and an empty string means that every register write was taken.
    for (const Item& item : items) {
        if (item.Reg == kWritablePort) {
            image.WritePort(item.Value);
        } else if (image.Write(item.Reg, item.Value) != AccessResult::Ok) {
            return "write of " + std::to_string(item.Value) + " to register " +
                   std::to_string(item.Reg) + " refused";
        }
    }
    return {};
}

// A register listed twice would collapse into one map entry, so duplicates have to be looked for
// separately.
std::map<std::uint16_t, std::uint16_t> ReadAll(const ParameterImage& image) {
    std::map<std::uint16_t, std::uint16_t> values;
    for (std::uint16_t reg : image.BackedRegisters()) {
        std::uint16_t v = 0;
        EXPECT_EQ(image.Read(reg, v), AccessResult::Ok) << reg;
        values[reg] = v;
    }
    return values;
}

struct Setting {
    std::uint16_t Reg;
    std::uint16_t Value;
};

// Settings are written in the order given, which matters for the linear input: 0x4718 must be 15
// before 0x1017 can take a 3.
struct ImageCase {
    const char* Name;
    Family Fam;
    std::vector<Setting> Settings;  // register writes from the factory image
    // Whether the download writes every register the image backs (a KVN sends its manual
    // outputs only in manual control).
    bool DownloadCoversAll;
};

const std::vector<ImageCase>& ImageCases() {
    static const std::vector<ImageCase> cases = {
        {"KVL factory", Family::KVL, {}, true},
        {"KVL edited",
         Family::KVL,
         {{0x4701, 2345}, {0x4707, Word(-200)}, {0x470F, 0x05}, {0x4731, 11}, {0x4710, 11}},
         true},
        {"KVM factory (thermocouple)", Family::KVM, {}, true},
        {"KVM four-digit range, negative values",
         Family::KVM,
         {{0x1017, 1}, {0x4705, Word(-500)}, {0x471D, Word(-15)}, {0x4701, Word(-100)}},
         true},
        {"KVM linear input", Family::KVM, {{0x4718, 15}, {0x1017, 3}, {0x101C, 0x1234}}, true},
        {"KVN factory (PID)", Family::KVN, {}, false},
        {"KVN manual control", Family::KVN, {{0x4719, 2}, {0x4703, 125}}, true},
    };
    return cases;
}

ParameterImage Prepared(const ImageCase& c) {
    ParameterImage image(c.Fam);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    for (const Setting& s : c.Settings)
        EXPECT_EQ(image.Write(s.Reg, s.Value), AccessResult::Ok) << c.Name << " reg " << s.Reg;
    return image;
}

TEST(ParameterImage, UploadThenDownloadLeavesImageAndRegistersAsTheyWere) {
    for (const ImageCase& c : ImageCases()) {
        ParameterImage image = Prepared(c);
        // The port need not stand at 0: the words carry their index, and the reads wrap.
        for (int i = 0; i < 77; ++i) image.ReadPort();
        // Taken after the extra reads, so it is compared with an upload that starts at index 77
        // and wraps past 255.
        const Body before = image.Bytes();
        const auto registersBefore = ReadAll(image);

        std::string fault;
        const Body uploaded = Upload(image, fault);
        EXPECT_EQ(fault, "") << c.Name;
        EXPECT_EQ(uploaded, before) << c.Name;
        const std::vector<Item> items = DownloadItems(c.Fam, uploaded);
        // Each register shows what the download sends for it; the KVM's PV offset, a signed
        // byte, reads as the negative word of the byte the download sends.
        for (const Item& item : items) {
            if (item.Reg == kWritablePort) continue;
            std::uint16_t expected = item.Value;
            // A byte of 0xF1 is sent as 0x00F1 but reads back as 0xFFF1, which is -15.
            if (c.Fam == Family::KVM && item.Reg == 0x471D)
                expected = Word(static_cast<std::int8_t>(item.Value & 0xFF));
            std::uint16_t v = 0;
            EXPECT_EQ(image.Read(item.Reg, v), AccessResult::Ok) << c.Name << " reg " << item.Reg;
            EXPECT_EQ(v, expected) << c.Name << " reg " << item.Reg;
        }
        // The list goes back into the image it came from, so a write that lands on a wrong byte or
        // drops a bit shows in the comparison below.
        EXPECT_EQ(Download(image, items), "") << c.Name;

        EXPECT_EQ(image.Bytes(), before) << c.Name;
        EXPECT_EQ(ReadAll(image), registersBefore) << c.Name;

        std::set<std::uint16_t> written;
        for (const Item& item : items)
            if (item.Reg != kWritablePort) written.insert(item.Reg);
        const std::vector<std::uint16_t> backed = image.BackedRegisters();
        const std::set<std::uint16_t> backedSet(backed.begin(), backed.end());
        // The set drops duplicates, so equal sizes mean that each register is listed once.
        EXPECT_EQ(backedSet.size(), backed.size()) << c.Name << ": a register listed twice";
        if (c.DownloadCoversAll) {
            EXPECT_EQ(written, backedSet) << c.Name;
        }
    }
}

TEST(ParameterImage, DownloadOfAnotherImageReproducesItByteForByte) {
    // A station at factory settings takes the download of an image edited elsewhere: every
    // register write has to land on the bytes it came from.
    for (const ImageCase& c : ImageCases()) {
        // A target at factory settings already equals an unedited source, so such a case would
        // prove nothing.
        if (c.Settings.empty()) continue;
        ParameterImage source = Prepared(c);
        // The ends of both port-written ranges, plus 0xC7 inside the second, get values derived
        // from their own index (0x7C gets 0x26), so a byte stored at the wrong index is noticed.
        if (c.Fam == Family::KVM)
            for (int a : {0x7C, 0x8F, 0xB4, 0xC7, 0xDB})
                source.WritePort(Word((a << 8) | (a ^ 0x5A)));
        std::string fault;
        const Body uploaded = Upload(source, fault);
        ParameterImage target(c.Fam);
        EXPECT_EQ(Download(target, DownloadItems(c.Fam, uploaded)), "") << c.Name;
        EXPECT_EQ(target.Bytes(), source.Bytes()) << c.Name;
    }
}

// ReadBack is separate from Value because a KVM PV offset written as 0x00F1 reads back
// sign-extended as 0xFFF1.
struct ChangeCase {
    const char* Name;
    Family Fam;
    std::vector<Setting> Before;
    std::uint16_t Reg;
    std::uint16_t Value;
    std::uint16_t ReadBack;
    std::vector<std::pair<int, std::uint8_t>> Bytes;  // offset, new value; all others stay
};

TEST(ParameterImage, AWrittenRegisterChangesExactlyItsBytes) {
    // clang-format off
    const std::vector<ChangeCase> cases = {
        {"KVL SV", Family::KVL, {}, 0x4701, 1234, 1234, {{0, 0x04}, {1, 0xD2}}},
        {"KVL range lower, negative", Family::KVL, {}, 0x4707, 0xFF38, 0xFF38, {{18, 0xFF}, {19, 0x38}}},
        {"KVL write permission off", Family::KVL, {}, 0x471A, 0, 0, {{10, 0x00}}},
        {"KVL option word, permission bit included", Family::KVL, {}, 0x470F, 0x04, 0x04, {{10, 0x04}}},
        {"KVL key lock", Family::KVL, {}, 0x4731, 11, 11, {{11, 11}}},
        {"KVL control period", Family::KVL, {}, 0x4712, 5, 5, {{28, 5}}},
        {"KVM SV", Family::KVM, {}, 0x4701, 1500, 1500, {{24, 0x05}, {25, 0xDC}}},
        {"KVM hysteresis 2", Family::KVM, {}, 0x4714, 0x0102, 0x0102, {{38, 0x01}, {39, 0x02}}},
        {"KVM write permission off", Family::KVM, {}, 0x4726, 0, 0, {{12, 0x00}}},
        {"KVM four-digit switch (thermocouple input)", Family::KVM, {}, 0x1017, 1, 1, {{12, 0x11}}},
        {"KVM four-digit switch (last RTD input)", Family::KVM, {{0x4718, 12}}, 0x1017, 1, 1, {{12, 0x11}}},
        {"KVM extended byte (first linear input)", Family::KVM, {{0x4718, 13}}, 0x1017, 7, 7, {{52, 7}}},
        {"KVM PV offset -1.5", Family::KVM, {}, 0x471D, 0xFFF1, 0xFFF1, {{50, 0xF1}}},
        {"KVM PV offset as the download sends it", Family::KVM, {}, 0x471D, 0x00F1, 0xFFF1, {{50, 0xF1}}},
        {"KVM PV offset -12.8", Family::KVM, {}, 0x471D, 0xFF80, 0xFF80, {{50, 0x80}}},
        {"KVM extended word at an odd offset", Family::KVM, {}, 0x101C, 0x1234, 0x1234, {{179, 0x12}, {180, 0x34}}},
        {"KVM key lock", Family::KVM, {}, 0x471E, 11, 11, {{13, 11}}},
        {"KVN manual output 1", Family::KVN, {}, 0x4702, 750, 750, {{100, 0x02}, {101, 0xEE}}},
        {"KVN output 1 function", Family::KVN, {}, 0x471A, 3, 3, {{54, 3}}},
        {"KVN output 2 function", Family::KVN, {}, 0x471F, 1, 1, {{55, 1}}},
        {"KVN P", Family::KVN, {}, 0x470C, 455, 455, {{26, 0x01}, {27, 0xC7}}},
    };
    // clang-format on
    for (const ChangeCase& c : cases) {
        ParameterImage image(c.Fam);
        for (const Setting& s : c.Before) ASSERT_EQ(image.Write(s.Reg, s.Value), AccessResult::Ok);
        // Copied after the preparing writes, so only the bytes of the write under test count as
        // changes.
        Body expected = image.Bytes();
        for (const auto& [offset, value] : c.Bytes) expected[offset] = value;
        EXPECT_EQ(image.Write(c.Reg, c.Value), AccessResult::Ok) << c.Name;
        EXPECT_EQ(image.Bytes(), expected) << c.Name;
        std::uint16_t v = 0;
        EXPECT_EQ(image.Read(c.Reg, v), AccessResult::Ok) << c.Name;
        EXPECT_EQ(v, c.ReadBack) << c.Name;
    }
}

struct RefusedCase {
    const char* Name;
    Family Fam;
    std::vector<Setting> Before;
    std::uint16_t Reg;
    std::uint16_t Value;
    AccessResult Expected;
};

// The limits are tried just outside: a KVM PV offset may be 0 to 0xFF or 0xFF80 to 0xFFFF, so
// 0x0100 and 0xFF7F are refused.
TEST(ParameterImage, RefusesValuesItCannotHoldAndRegistersItDoesNotBack) {
    // clang-format off
    const std::vector<RefusedCase> cases = {
        {"KVL byte register above 0xFF", Family::KVL, {}, 0x4710, 0x100, AccessResult::IllegalValue},
        {"KVL byte register given a negative word", Family::KVL, {}, 0x4713, 0xFFFF, AccessResult::IllegalValue},
        {"KVL permission is 0 or 1", Family::KVL, {}, 0x471A, 2, AccessResult::IllegalValue},
        {"KVM permission is 0 or 1", Family::KVM, {}, 0x4726, 0x8001, AccessResult::IllegalValue},
        {"KVM four-digit switch is 0 or 1", Family::KVM, {}, 0x1017, 2, AccessResult::IllegalValue},
        {"KVM extended byte (linear input)", Family::KVM, {{0x4718, 13}}, 0x1017, 0x100, AccessResult::IllegalValue},
        {"KVM PV offset above 0xFF", Family::KVM, {}, 0x471D, 0x0100, AccessResult::IllegalValue},
        {"KVM PV offset below -128", Family::KVM, {}, 0x471D, 0xFF7F, AccessResult::IllegalValue},
        {"KVN control mode word", Family::KVN, {}, 0x4719, 0xFFFF, AccessResult::IllegalValue},
        {"KVL PV offset lives elsewhere", Family::KVL, {}, 0x4714, 1, AccessResult::NotHere},
        {"KVL output limit lives elsewhere", Family::KVL, {}, 0x470C, 100, AccessResult::NotHere},
        {"KVM output level is no image register", Family::KVM, {}, 0x4702, 1, AccessResult::NotHere},
        {"KVN has no 0x4726 in its image", Family::KVN, {}, 0x4726, 1, AccessResult::NotHere},
        {"KVN link configuration", Family::KVN, {}, 0x470B, 0x0101, AccessResult::NotHere},
        {"KVN has no extended block", Family::KVN, {}, 0x1017, 0, AccessResult::NotHere},
        {"the port is not a register of the image", Family::KVM, {}, 0x474C, 0x7C00, AccessResult::NotHere},
        {"KV7 moves its parameters as registers", Family::KV7, {}, 0x4701, 1000, AccessResult::NotHere},
    };
    // clang-format on
    for (const RefusedCase& c : cases) {
        ParameterImage image(c.Fam);
        for (const Setting& s : c.Before) ASSERT_EQ(image.Write(s.Reg, s.Value), AccessResult::Ok);
        const Body before = image.Bytes();
        EXPECT_EQ(image.Write(c.Reg, c.Value), c.Expected) << c.Name;
        EXPECT_EQ(image.Bytes(), before) << c.Name;
        // A register the image does not back must be refused for reading too, whereas IllegalValue
        // is about the value alone.
        if (c.Expected == AccessResult::NotHere) {
            std::uint16_t v = 0;
            EXPECT_EQ(image.Read(c.Reg, v), AccessResult::NotHere) << c.Name;
        }
    }
}

TEST(ParameterImage, PortWriteStoresOneByteAndLeavesTheReadPositionAlone) {
    ParameterImage image(Family::KVM);
    for (int i = 0; i < 10; ++i) image.ReadPort();
    Body expected = image.Bytes();
    expected[0x85] = 0x5A;
    image.WritePort(0x855A);
    EXPECT_EQ(image.Bytes(), expected);
    // Ten reads have moved the position from 0 to 10; had the port write moved it, this word would
    // carry another index.
    EXPECT_EQ(image.ReadPort() >> 8, 10);
    // The read above has left the position at 11, so getting index 0 next shows that the rewind
    // works.
    image.RewindPort();
    EXPECT_EQ(image.ReadPort(), (0 << 8) | expected[0]);
    EXPECT_EQ(image.ReadPort(), (1 << 8) | expected[1]);
}

}  // namespace
}  // namespace korvex::sim
