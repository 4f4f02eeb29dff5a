// The traffic log of the monitor against simulated controllers: every request and reply the
// line saw, in order, with the outcomes the monitor counted, and no password.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "link/traffic.h"
#include "sim/line.h"
#include "test_support.h"

namespace korvex::monitor {
namespace {

using testing::SimRig;

// Listens to the program's tap, and to what reached the monitor's port from the line.
struct LoggedRig : SimRig {
    explicit LoggedRig(bool rtu) : SimRig(rtu) {
        // The listener captures this rig, so the id is kept and the destructor takes it off the
        // tap again. A later loop pass builds a new rig, and a listener left behind would push
        // into a destroyed vector.
        id = link::Traffic().AddListener(
            [this](const link::TrafficRecord& r) { records.push_back(r); });
        auto engineSide = port.OnCharactersWaiting;
        // The earlier handler is copied before it is replaced and then called from the new one, as
        // the engine would otherwise get no replies. The bytes are noted first and copied, since a
        // span does not own what it shows.
        port.OnCharactersWaiting = [this, engineSide](std::span<const std::uint8_t> b) {
            delivered.insert(delivered.end(), b.begin(), b.end());
            engineSide(b);
        };
    }
    ~LoggedRig() { link::Traffic().RemoveListener(id); }

    std::vector<link::TrafficRecord> records;
    std::vector<std::uint8_t> delivered;
    link::TrafficTap::ListenerId id = 0;
};

// Names the outcomes that are no error rather than those that are, so an outcome not listed here
// counts as a failure. The sum must match the stations' ErrorCount.
bool CountedAsFailure(link::TrafficOutcome o) {
    using link::TrafficOutcome;
    return o != TrafficOutcome::Good && o != TrafficOutcome::Stale &&
           o != TrafficOutcome::Unfinished && o != TrafficOutcome::Broadcast;
}

TEST(TrafficLog, OneMonitorCycleHoldsWhatTheLineSawWithTheMonitorsOutcomes) {
    for (bool rtu : {false, true}) {
        SCOPED_TRACE(rtu ? "RTU" : "ASCII");
        LoggedRig rig(rtu);
        rig.Add(sim::Family::KVM, 5);
        rig.Add(sim::Family::KV7, 6);
        rig.Start(0, 5);
        rig.Start(1, 6);
        rig.Start(2, 9);  // nobody answers there
        rig.RunRequests(60);

        // Requests stay separate so each can be matched with one write. Replies are joined into
        // one stream, because the port may deliver a reply in several pieces and only the order of
        // the bytes can be compared.
        std::vector<std::vector<std::uint8_t>> requests;
        std::vector<std::uint8_t> replies;
        std::size_t failures = 0;
        for (const auto& r : rig.records) {
            EXPECT_EQ(r.Source, link::TrafficSource::Monitor);
            EXPECT_EQ(r.Framing, rtu ? link::TrafficFraming::Rtu : link::TrafficFraming::Ascii);
            if (!r.Request.Empty()) requests.push_back(r.Request.Bytes);
            replies.insert(replies.end(), r.Reply.Bytes.begin(), r.Reply.Bytes.end());
            if (CountedAsFailure(r.Outcome)) ++failures;
        }
        std::vector<std::vector<std::uint8_t>> written;
        for (const auto& w : rig.port.Writes) written.push_back(w.Bytes);
        ASSERT_GE(written.size(), 60u);
        // The request on the wire now has not ended yet: its record is still open.
        if (rig.engine.State().RequestOutstanding) written.pop_back();
        EXPECT_EQ(requests, written);
        EXPECT_EQ(replies, rig.delivered);

        std::size_t counted = 0;
        // The sum covers all four slots. Slot 3 was never started, and slot 2 polls the address
        // without a controller, which is why failures must be above zero.
        for (int slot = 0; slot < 4; ++slot) counted += rig.engine.Station(slot).ErrorCount;
        EXPECT_EQ(failures, counted);
        EXPECT_GT(failures, 0u);
        // A TimeOut is itself a failure under CountedAsFailure, so equal numbers mean that no
        // failure had another cause and that none was logged with zero ticks.
        const auto timeOuts = std::count_if(rig.records.begin(), rig.records.end(), [](auto& r) {
            return r.Outcome == link::TrafficOutcome::TimeOut && r.Ticks > 0;
        });
        EXPECT_EQ(static_cast<std::size_t>(timeOuts), failures);
    }
}

TEST(TrafficLog, AKvnPasswordWriteShowsNeitherItsValueNorItsCheck) {
    for (bool rtu : {false, true}) {
        SCOPED_TRACE(rtu ? "RTU" : "ASCII");
        LoggedRig rig(rtu);
        sim::Controller& kvn = rig.Add(sim::Family::KVN, 1);
        // The protection level is raised first so that its fall to 0 further down proves the
        // controller accepted the password.
        ASSERT_TRUE(kvn.SetProtection(3, 0x01));
        ASSERT_TRUE(kvn.SetPassword(1, 0x1234));
        rig.Start(0, 1);
        rig.RunRequests(2 + 8);
        rig.engine.SetPasswordWrite(true);
        ASSERT_TRUE(rig.engine.RequestParameterWrite(0x106B, 0x1234));
        rig.RunRequests(2 + 8 + 4);
        ASSERT_EQ(kvn.ProtectionLevel(), 0);  // the password went out and was taken

        // The write is found by its hidden bytes, not by its position among the polling requests.
        // The assertion below must come before the iterator is used, as it may be the end.
        const auto write = std::find_if(rig.records.begin(), rig.records.end(), [](auto& r) {
            return !r.Request.Hidden.empty();
        });
        ASSERT_NE(write, rig.records.end());
        EXPECT_EQ(write->Outcome, link::TrafficOutcome::Good);
        const std::string request(write->Request.Bytes.begin(), write->Request.Bytes.end());
        const std::string reply(write->Reply.Bytes.begin(), write->Reply.Bytes.end());
        if (rtu) {
            // Address 1, function 6 and register 0x106B stay readable. Bytes 4 and 5 hold the
            // value, 6 and 7 the CRC; the reply to function 6 echoes the request, so the same
            // positions hold for both.
            const std::vector<std::uint8_t> head = {1, 6, 0x10, 0x6B};
            EXPECT_TRUE(std::equal(head.begin(), head.end(), write->Request.Bytes.begin()));
            for (const auto* f : {&write->Request, &write->Reply})
                for (std::size_t i = 4; i < 8; ++i) EXPECT_TRUE(f->IsHidden(i)) << i;
        } else {
            // The colon and four bytes as hex digits make 9 readable characters. The value takes
            // characters 9 to 12 and the check 13 and 14, hence the range 9 to 14 below. The check
            // is hidden too because, with the head known, it tells something about the value.
            EXPECT_EQ(request.substr(0, 9), ":0106106B");
            EXPECT_EQ(request.find("1234"), std::string::npos);
            EXPECT_EQ(reply.find("1234"), std::string::npos);
            for (const auto* f : {&write->Request, &write->Reply})
                for (std::size_t i = 9; i < 15; ++i) EXPECT_TRUE(f->IsHidden(i)) << i;
        }
        // Only that exchange hides anything.
        EXPECT_EQ(std::count_if(rig.records.begin(), rig.records.end(),
                                [](auto& r) { return !r.Request.Hidden.empty(); }),
                  1);
    }
}

}  // namespace
}  // namespace korvex::monitor
