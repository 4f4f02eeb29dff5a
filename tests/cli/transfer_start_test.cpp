// A transfer starts as the window's menu item would when the operator clicks it: as soon as
// the station is identified and (for the parameter and program transfers) its parameter block
// read, not after further whole status cycles. Read from the frames on the line (--trace).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "simulated_line.h"

namespace {

using korvex::testing::CliRun;

struct Exchange {
    std::string Sender, Request;
};

// The trace's lines: date, time, monotonic time, #n, port, settings, sender, outcome, TX, frame.
std::vector<Exchange> ReadTrace(const std::string& path) {
    std::vector<Exchange> exchanges;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string w; fields >> w && f.size() < 10;) f.push_back(w);
        if (f.size() == 10 && f[8] == "TX") exchanges.push_back({f[6], f[9]});
    }
    return exchanges;
}

class TransferStartTest : public korvex::testing::SimulatedLineFixture {
  protected:
    void SetUp() override {
        SimulatedLineFixture::SetUp();
        StartLine({"1:KVM:ascii:38400", "8:KV7:ascii:38400"});
    }
};

TEST_F(TransferStartTest, TheTransferStartsOnceTheStationIsIdentifiedAndItsBlockRead) {
    const struct {
        std::vector<std::string> args;
        // How often the status cycle's first request (the third of the monitor, after the
        // identification and the capability read) may go out before the transfer: once for
        // the cycle before the parameter block, once more on the line when the block ends.
        int statusCycles;
        // The menu needs only the identification and the capability read: the monitor's
        // exchanges before it are those two and the one on the line when they ended.
        std::size_t monitorExchanges;
    } cases[] = {
        {{"params", "upload", "--station", "1", "-o", File("kvm.par")}, 2, 100},
        {{"program", "upload", "--station", "8", "-o", File("kv7.r$s")}, 2, 100},
        {{"menu", "read", "--station", "8", "-o", File("kv7.m$s")}, 1, 3},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        SCOPED_TRACE(args[0] + " " + args[1]);
        const std::string trace = File("trace.txt");
        for (const std::string& a : {std::string("--port"), m_link, std::string("--baud"),
                                     std::string("38400"), std::string("--trace"), trace})
            args.push_back(a);
        const CliRun r = Run(args);
        ASSERT_EQ(r.Exit, 0) << r.Err;
        const std::vector<Exchange> exchanges = ReadTrace(trace);
        std::size_t first = 0;
        while (first < exchanges.size() && exchanges[first].Sender == "monitor") ++first;
        ASSERT_LT(first, exchanges.size()) << "no transfer on the line";
        ASSERT_GE(first, 2u) << "the station was not identified first";
        int cycles = 0;
        for (std::size_t i = 2; i < first; ++i)
            cycles += exchanges[i].Request == exchanges[2].Request ? 1 : 0;
        EXPECT_LE(cycles, c.statusCycles) << "monitor exchanges before the transfer: " << first;
        EXPECT_LE(first, c.monitorExchanges);
        std::remove(trace.c_str());
    }
}

}  // namespace
