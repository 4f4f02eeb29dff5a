// Upload, download and broadcast of the parameter image against simulated controllers: what
// goes on the wire, what the controllers hold afterwards, and how a refusal or a station that
// stops answering ends a transfer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "link/frame_codec.h"
#include "link/serial_port.h"
#include "monitor/monitor_texts.h"
#include "transfer_rig.h"

namespace korvex::params {
namespace {

using monitor::testing::Describe;
using monitor::testing::WireRequest;
using testing::ExpectVerified;
using testing::Held;
using testing::HeldBy;
using testing::OpenChanged;
using testing::ParFile;
using testing::RegisterOf;
using testing::Request;
using testing::ScratchFolder;
using testing::SetPair;
using testing::TransferRig;
using testing::Unlock;
using testing::WriteBytes;
using testing::Writes;
namespace text = transfer_text;
namespace names = monitor::names;

// Each case runs one upload on a fresh rig and compares the wire from the click on: the opening
// requests in full, then that the count of reads is exactly the family's. KV7 reads 108 different
// registers once each; the other three read a single port register 256 times, one byte of the
// image per read, and a KVL needs one guard write before that.
TEST(Upload, EachFamilyIsReadWordByWordFromItsPorts) {
    struct Case {
        sim::Family family;
        std::vector<std::string> first;  // guard, if any, and the first reads
        std::uint16_t lastRegister;
        std::size_t reads;
    };
    std::vector<std::string> kv7;
    // The KV7 list is built in full because every read names another register: 0x1001 to 0x103C
    // gives 60 and 0x1100 to 0x112F gives 48, together the 108 reads of its case.
    for (int r = 0x1001; r <= 0x103C; ++r)
        kv7.push_back(Request(1, "03", static_cast<std::uint16_t>(r), 1));
    for (int r = 0x1100; r <= 0x112F; ++r)
        kv7.push_back(Request(1, "03", static_cast<std::uint16_t>(r), 1));
    const std::vector<Case> cases = {
        {sim::Family::KV7, kv7, 0x112F, 108},
        {sim::Family::KVM, {Request(1, "03", 0x474C, 1)}, 0x474C, 256},
        {sim::Family::KVN, {Request(1, "03", 0x474C, 1)}, 0x474C, 256},
        {sim::Family::KVL,
         {Request(1, "06", 0x471B, link::kDefaultUnlockWord), Request(1, "03", 0x472F, 1)},
         0x472F,
         256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sim::FamilyName(c.family));
        TransferRig rig;
        rig.Add(c.family, 1);
        ASSERT_TRUE(rig.Watch(0, 1));
        // Taken after Watch, so that the requests which found the station are left out and wire[0]
        // is the upload's first request.
        const std::size_t from = rig.port.Writes.size();
        ASSERT_TRUE(rig.Upload());
        const std::vector<std::string> wire = rig.Wire(from);
        const std::size_t guards = c.family == sim::Family::KVL ? 1 : 0;
        // Strictly greater, because wire[guards + c.reads], the first request after the upload, is
        // indexed below.
        ASSERT_GT(wire.size(), c.reads + guards);
        // The upload goes first and alone: nothing of the poll cycle in between.
        const std::vector<std::string> head(wire.begin(), wire.begin() + c.first.size());
        EXPECT_EQ(head, c.first);
        // For the port families the head holds only the first request or two, so this loop is what
        // shows that the remaining requests are reads of station 1 with no write or other station
        // among them.
        for (std::size_t i = guards; i < guards + c.reads; ++i)
            EXPECT_EQ(wire[i].substr(0, 6), "S1 03 ") << i;
        EXPECT_EQ(wire[guards + c.reads - 1], Request(1, "03", c.lastRegister, 1));
        // The request after the last expected read must be a different one; a 257th read of the
        // port would repeat it and fail here.
        EXPECT_NE(wire[guards + c.reads], Request(1, "03", c.lastRegister, 1));
        EXPECT_TRUE(rig.transfer.HasImage());
        ASSERT_EQ(rig.messages.size(), 1u);
        EXPECT_EQ(rig.messages[0].Caption, text::UploadDoneCaption);
        EXPECT_NE(rig.messages[0].Text.find(korvex::text::Arg(text::UploadDoneFor, {""})),
                  std::string::npos);
        for (const char* item : {names::SaveAs1, names::Download1, names::WriteAll})
            EXPECT_TRUE(rig.Enabled(item)) << item;
        // A visibility that was never set counts as visible, so the check passes only if the bar
        // was explicitly hidden.
        EXPECT_FALSE(rig.View(names::ProgressBar).Visible.value_or(true));
    }
}

// Works on DownloadItemAt alone, without a rig: an image is filled by hand and the item is looked
// at as it would be written. The limit applies only when byte 12 is 0x11; with 0x01 the pair goes
// out as it stands.
TEST(DownloadItems, AFourDigitKvmRangeIsHeldToFourDigits) {
    struct Case {
        bool fourDigits;
        int item;  // 13 range upper, 14 range lower
        std::uint16_t pair, written;
    };
    // The upper limit is taken as unsigned: 12000, 0x8000 (32768) and 0xFFFF (65535) all become
    // 9999. The lower limit is taken as signed: 0xFB50 is -1200 and becomes 0xFC19, which is -999,
    // while 0xFE0C (-500) and -999 itself are within the range and stay.
    const Case cases[] = {
        {true, 13, 12000, 9999},    {true, 13, 0x8000, 9999},   {true, 13, 0xFFFF, 9999},
        {true, 13, 9999, 9999},     {false, 13, 12000, 12000},  {true, 14, 0xFB50, 0xFC19},
        {true, 14, 0xFE0C, 0xFE0C}, {true, 14, 0xFC19, 0xFC19}, {false, 14, 0xFB50, 0xFB50},
    };
    TransferStation kvm;
    kvm.Model = 'B';
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " " + std::to_string(c.pair));
        ParameterFileImage image;
        image.Bytes[12] = c.fourDigits ? 0x11 : 0x01;
        const int at = c.item == 13 ? 20 : 22;
        // Pairs in this image lie high byte first: 12000 is 0x2EE0, so byte 20 gets 0x2E and byte
        // 21 gets 0xE0.
        image.Bytes[at] = static_cast<std::uint8_t>(c.pair >> 8);
        image.Bytes[at + 1] = static_cast<std::uint8_t>(c.pair & 0xFF);
        const auto item = DownloadItemAt(image, kvm, c.item);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Register, c.item == 13 ? 0x4704 : 0x4705);
        EXPECT_EQ(item->Value, c.written);
    }
}

// Downloads the station's own image with `bytes` changed (and byte 257 or 256) to it and
// returns the writes of the download.
std::vector<std::string> DownloadChanged(TransferRig& rig, const std::map<int, std::uint8_t>& bytes,
                                         std::optional<std::uint8_t> version = {},
                                         std::optional<std::uint8_t> model = {}) {
    ScratchFolder folder;
    // The upload comes first because the image to be changed is the station's own. Failures are
    // added by ADD_FAILURE, since the ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    if (!rig.Upload()) {
        ADD_FAILURE() << "no upload";
        return {};
    }
    OpenChanged(rig, folder, bytes, version, model);
    // Counted only now, so that a guard write sent by the upload above does not appear among the
    // download's writes.
    const std::size_t from = rig.port.Writes.size();
    if (!rig.Download()) ADD_FAILURE() << "the download did not end";
    return Writes(rig.Wire(from));
}

// Each case changes a few bytes of the station's image, downloads it and checks three things: how
// many items were written, which writes must be there and which must not. The count catches an
// item that is wrongly added or left out even if no prefix names it.
TEST(Download, TheTablesRulesShowOnTheWire) {
    struct Case {
        const char* name;
        sim::Family family;
        std::uint16_t firmware;  // of the station
        std::map<int, std::uint8_t> bytes;
        std::optional<std::uint8_t> version;  // byte 257 of the image
        std::optional<std::uint8_t> model;    // byte 256 of the image
        std::size_t items;
        std::vector<std::string> present, absent;
    };
    std::map<int, std::uint8_t> fourDigits = {{12, 0x11}};
    // These two pairs are beyond four digits on both sides and are expected as 270F (9999) and
    // FC19 (-999). The mild variant holds only -500, which must reach the wire unchanged as FE0C.
    SetPair(fourDigits, 20, 12000);
    SetPair(fourDigits, 22, static_cast<std::uint16_t>(-1200));
    std::map<int, std::uint8_t> fourDigitsMild = {{12, 0x11}};
    SetPair(fourDigitsMild, 22, static_cast<std::uint16_t>(-500));
    const auto KVL = sim::Family::KVL, KVM = sim::Family::KVM, KVN = sim::Family::KVN;
    // A prefix without a value, so it matches whatever is written to the register. In the KVL
    // cases this one write makes the difference between 21 and 20 items: it goes out for image
    // version 3 to a station at 0x0320, but not for image version 2 or 4, nor to a station at
    // 0x031F.
    const std::string keyLock = "S1 06 4731";
    // clang-format off
    const std::vector<Case> cases = {
        {"KVM four digits", KVM, 0x0112, fourDigits, {}, {}, 99,
         {"S1 06 4704=270F", "S1 06 4705=FC19"}, {}},
        {"KVM -500 unchanged", KVM, 0x0112, fourDigitsMild, {}, {}, 99, {"S1 06 4705=FE0C"}, {}},
        {"KVN automatic", KVN, 0x0105, {{15, 0}}, {}, {}, 25, {}, {"S1 06 4702", "S1 06 4703"}},
        {"KVN manual", KVN, 0x0105, {{15, 2}}, {}, {}, 27, {"S1 06 4702=01F4", "S1 06 4703=0000"}, {}},
        {"KVL 3.20", KVL, 0x0320, {}, 3, {}, 21, {keyLock}, {}},
        {"KVL image 2.xx", KVL, 0x0320, {}, 2, {}, 20, {}, {keyLock}},
        {"KVL image 4.xx", KVL, 0x0420, {}, 4, {}, 20, {}, {keyLock}},
        {"KVL station 0x31F", KVL, 0x031F, {}, 3, {}, 20, {}, {keyLock}},
        // After "Yes" the table is the station's.
        {"KVN image to a KVM", KVM, 0x0112, {}, {}, 'C', 99, {"S1 06 474C", "S1 06 4726"}, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferRig rig;
        rig.Add(c.family, 1).SetFirmwareVersion(c.firmware);
        ASSERT_TRUE(rig.Watch(0, 1));
        const std::vector<std::string> writes = DownloadChanged(rig, c.bytes, c.version, c.model);
        // The unlocks (a KVL's read-back starts with its own) are not items.
        std::vector<std::string> items;
        // Whole requests are compared, value included. 0x471B is an ordinary setting on a KVM or
        // KVN, so a write of another value to it still counts as an item.
        for (const std::string& w : writes)
            if (w != Unlock() && w != Request(1, "06", 0x471B, link::kDefaultUnlockWord))
                items.push_back(w);
        EXPECT_EQ(items.size(), c.items);
        // rfind with position 0 can match only at the start of the string, which makes it a prefix
        // test.
        auto has = [&](const std::string& prefix) {
            for (const std::string& w : items)
                if (w.rfind(prefix, 0) == 0) return true;
            return false;
        };
        for (const std::string& p : c.present) EXPECT_TRUE(has(p)) << p;
        for (const std::string& a : c.absent) EXPECT_FALSE(has(a)) << a;
        // Only the case with a foreign model byte may ask, and only once. Its 99 items are the
        // count of the KVM cases, not the 25 or 27 of a KVN.
        ASSERT_EQ(rig.questions.size(), c.model ? 1u : 0u);
        if (c.model) EXPECT_EQ(rig.questions[0].Text, text::ModelMismatch);
    }
}

// An unlock covers just the next write, so the test collects the register that follows each unlock
// and compares the list, order and length included. With the check of the port addresses below,
// this shows that no two port items share an unlock.
TEST(Download, EveryGuardedItemFollowsItsOwnUnlock) {
    struct Case {
        sim::Family family;
        std::vector<std::uint16_t> guarded;  // in the order they go out
    };
    std::vector<std::uint16_t> kvm = {0x471D};
    // One entry for each byte written through the port: 0x7C to 0x8F are 20 and 0xB4 to 0xDB are
    // 40, together 60 writes to the same register.
    kvm.insert(kvm.end(), 60, 0x474C);
    for (const Case& c : {Case{sim::Family::KVM, kvm}, Case{sim::Family::KV7, {0x1121, 0x1122}}}) {
        SCOPED_TRACE(sim::FamilyName(c.family));
        TransferRig rig;
        rig.Add(c.family, 1);
        ASSERT_TRUE(rig.Watch(0, 1));
        const std::vector<std::string> writes = DownloadChanged(rig, {});
        std::vector<std::uint16_t> afterUnlock;
        // Reads are not in this list, so "next" means the next write. An unlock that is the last
        // write has no item to guard and fails the assertion before i + 1 is used as an index.
        for (std::size_t i = 0; i < writes.size(); ++i) {
            if (writes[i] != Unlock()) continue;
            ASSERT_LT(i + 1, writes.size());
            afterUnlock.push_back(RegisterOf(writes[i + 1]));
        }
        EXPECT_EQ(afterUnlock, c.guarded);
        // The image port items carry the bytes 0x7C..0x8F and 0xB4..0xDB, one each.
        std::vector<int> addresses;
        // The value of a port write holds the address in its high byte and the data in its low
        // byte. In a request ending in 7C05 the two digits taken here are 7C, that is address 124.
        for (const std::string& w : writes)
            if (RegisterOf(w) == 0x474C)
                addresses.push_back(std::stoi(w.substr(w.size() - 4, 2), nullptr, 16));
        // For a KV7 the expected list stays empty, which also checks that its download never
        // writes to the port.
        std::vector<int> expected;
        if (c.family == sim::Family::KVM) {
            for (int a = 0x7C; a <= 0x8F; ++a) expected.push_back(a);
            for (int a = 0xB4; a <= 0xDB; ++a) expected.push_back(a);
        }
        EXPECT_EQ(addresses, expected);
        ASSERT_FALSE(rig.reports.empty());
        EXPECT_TRUE(rig.reports.back().Clean()) << rig.reports.back().Summary();
    }
}

// Station 1 is uploaded and its image broadcast while two stations are watched. As nobody answers
// a broadcast, the test judges it by the spacing of the requests, by the guards and the count of
// items, and finally by reading both stations back.
TEST(Broadcast, AKv7ImageGoesToStationZeroAndEachItemEndsByItsTimeOut) {
    for (const bool rtu : {false, true}) {
        SCOPED_TRACE(rtu ? "RTU" : "ASCII");
        TransferRig rig(rtu);
        sim::Controller& a = rig.Add(sim::Family::KV7, 1);
        sim::Controller& b = rig.Add(sim::Family::KV7, 2);
        // The two stations start with different values, so their agreement after the broadcast can
        // only come from it. 0x1121 is among them because it is a guarded item.
        for (auto [reg, first, second] :
             {std::tuple{0x4701, 1500, 800}, std::tuple{0x470C, 250, 120},
              std::tuple{0x1121, 20, 0xFFFB}}) {
            ASSERT_TRUE(a.Poke(static_cast<std::uint16_t>(reg), static_cast<std::uint16_t>(first)));
            ASSERT_TRUE(
                b.Poke(static_cast<std::uint16_t>(reg), static_cast<std::uint16_t>(second)));
        }
        rig.Start(1, 2);
        ASSERT_TRUE(rig.Watch(0, 1));
        ASSERT_TRUE(rig.Upload());
        const std::size_t from = rig.port.Writes.size();
        rig.transfer.DOWNLOAD1Click(true);
        // The count is taken after the click, so this waits for an end that comes later; an end
        // reported inside the click itself would already be counted and the wait would miss it.
        ASSERT_TRUE(rig.RunUntilEnded(rig.ends.size() + 1));
        EXPECT_EQ(rig.ends.back(), TransferEnd::BroadcastDone);
        // Two more requests make sure that something follows the last broadcast. It is needed both
        // to show that polling resumes and as sent[i + 1] when the last item's time-out is
        // measured.
        rig.RunRequests(rig.port.Writes.size() + 2);
        ASSERT_EQ(rig.questions.size(), 1u);
        EXPECT_EQ(rig.questions[0].Text, text::BroadcastConfirm);
        EXPECT_EQ(rig.questions[0].Caption, text::ModelCheckCaption);

        const auto all = monitor::testing::WireRequests(rig.port, rtu);
        // From the first broadcast on: an RTU request held back for its gap may still go first.
        auto first = std::find_if(all.begin() + static_cast<std::ptrdiff_t>(from), all.end(),
                                  [](const WireRequest& r) { return r.Station == 0; });
        ASSERT_LE(first - all.begin(), static_cast<std::ptrdiff_t>(from + 1));
        std::vector<WireRequest> sent(first, all.end());
        std::size_t n = 0;
        while (n < sent.size() && sent[n].Station == 0) ++n;
        ASSERT_LT(n, sent.size());
        // Polling goes on afterwards.
        EXPECT_NE(sent[n].Function, 0x06);
        const std::int64_t timeOutMs = rtu ? 2 * link::kTickMs + monitor::kRtuGapMs
                                           : monitor::kBroadcastTimeOutTicks * link::kTickMs;
        std::vector<std::string> items;
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(sent[i].Function, 0x06) << Describe(sent[i]);
            // Nothing answers: each request ends with its time-out (ASCII the broadcast's 5
            // ticks; RTU the 2 ticks of 9600 baud, then the gap kept between requests while two
            // stations are watched).
            EXPECT_EQ(sent[i + 1].AtMs - sent[i].AtMs, timeOutMs) << Describe(sent[i]);
            items.push_back(Describe(sent[i]));
        }
        // The guard's time-out stands for its echo: the remote offset and gain follow their guards
        // and the guards are not counted as items.
        const std::string guard = Request(0, "06", 0x472A, link::kDefaultUnlockWord);
        // The bound i + 1 < items.size() keeps the look-ahead inside the list. The value 20 for
        // 0x1121 is the one poked into station 1 above, so the image's own value followed its
        // guard.
        std::vector<std::string> afterGuard;
        for (std::size_t i = 0; i + 1 < items.size(); ++i)
            if (items[i] == guard) afterGuard.push_back(items[i + 1]);
        EXPECT_EQ(afterGuard, (std::vector<std::string>{Request(0, "06", 0x1121, 20),
                                                        Request(0, "06", 0x1122, 0)}));
        // 108 items less the 34 the rules pass over for this image (23..26, 29, 34, 41..46,
        // 48..56, 81..87, 101..103; 17 and 18 outside manual control; 59 with word 59 at 0), and
        // the two guards.
        EXPECT_EQ(items.size(), 74u + 2u);
        for (std::uint16_t reg : {0x4701, 0x470C, 0x1121})
            EXPECT_EQ(b.Peek(reg), a.Peek(reg)) << reg;

        // Read back afterwards, both stations hold the image.
        rig.transfer.VerifySlots({0, 1});
        ASSERT_TRUE(rig.Run([&] { return rig.reports.size() >= 2 && !rig.transfer.Busy(); }));
        for (const TransferReport& report : rig.reports) {
            SCOPED_TRACE(report.Address);
            EXPECT_TRUE(report.ReadBack);
            EXPECT_TRUE(report.Clean()) << report.Summary();
        }
        EXPECT_EQ(rig.reports[0].Address, 1);
        EXPECT_EQ(rig.reports[1].Address, 2);
    }
}

// Station a gets the first value of each setting and station b the second. The image uploaded from
// a is downloaded to b, which must then hold the same as a, and afterwards back to a, which must
// not change. Both downloads use the one image read at the start.
TEST(RoundTrip, AStationsImageMakesAnotherStationOfItsFamilyHoldTheSame) {
    struct Setting {
        std::uint16_t reg, first, second;
    };
    struct Case {
        sim::Family family;
        std::vector<Setting> settings;
        bool rtu = false;
    };
    // clang-format off
    const std::vector<Setting> kvm = {{0x4701, 1500, 800}, {0x470C, 250, 120}, {0x4720, 5, 1},
                                      {0x471B, 30, 10}, {0x1019, 7, 3}, {0x471D, 0xFFF6, 5}};
    const std::vector<Case> cases = {
        {sim::Family::KVL, {{0x4701, 1500, 800}, {0x4708, 250, 120}, {0x4715, 5, 1},
                            {0x4712, 30, 10}, {0x4731, 1, 0}}},
        {sim::Family::KVM, kvm},
        {sim::Family::KVM, kvm, true},
        {sim::Family::KVN, {{0x4701, 1500, 800}, {0x470C, 250, 120}, {0x4720, 5, 1},
                            {0x471B, 30, 10}, {0x471F, 0, 1}}},
        {sim::Family::KV7, {{0x4701, 1500, 800}, {0x470C, 250, 120}, {0x1100, 900, 1100},
                            {0x1104, 50, 20}, {0x1121, 20, 0xFFFB}, {0x112C, 1, 0}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(sim::FamilyName(c.family)) + (c.rtu ? " RTU" : " ASCII"));
        TransferRig rig(c.rtu);
        sim::Controller& a = rig.Add(c.family, 1);
        sim::Controller& b = rig.Add(c.family, 2);
        for (const Setting& s : c.settings) {
            ASSERT_TRUE(a.Poke(s.reg, s.first)) << std::hex << s.reg;
            ASSERT_TRUE(b.Poke(s.reg, s.second)) << std::hex << s.reg;
        }
        // Both addresses lie in the two ranges that a KVM download writes through the port, 0x7C
        // to 0x8F and 0xB4 to 0xDB, so this covers bytes that no register setting above reaches.
        // The other families leave the loop at once.
        for (int at : {0x80, 0xC0}) {
            if (c.family != sim::Family::KVM) break;
            ASSERT_TRUE(testing::WriteImageByte(a, at, 0x11));
            ASSERT_TRUE(testing::WriteImageByte(b, at, 0x22));
        }
        rig.Start(1, 2);
        ASSERT_TRUE(rig.Watch(0, 1));
        ASSERT_TRUE(rig.Upload());
        const Held first = HeldBy(a);
        // If b already held the same as a, the comparisons after the download would prove nothing.
        ASSERT_NE(HeldBy(b), first);

        // Watching slot 1 with address 2 makes station b the target of the next download, while
        // the uploaded image stays in memory.
        ASSERT_TRUE(rig.Watch(1, 2));
        ASSERT_TRUE(rig.Download());
        EXPECT_TRUE(rig.questions.empty());
        const Held second = HeldBy(b);
        // Compared register by register rather than as one map, so that a failure names the
        // register that differs.
        for (const auto& [reg, value] : first.registers)
            EXPECT_EQ(second.registers.at(reg), value) << std::hex << reg;
        EXPECT_EQ(second.bytes, first.bytes);
        ExpectVerified(rig, 2);

        // Its own image back leaves a station as it was.
        ASSERT_TRUE(rig.Watch(0, 1));
        ASSERT_TRUE(rig.Download());
        EXPECT_EQ(HeldBy(a), first);
        ExpectVerified(rig, 1);
    }
}

// A download must go on with the image it started with. The test opens a file in the middle of one
// and then checks that the station still holds what it held before, whether the file was accepted
// or rejected.
TEST(Download, AFileOpenedMeanwhileDoesNotChangeWhatTheDownloadWrites) {
    struct Case {
        const char* name;
        bool goodFile;
    };
    for (const Case c : {Case{"another image", true}, Case{"a file with a bad checksum", false}}) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        TransferRig rig;
        sim::Controller& station = rig.Add(sim::Family::KVM, 1);
        ASSERT_TRUE(station.Poke(0x470C, 250));
        ASSERT_TRUE(rig.Watch(0, 1));
        ASSERT_TRUE(rig.Upload());
        const Held before = HeldBy(station);
        const ParameterFileImage uploaded = rig.transfer.Image();
        std::vector<std::uint8_t> other(uploaded.Bytes.begin(), uploaded.Bytes.begin() + 256);
        // Turning the lowest bit changes every byte, so an item taken from the new image instead
        // of the old one would carry a different value.
        for (std::uint8_t& b : other) b = static_cast<std::uint8_t>(b ^ 0x01);
        std::vector<std::uint8_t> file = ParFile(other, 'B', uploaded.FirmwareVersion());
        // The model and version bytes are left alone and only byte 259 is turned over, so the file
        // is refused for its checksum and not for belonging to another station.
        if (!c.goodFile) file[259] ^= 0xFF;
        WriteBytes(folder.File("other.par"), file);

        const std::size_t from = rig.port.Writes.size();
        const std::size_t ends = rig.ends.size();
        rig.transfer.DOWNLOAD1Click(false);
        bool opened = false;
        // The condition is evaluated again and again while the rig runs, which is why `opened` is
        // needed: the file must be opened once only. Waiting for Busy to clear as well as for the
        // end lets the read-back finish before the station is judged.
        ASSERT_TRUE(rig.Run([&] {
            // Half way through, the operator opens a file.
            if (!opened && Writes(rig.Wire(from)).size() >= 20) {
                rig.transfer.OpenFile(folder.File("other.par"));
                opened = true;
            }
            return rig.ends.size() > ends && !rig.transfer.Busy();
        }));
        // Without this a download of fewer than 20 writes would end before the file was opened and
        // pass without testing anything.
        ASSERT_TRUE(opened);
        EXPECT_EQ(HeldBy(station), before);
        ExpectVerified(rig, 1);
        // A good file replaces the image in memory; one with a bad checksum leaves no image at
        // all, although the upload had provided one.
        EXPECT_EQ(rig.transfer.HasImage(), c.goodFile);
    }
}

// Each case lets one known item be refused and follows the consequences: how many writes are
// tried, what the notice says, how the report marks the items, and that the station keeps being
// polled without further item writes.
TEST(Refusals, ARefusedItemEndsTheDownloadAndPollingGoesOn) {
    using Hook = std::function<void(TransferRig&, sim::Controller&)>;
    struct Case {
        const char* name;
        sim::Family family;
        Hook before;  // after the upload, before the download starts
        std::map<int, std::uint8_t> bytes;
        int item;
        std::uint16_t reg;
        std::uint8_t code;
        bool verify;
    };
    // The level is set after the upload, and the reread is run to its end here so that the engine
    // has read the station again before the download is clicked.
    const Hook protection = [](TransferRig& rig, sim::Controller& c) {
        ASSERT_TRUE(c.SetProtection(1, 0));
        rig.engine.RequestParameterReread();
        ASSERT_TRUE(rig.ReadBlock());
    };
    // The operator switches the write permission off at the controller as the guarded item
    // comes: its unlock is refused.
    const Hook permissionOff = [](TransferRig& rig, sim::Controller& c) {
        testing::BeforeEachRequest(rig, [&c](const WireRequest& r) {
            if (r.Function == 0x06 && r.Register == 0x472A) c.Poke(0x4726, 0);
        });
    };
    // The unlock is taken and the PV offset still refused, every time.
    const Hook refuseAfterUnlock = [](TransferRig& rig, sim::Controller& c) {
        // The fault is armed for a single reply and again at each request for 0x471D, so it
        // strikes exactly that request. Armed once with a higher count, it would also refuse the
        // unlocks, which is the case before this one.
        testing::BeforeEachRequest(rig, [&rig, &c](const WireRequest& r) {
            if (r.Function != 0x06 || r.Register != 0x471D) return;
            sim::FaultConfig& faults = *rig.line.Faults(c);
            faults.ExceptionCode = 0x04;
            faults.Rule(sim::FaultKind::Exception).Count = 1;
        });
    };
    // The item number is the position in the family's download table, counted from 0. Byte 14 set
    // to 40, for instance, feeds item 1, register 0x4718. The same refusal is run with and without
    // the read-back because the way the transfer ends differs.
    const std::vector<Case> cases = {
        {"KVN at protection level 1", sim::Family::KVN, protection, {}, 0, 0x4717, 0x04, true},
        {"KVN at protection level 1, no read-back",
         sim::Family::KVN,
         protection,
         {},
         0,
         0x4717,
         0x04,
         false},
        {"input type beyond the list", sim::Family::KVM, {}, {{14, 40}}, 1, 0x4718, 0x03, false},
        {"unlock refused", sim::Family::KVM, permissionOff, {}, 6, 0x471D, 0x04, true},
        {"guarded item refused", sim::Family::KVM, refuseAfterUnlock, {}, 6, 0x471D, 0x04, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        TransferRig rig;
        sim::Controller& station = rig.Add(c.family, 1);
        ASSERT_TRUE(rig.Watch(0, 1));
        ASSERT_TRUE(rig.Upload());
        if (!c.bytes.empty()) OpenChanged(rig, folder, c.bytes);
        if (c.before) c.before(rig, station);
        // Read after the hook has run, since the hook itself may change the controller; the
        // refused register must still hold this value at the end.
        const std::optional<std::uint16_t> held = station.Peek(c.reg);
        rig.transfer.VerifyAfterDownload = c.verify;
        rig.messages.clear();
        const std::size_t from = rig.port.Writes.size();
        ASSERT_TRUE(rig.Download());
        EXPECT_EQ(rig.ends.back(),
                  c.verify ? TransferEnd::ReportDone : TransferEnd::DownloadAbandoned);

        // Within a few refusals of the one item, each after its unlock if it has one.
        const auto wire = monitor::testing::WireRequests(rig.port, false);
        std::size_t untilEnd = 0;
        // endedAt holds the number of requests on the port when the transfer ended, so it serves
        // as an index here. The items before the refused one take one write each and every try
        // takes at most two, unlock and item: for item 6 that is at most 6 + 2 * (limit + 1)
        // writes.
        for (std::size_t i = from; i < rig.endedAt.back() && i < wire.size(); ++i)
            if (wire[i].Function == 0x06) ++untilEnd;
        EXPECT_GT(untilEnd, static_cast<std::size_t>(c.item));
        EXPECT_LE(untilEnd, static_cast<std::size_t>(c.item + 2 * (monitor::kRefusalLimit + 1)));
        EXPECT_EQ(station.Peek(c.reg), held);

        char reg[8];
        std::snprintf(reg, sizeof reg, "0x%04X", c.reg);
        ASSERT_FALSE(rig.messages.empty());
        const Notice& notice = rig.messages.front();
        EXPECT_EQ(notice.Caption, text::DownloadAbandonedCaption);
        // The notice says "item N" in Chinese, with N counted from 0 as in the table and in the
        // rows of the report.
        EXPECT_NE(notice.Text.find("第 " + std::to_string(c.item) + " 项"), std::string::npos)
            << notice.Text;
        EXPECT_NE(notice.Text.find(reg), std::string::npos) << notice.Text;
        // 0x86 is the function code of the refused write, 0x06, with the top bit set, which is how
        // Modbus marks an exception reply.
        EXPECT_NE(notice.Text.find(link::ExceptionReplyMessage(0x86, c.code)), std::string::npos)
            << notice.Text;
        if (c.verify) {
            ASSERT_FALSE(rig.reports.empty());
            const TransferReport& report = rig.reports.back();
            EXPECT_FALSE(report.Clean());
            EXPECT_EQ(report.Abandoned, notice.Text);
            // Row item + 1 is read below, so the report must be longer than that. It has rows even
            // for the items that were never reached, and these are marked NotWritten.
            ASSERT_GT(report.Rows.size(), static_cast<std::size_t>(c.item + 1));
            EXPECT_EQ(report.Rows[static_cast<std::size_t>(c.item)].Check, ItemCheck::Refused);
            EXPECT_EQ(report.Rows[static_cast<std::size_t>(c.item + 1)].Check,
                      ItemCheck::NotWritten);
        }

        // The station stays monitored, its panel is read again and nothing more is written.
        ASSERT_TRUE(rig.ReadBlock());
        EXPECT_TRUE(rig.engine.Station(0).Running);
        // Counted only after the block was read again. In the 30 requests that follow, the poll
        // cycle may still write its unlock to 0x472A; a write to any other register would be an
        // item tried again.
        const std::size_t after = rig.port.Writes.size();
        rig.RunRequests(after + 30);
        for (const std::string& r : Writes(rig.Wire(after))) EXPECT_EQ(RegisterOf(r), 0x472A) << r;
    }
}

// Unlike a refusal, silence also takes the station out of monitoring, so there is nobody left to
// read back from. The transfer still closes with a report, but one that has no comparison in it.
TEST(Refusals, AStationGoneHalfWayEndsTheDownloadWithoutAReadBack) {
    TransferRig rig;
    sim::Controller& station = rig.Add(sim::Family::KVM, 1);
    ASSERT_TRUE(rig.Watch(0, 1));
    ASSERT_TRUE(rig.Upload());
    int writes = 0;
    // The hook is set after the upload, so the count starts with the download's first write. The
    // test for exactly 20 arms the fault once, and a count of 1000 replies outlasts the retries.
    testing::BeforeEachRequest(rig, [&](const WireRequest& r) {
        if (r.Function == 0x06 && ++writes == 20)
            rig.line.Faults(station)->Rule(sim::FaultKind::NoReply).Count = 1000;
    });
    rig.messages.clear();
    ASSERT_TRUE(rig.Download());
    EXPECT_EQ(rig.ends.back(), TransferEnd::ReportDone);
    EXPECT_FALSE(rig.engine.Station(0).Running);
    ASSERT_EQ(rig.messages.size(), 1u);
    EXPECT_EQ(rig.messages[0].Caption, text::DownloadAbandonedCaption);
    // The item that was on its way when the station went: the 20th write is item 18 (items 0
    // to 5, the unlock and item 6, items 7 to 18).
    EXPECT_NE(rig.messages[0].Text.find("第 18 项"), std::string::npos) << rig.messages[0].Text;
    EXPECT_NE(rig.messages[0].Text.find(link::msg::ReceiveTimeOut), std::string::npos)
        << rig.messages[0].Text;
    ASSERT_FALSE(rig.reports.empty());
    const TransferReport& report = rig.reports.back();
    EXPECT_FALSE(report.ReadBack);
    EXPECT_FALSE(report.Clean());
    EXPECT_EQ(report.Abandoned, rig.messages[0].Text);
    // Equal can only be found by reading back; items that were written and acknowledged before the
    // station went must not be shown as verified.
    EXPECT_EQ(report.Count(ItemCheck::Equal), 0);
    EXPECT_FALSE(rig.View(names::ProgressBar).Visible.value_or(true));
}

// Every case lets 99 reads of the port pass and then spoils the upload. The image in memory, the
// items that depend on it and the progress bar must be as if the upload had never been started.
TEST(Upload, AnUploadBrokenOffHalfWayLeavesThePreviousImage) {
    using Hook = std::function<void(TransferRig&, sim::Controller&)>;
    // Returns a hook for the given fault. The kind is captured by value because the hook is called
    // long after this function has returned.
    auto fault = [](sim::FaultKind kind) {
        return [kind](TransferRig& rig, sim::Controller& c) {
            rig.line.Faults(c)->Rule(kind).Count = 1000;
        };
    };
    // A controller whose port starts over at every read never hands out a whole image.
    const Hook portStuck = [](TransferRig&, sim::Controller& c) {
        // Writing the unlock word sets the port back to its start. It goes directly to the
        // controller and acts once per call, so this case has to repeat it before every read from
        // the 100th on, while the fault hooks stay in force after one call.
        testing::WriteThroughModbus(c, 0x472A, link::kDefaultUnlockWord);
    };
    struct Case {
        const char* name;
        bool imageBefore;
        Hook from100thRead;
        bool everyRead;
    };
    const std::vector<Case> cases = {
        {"station gone", true, fault(sim::FaultKind::NoReply), false},
        {"reads refused", true, fault(sim::FaultKind::Exception), false},
        {"station gone, no image yet", false, fault(sim::FaultKind::NoReply), false},
        {"port stuck", true, portStuck, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferRig rig;
        sim::Controller& station = rig.Add(sim::Family::KVM, 1);
        ASSERT_TRUE(rig.Watch(0, 1));
        if (c.imageBefore) {
            ASSERT_TRUE(rig.Upload());
        }
        const ParameterFileImage before = rig.transfer.Image();
        // Changes a value that the image contains. If the broken upload wrote its bytes straight
        // into the image in memory, the new value would make it differ from the copy taken above.
        ASSERT_TRUE(station.Poke(0x4701, 1500));
        int reads = 0;
        testing::BeforeEachRequest(rig, [&](const WireRequest& r) {
            if (r.Function != 0x03 || r.Register != 0x474C) return;
            if (++reads == 100 || (c.everyRead && reads > 100)) c.from100thRead(rig, station);
        });
        rig.messages.clear();
        rig.transfer.UPLOAD1Click();
        ASSERT_TRUE(rig.RunUntilEnded(rig.ends.size() + 1));
        EXPECT_EQ(rig.ends.back(), TransferEnd::UploadAbandoned);
        // Shows that the upload got as far as the disturbance and did not end for some earlier
        // reason.
        EXPECT_GE(reads, 100);
        EXPECT_EQ(rig.transfer.Image(), before);
        EXPECT_EQ(rig.transfer.HasImage(), c.imageBefore);
        for (const char* item : {names::SaveAs1, names::Download1, names::WriteAll})
            EXPECT_EQ(rig.Enabled(item), c.imageBefore) << item;
        EXPECT_FALSE(rig.View(names::ProgressBar).Visible.value_or(true));
        ASSERT_EQ(rig.messages.size(), 1u);
        EXPECT_EQ(
            rig.messages[0].Text.rfind(korvex::text::Arg(text::UploadAbandonedBecause, {""}), 0),
            0u)
            << rig.messages[0].Text;
    }
}

// The port hands out the bytes one after another and names no address in its replies. If a reply
// is lost and the read is simply repeated, the next byte arrives in its place and everything
// behind it is shifted, so the whole image is compared with the station's.
TEST(Upload, ALostReplyLeavesNoHoleInTheImage) {
    struct Case {
        sim::Family family;
        sim::FaultKind fault;
    };
    for (const Case c : {Case{sim::Family::KVM, sim::FaultKind::NoReply},
                         Case{sim::Family::KVM, sim::FaultKind::LateReply},
                         Case{sim::Family::KVL, sim::FaultKind::NoReply}}) {
        SCOPED_TRACE(std::string(sim::FamilyName(c.family)) + " " +
                     std::string(sim::FaultKindName(c.fault)));
        TransferRig rig;
        sim::Controller& station = rig.Add(c.family, 1);
        ASSERT_TRUE(rig.Watch(0, 1));
        const std::uint16_t port = c.family == sim::Family::KVL ? 0x472F : 0x474C;
        int reads = 0;
        // The controller moves on to its next byte although its reply is lost on the way: here
        // byte 20 (the high byte of a range or PID word, not 0).
        testing::BeforeEachRequest(rig, [&](const WireRequest& r) {
            // Reads are counted from 1 and bytes from 0, so the 21st read is the one that carries
            // byte 20.
            if (r.Function == 0x03 && r.Register == port && ++reads == 21)
                rig.line.Faults(station)->Rule(c.fault).Count = 1;
        });
        ASSERT_TRUE(rig.Upload());
        // Proves that the fault really struck, and just once; without it the test would pass on an
        // undisturbed upload.
        EXPECT_EQ(rig.line.CountersOf(station).InjectedOf(c.fault), 1);
        const std::vector<std::uint8_t> held = testing::StationImage(station);
        // A lost byte left at 0 would look right if the station held 0 there, so the chosen byte
        // must have another value.
        ASSERT_NE(held[20], 0);
        const ParameterFileImage& image = rig.transfer.Image();
        EXPECT_EQ(std::vector<std::uint8_t>(image.Bytes.begin(), image.Bytes.begin() + 256), held);
    }
}

// Lines on which an upload would crawl for many minutes (every reply late, so that each
// request times out and its answer arrives during the next; a reply in five cut short): the
// upload ends within its bound, with the image the station holds or with the message that
// the line is unreliable and the image in memory as it was.
TEST(Upload, ALineTooBadForTheUploadEndsItWithinItsBound) {
    // Both outcomes are accepted, because it depends on the line which one occurs. What is fixed
    // is the time and that neither leaves a mixed image behind.
    struct Case {
        const char* name;
        bool rtu;
        sim::Family family;
        sim::FaultKind fault;
        double probability;
    } const cases[] = {
        {"KVM, every reply 1.1 s late", false, sim::Family::KVM, sim::FaultKind::LateReply, 1.0},
        {"KV7, every reply 1.1 s late", false, sim::Family::KV7, sim::FaultKind::LateReply, 1.0},
        {"KVM, a reply in five cut short", false, sim::Family::KVM, sim::FaultKind::Truncate, 0.2},
        {"RTU, KVM, a reply in five cut short", true, sim::Family::KVM, sim::FaultKind::Truncate,
         0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferRig rig(c.rtu);
        rig.WithWireTime();
        rig.RequestLimitMs = 3'600'000;
        sim::Controller& station = rig.Add(c.family, 1);
        ASSERT_TRUE(rig.Watch(0, 1));
        const ParameterFileImage before = rig.transfer.Image();
        // The faults are set only after Watch, so the station is found on a good line and the
        // upload alone has to cope with the bad one. LateByMs matters only for the LateReply
        // cases; the Truncate cases do not use it.
        sim::FaultConfig& faults = rig.line.LineFaults();
        faults.Rule(c.fault).Probability = c.probability;
        faults.LateByMs = 1100;
        // The bound grows with the number of reads, which is 108 registers for a KV7 and 256 port
        // bytes for a KVM.
        const int items = c.family == sim::Family::KV7 ? 108 : 256;
        const std::int64_t bound = rig.engine.TransferTimeBoundMs(items);
        const std::int64_t started = rig.clock.NowMs();
        rig.messages.clear();
        rig.transfer.UPLOAD1Click();
        ASSERT_TRUE(rig.RunUntilEnded(rig.ends.size() + 1));
        // The request on the wire when the bound passed is the last.
        EXPECT_LE(rig.clock.NowMs() - started, bound + 3 * link::kTickMs * 18);
        // A finished upload must be right in all 256 bytes. The KV7 image is not compared here;
        // the next test does so word by word and leaves out the words that move.
        if (rig.ends.back() == TransferEnd::UploadDone) {
            const ParameterFileImage& image = rig.transfer.Image();
            if (c.family != sim::Family::KV7)
                EXPECT_EQ(std::vector<std::uint8_t>(image.Bytes.begin(), image.Bytes.begin() + 256),
                          testing::StationImage(station));
            continue;
        }
        EXPECT_EQ(rig.transfer.Image(), before);
        ASSERT_FALSE(rig.messages.empty());
        // The last message is taken, since the state of the line may have caused others before the
        // upload gave up.
        EXPECT_NE(rig.messages.back().Text.find(monitor::text::LineUnreliable), std::string::npos)
            << rig.messages.back().Text;
    }
}

// A KV7's image words are read register by register and their replies do not name the
// register: through a line that sends replies twice or replays old ones, the upload still
// holds each register's own word (as the controller answers a master reading it).
TEST(Upload, AKv7ImageThroughStaleFramesHoldsEachRegistersWord) {
    using monitor::testing::Replay;
    // A reply with function, length and value fits any single-register read, so a stale one could
    // be taken for the answer to the current request and put a neighbour's word into the image.
    // Both kinds of replay offer the master such frames.
    for (const Replay kind : {Replay::Duplicate, Replay::Previous}) {
        SCOPED_TRACE(kind == Replay::Duplicate ? "twice, 60 ms apart"
                                               : "previous before one in nine");
        TransferRig rig;
        rig.WithWireTime();
        rig.RequestLimitMs = 3'600'000;
        sim::Controller& kv7 = rig.Add(sim::Family::KV7, 1);
        ASSERT_TRUE(rig.Watch(0, 1));
        // The last argument depends on the kind: the delay of the second copy in milliseconds for
        // Duplicate, and for Previous the interval in replies.
        monitor::testing::ReplayReplies(rig, kind, kind == Replay::Duplicate ? 60 : 9);
        ASSERT_TRUE(rig.Upload());
        const ParameterFileImage& image = rig.transfer.Image();
        for (int k = 0; k < kKv7ImageWordCount; ++k) {
            // Words 17 and 18 are the output levels, which the control loop moves meanwhile.
            if (k == 17 || k == 18) continue;
            const std::uint16_t reg = Kv7ImageRegister(k);
            // A Modbus read without address and checksum: function 0x03, the register high byte
            // first, and a count of 1. It is handed to the controller directly, so the replaying
            // line has no part in the value used as reference.
            const std::vector<std::uint8_t> read = {0x03, static_cast<std::uint8_t>(reg >> 8),
                                                    static_cast<std::uint8_t>(reg), 0x00, 0x01};
            const auto reply = kv7.HandleModbus(read, false);
            ASSERT_TRUE(reply && reply->size() == 4) << "word " << k;
            // The reply is function, byte count, high byte, low byte, while the image keeps a KV7
            // word low byte first. 1500 is 0x05DC: the reply ends in 05 DC and the image holds DC
            // 05. This is the reverse of the pairs in a KVM image.
            const int held = (*reply)[2] << 8 | (*reply)[3];
            const auto at = static_cast<std::size_t>(2 * k);
            EXPECT_EQ(image.Bytes[at] | image.Bytes[at + 1] << 8, held) << "word " << k;
        }
    }
}

// The same image is used for a comparison and then for a download. In both reports the item shows
// the value that the download writes; only the value found at the controller differs.
TEST(Compare, AHeldRangeIsReportedAsTheControllerHoldsIt) {
    // A four-digit KVM whose range upper limit is beyond four digits: the download would write
    // 9999, so the comparison must see the controller's 12000 as a difference, and the verify
    // after the download the 9999 it then holds.
    TransferRig rig;
    sim::Controller& station = rig.Add(sim::Family::KVM, 1);
    ASSERT_TRUE(station.Poke(0x4717, 0x11));
    ASSERT_TRUE(station.Poke(0x4704, 12000));
    // -500 is within four digits, so row 14 stays equal in both steps and the upper limit is the
    // only row that can make a report unclean.
    ASSERT_TRUE(station.Poke(0x4705, static_cast<std::uint16_t>(-500)));
    ASSERT_TRUE(rig.Watch(0, 1));
    ASSERT_TRUE(rig.Upload());
    struct Step {
        const char* name;
        std::function<void()> run;
        std::uint16_t held;
        ItemCheck check;
    };
    // The order matters: the comparison needs the controller still at 12000, and the download then
    // leaves it at 9999. The image in memory keeps the 12000 that was uploaded.
    const std::vector<Step> steps = {
        {"compare", [&] { rig.transfer.CompareClick(); }, 12000, ItemCheck::Differs},
        {"download", [&] { rig.transfer.DOWNLOAD1Click(false); }, 9999, ItemCheck::Equal},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::size_t reports = rig.reports.size();
        step.run();
        ASSERT_TRUE(rig.Run([&] { return rig.reports.size() > reports && !rig.transfer.Busy(); }));
        const TransferReport& report = rig.reports.back();
        ASSERT_EQ(report.Rows.size(), 99u);
        const ReportRow& upper = report.Rows[13];
        EXPECT_EQ(upper.Item.Register, 0x4704);
        // The limited value, not the 12000 in the image. Comparing the raw image with the
        // controller would find them equal and hide that a download changes the station.
        EXPECT_EQ(upper.Item.Value, 9999);
        EXPECT_EQ(upper.Controller, step.held);
        EXPECT_EQ(upper.Check, step.check);
        EXPECT_EQ(report.Rows[14].Check, ItemCheck::Equal);
        EXPECT_EQ(report.Clean(), step.check == ItemCheck::Equal) << report.Summary();
        // After the first step this is still 12000, which shows that a comparison writes nothing
        // to the register.
        EXPECT_EQ(station.Peek(0x4704), step.held);
    }
}

// The cases are stopped either by a message, when the station's state forbids the transfer, or by
// answering No to a question. In both the decision falls inside the click, before anything is
// queued for the wire.
TEST(Refusals, WhatIsRefusedBeforeTheTransferSendsNothing) {
    enum class Click { Upload, Download, Broadcast };
    struct Case {
        const char* name;
        sim::Family family;
        std::uint16_t reg, value;  // set at the controller before it is watched
        std::uint8_t fileModel;
        Click click;
        // Each case fills one of the two; an empty one means that no such box may appear at all.
        std::string_view message, question;
    };
    const std::vector<Case> cases = {
        {"KVM without write permission",
         sim::Family::KVM,
         0x4726,
         0,
         'B',
         Click::Download,
         text::WritePermissionFirst,
         {}},
        {"KVL upload without write permission",
         sim::Family::KVL,
         0x471A,
         0,
         'A',
         Click::Upload,
         text::WritePermissionFirst,
         {}},
        {"KV7 with programmable SV",
         sim::Family::KV7,
         0x1120,
         2,
         'G',
         Click::Download,
         text::Kv7SvModeFirst,
         {}},
        {"another model, No",
         sim::Family::KVM,
         0x4701,
         500,
         'C',
         Click::Download,
         {},
         text::ModelMismatch},
        {"broadcast, No",
         sim::Family::KV7,
         0x4701,
         500,
         'G',
         Click::Broadcast,
         {},
         text::BroadcastConfirm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        TransferRig rig;
        // Every question is answered No, so the two question cases end there; the others must not
        // come as far as asking.
        rig.answerYes = false;
        // Set before the station is watched, so that the monitor finds this state when it first
        // reads the controller and can refuse on the strength of it.
        ASSERT_TRUE(rig.Add(c.family, 1).Poke(c.reg, c.value));
        ASSERT_TRUE(rig.Watch(0, 1));
        WriteBytes(folder.File("a.par"), ParFile({}, c.fileModel, 0x0105));
        ASSERT_EQ(rig.transfer.OpenFile(folder.File("a.par")), FileOpenResult::Good);
        rig.messages.clear();
        const std::size_t from = rig.port.Writes.size();
        if (c.click == Click::Upload)
            rig.transfer.UPLOAD1Click();
        else
            rig.transfer.DOWNLOAD1Click(c.click == Click::Broadcast);
        EXPECT_FALSE(rig.transfer.Busy());
        // Forty more requests of ordinary polling give a transfer that was wrongly queued the
        // chance to show itself.
        rig.RunRequests(from + 40);
        // The poll cycle's own unlocks aside, nothing is written, nothing read for a transfer.
        for (const std::string& r : rig.Wire(from)) {
            EXPECT_EQ(r.find("S0 "), std::string::npos) << r;
            // The poll cycle sends unlocks of its own, to either of two registers depending on the
            // family. They are recognised by the whole request, so another value written to 0x471B
            // would still fail.
            if (r.find(" 06 ") != std::string::npos)
                EXPECT_TRUE(r == Unlock() ||
                            r == Request(1, "06", 0x471B, link::kDefaultUnlockWord))
                    << r;
            EXPECT_EQ(r.find(" 474Cx"), std::string::npos) << r;
        }
        // A click that was refused never began a transfer, so it must not report an end either.
        EXPECT_TRUE(rig.ends.empty());
        ASSERT_EQ(rig.messages.size(), c.message.empty() ? 0u : 1u);
        if (!c.message.empty()) EXPECT_EQ(rig.messages[0].Text, c.message);
        ASSERT_EQ(rig.questions.size(), c.question.empty() ? 0u : 1u);
        if (!c.question.empty()) {
            EXPECT_EQ(rig.questions[0].Text, c.question);
            EXPECT_EQ(rig.questions[0].Caption, text::ModelCheckCaption);
        }
    }
}

// Each kind of transfer is stopped for a look in the middle and then run to its end: the label
// must carry its own text, and afterwards label and bar must be hidden again.
TEST(Progress, TheLabelNamesTheTransferAndTheBarMoves) {
    struct Case {
        std::string_view label;
        std::function<void(ParameterTransfer&)> click;
    };
    const std::vector<Case> cases = {
        {text::UploadLabel, [](ParameterTransfer& t) { t.UPLOAD1Click(); }},
        {text::DownloadLabel, [](ParameterTransfer& t) { t.DOWNLOAD1Click(false); }},
        {text::BroadcastLabel, [](ParameterTransfer& t) { t.DOWNLOAD1Click(true); }},
        {text::CompareLabel, [](ParameterTransfer& t) { t.CompareClick(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label));
        TransferRig rig;
        rig.Add(sim::Family::KVM, 1);
        ASSERT_TRUE(rig.Watch(0, 1));
        ASSERT_TRUE(rig.Upload());
        // The upload that supplied the image has already ended once. Remembering the count before
        // the click keeps that end from being taken for the one awaited below.
        const std::size_t ends = rig.ends.size();
        c.click(rig.transfer);
        ASSERT_TRUE(rig.transfer.Busy());
        // Sixty requests are enough for the bar to have moved and too few to finish, as a KVM
        // download has 99 items and its upload 256 reads.
        rig.RunRequests(rig.port.Writes.size() + 60);
        const monitor::ControlView& label = rig.View(names::ProgressLb);
        const monitor::ControlView& bar = rig.View(names::ProgressBar);
        EXPECT_EQ(label.Text, std::string(c.label));
        EXPECT_EQ(label.Visible, true);
        EXPECT_EQ(bar.Visible, true);
        // The defaults are chosen so that a missing value fails both checks: 0 is not above 0, and
        // 1000, the full bar, is not below 1000.
        EXPECT_GT(bar.Value.value_or(0), 0);
        EXPECT_LT(bar.Value.value_or(1000), 1000);
        ASSERT_TRUE(rig.Run([&] { return rig.ends.size() > ends && !rig.transfer.Busy(); }));
        EXPECT_EQ(rig.View(names::ProgressLb).Visible, false);
        EXPECT_EQ(rig.View(names::ProgressBar).Visible, false);
        // The bar is put back to 0 as well as hidden, so the next transfer does not show the
        // position of the last one.
        EXPECT_EQ(rig.View(names::ProgressBar).Value, 0);
    }
}

}  // namespace
}  // namespace korvex::params
