// korvex-cli params upload, download, broadcast, compare and info against the simulator that
// korvex-cli serves on a pseudo-terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "simulator_child.h"

namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;

// Stations 2 and 6 differ from their twins 1 and 4 in SV and alarm 1's upper limit; station 5
// is a KVN at protection level 1, which refuses every parameter write; station 7 is a KVM with
// its communication write permission off, station 8 a KV7 in SV mode 2 (remote SV).
constexpr const char* kScenario = R"([station 2]
sv = 150.0
register 4706 = 0x0400
[station 5]
protection = 1
[station 6]
sv = 150.0
register 4706 = 0x0400
[station 7]
register 4726 = 0
[station 8]
register 1120 = 2
)";

// Moves parameter files between simulated stations and checks the exit codes, the printed rows and
// the files themselves. A test usually uploads from one station, passes that file to another
// command for a twin or a wrong station, then compares to see what was really written. Stations
// keep their state for the length of a test, so the order of commands matters. The second fixture
// has two stations that answer with exceptions and one healthy station that supplies valid files.
// The byte helpers read, write and build files without going through the program under test.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are on file
    // before a command opens it. Old content is replaced.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A file of zeros but for its model letter, firmware version and checksum.
std::vector<std::uint8_t> SealedFile(std::uint8_t model, std::uint8_t high, std::uint8_t low) {
    std::vector<std::uint8_t> bytes(260, 0);
    bytes[256] = model;
    // The version bytes read as hex digits: 0x01 and 0x72 are shown as V1.72.
    bytes[257] = high;
    bytes[258] = low;
    // The sum is cut to one byte. For 'G', 0x01 and 0x72 it is 0x47 + 0x01 + 0x72 = 0xBA.
    bytes[259] = static_cast<std::uint8_t>(model + high + low);
    return bytes;
}

// Counts occurrences, not lines, and moves on by one character, so overlapping matches count too.
// It equals a number of lines only when the part occurs once in each, such as a last column with
// its newline.
int CountLines(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class ParamsTransferTest : public CliFixture {
  protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_link = (m_config / "line").string();
        const std::string scenario = (m_config / "scenario").string();
        // This temporary stream closes here, before the simulator is started with the file.
        std::ofstream(scenario) << kScenario;
        std::vector<std::string> args = {"--scenario", scenario};
        // Each becomes an argument such as "1:KVM:ascii:38400", at the same baud rate that Params
        // gives to the commands.
        for (const char* s :
             {"1:KVM", "2:KVM", "3:KVL", "4:KVN", "5:KVN", "6:KVN", "7:KVM", "8:KV7"})
            args.push_back(std::string(s) + ":ascii:38400");
        ASSERT_TRUE(m_sim.Start(m_link, args)) << "the simulator published no link";
    }
    void TearDown() override {
        m_sim.Stop();
        CliFixture::TearDown();
    }
    // korvex-cli params SUB ARGS... on the simulated line.
    CliRun Params(const std::string& sub, std::vector<std::string> args) {
        // args is a copy, so the caller's list is unchanged. The command words go in front and the
        // line options at the end, which leaves each case to list only its own arguments.
        args.insert(args.begin(), {"params", sub});
        for (const char* a : {"--port", m_link.c_str(), "--baud", "38400"}) args.push_back(a);
        return Run(args);
    }
    std::string File(const std::string& name) const { return (m_config / name).string(); }
    // Uploads a station into a file that must come out whole.
    std::string Upload(const std::string& station, const std::string& name) {
        const std::string file = File(name);
        const CliRun r = Params("upload", {"--station", station, "-o", file});
        // EXPECT, because an ASSERT needs a function that returns void. The path comes back even
        // after a failed upload, and the caller's test goes on.
        EXPECT_EQ(r.Exit, 0) << r.Err;
        EXPECT_EQ(ReadBytes(file).size(), 260u);
        return file;
    }

    std::string m_link;
    korvex::testing::SimulatorChild m_sim;
};

TEST_F(ParamsTransferTest, UploadThenDownloadMakesTheSecondKvmEqualAndCompareTellsTheFamilies) {
    const std::string file = Upload("1", "kvm.par");
    EXPECT_EQ(ReadBytes(file)[256], 'B');  // the model letter of a KVM
    // The twins must differ before the download, or the equal result at the end would prove
    // nothing.
    EXPECT_EQ(Params("compare", {file, "--station", "2"}).Exit, 1);

    const CliRun down = Params("download", {file, "--station", "2"});
    EXPECT_EQ(down.Exit, 0) << down.Err << down.Out;
    // Every item a line, each equal or passed over, and the summary.
    const int equal = CountLines(down.Out, "\t相同\n");
    // The two counts have to add up to all 99 items, so a single row with another result breaks
    // the sum.
    EXPECT_EQ(equal + CountLines(down.Out, "\t略过\n"), 99) << down.Out;
    EXPECT_GT(equal, 0);
    // Station 2 began at 150.0, so 0x03E8, which is 1000 or 100.0 in tenths, can only have come
    // from the file.
    EXPECT_NE(down.Out.find("12\t0x4701\tSV\t0x03E8\t0x03E8\t相同\n"), std::string::npos)
        << down.Out;
    EXPECT_NE(down.Out.find("所有写入项目与控制器相同"), std::string::npos);

    // Station 1 is the source and 2 now holds its values, so both compare equal; 3 is a KVL and
    // must not match a KVM's file.
    const struct {
        const char* station;
        int exit;
    } compares[] = {{"1", 0}, {"2", 0}, {"3", 1}};
    for (const auto& c : compares) {
        SCOPED_TRACE(c.station);
        const CliRun r = Params("compare", {file, "--station", c.station});
        EXPECT_EQ(r.Exit, c.exit) << r.Err << r.Out;
    }
}

TEST_F(ParamsTransferTest, InfoPrintsTheFileAndRefusesAWrongOne) {
    const std::vector<std::uint8_t> kvm = ReadBytes(Upload("1", "kvm.par"));
    // A KV7 file built here: firmware 1.72, SV mode (word 92, register 0x1120) 3, remote SV.
    std::vector<std::uint8_t> kv7 = SealedFile('G', 0x01, 0x72);
    // Word 92 starts at byte 184 with its low byte first, so this reads as 0x0003. The checksum
    // was set earlier and is left alone: the case below still expects exit 0, so item words can be
    // edited without sealing the file again.
    kv7[2 * 92] = 3;
    std::vector<std::uint8_t> badSum = kvm;
    // XOR with a value other than zero always changes the byte, so the checksum is wrong whatever
    // the upload held.
    badSum[259] ^= 0x5A;
    // Files of 259 and 261 bytes bracket the one accepted size, 260. A wrong checksum still gets
    // its model and checksum lines printed, along with the error and exit 1.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int exit;
        std::vector<std::string> out;
        std::vector<std::string> err;
    } cases[] = {
        {"kvm.par",
         kvm,
         0,
         {"model\tKVM\n", "version\tKVB V", "checksum\tgood\n", "items\t99 ",
          "\n12\t0x4701\tSV\t0x03E8\n"},
         {}},
        {"kv7.par",
         kv7,
         0,
         {"model\tKV7\n", "version\tKVG V1.72\n", "items\t108 ", "item 92 depends on the station",
          "\n92\t0x1120\t", "0x0003\tdepends on the station"},
         {}},
        {"short.par",
         std::vector<std::uint8_t>(kvm.begin(), kvm.end() - 1),
         1,
         {},
         {"资料内容或档案长度错误 !"}},
        {"long.par",
         [&] {
             // kvm is const and later cases need it as it is, so the extra byte goes onto a copy.
             auto b = kvm;
             b.push_back(0);
             return b;
         }(),
         1,
         {},
         {"资料内容或档案长度错误 !"}},
        {"sum.par", badSum, 1, {"model\tKVM\n", "checksum\tbad"}, {"资料内容或档案长度错误 !"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File(c.name);
        WriteBytes(path, c.bytes);
        const CliRun r = Run({"params", "info", path});
        EXPECT_EQ(r.Exit, c.exit) << r.Err;
        for (const auto& s : c.out)
            EXPECT_NE(r.Out.find(s), std::string::npos) << s << "\n" << r.Out;
        for (const auto& s : c.err)
            EXPECT_NE(r.Err.find(s), std::string::npos) << s << "\n" << r.Err;
        if (c.bytes == kv7) {
            // Items 1 and 4 are passed over in SV mode 3, by every station.
            for (const char* item : {"\n1\t0x103A\t", "\n4\t0x1001\t"}) {
                const std::size_t at = r.Out.find(item);
                // Without this stop a missing item would send npos to substr, which throws.
                ASSERT_NE(at, std::string::npos) << item;
                // The match begins with the newline before the item, so the search for the end
                // starts one further on; from at itself it would find that same newline and give
                // an empty line.
                const std::string line = r.Out.substr(at, r.Out.find('\n', at + 1) - at);
                EXPECT_TRUE(line.ends_with("\tpassed over")) << line;
            }
        }
        if (c.exit != 0) {
            // A bad file must not have its items listed, so not even item 0 may start a line.
            EXPECT_EQ(r.Out.find("\n0\t"), std::string::npos) << "items of a bad file";
        }
    }
}

TEST_F(ParamsTransferTest, ARefusedOrWrongDownloadEndsWithExitOneAndBadUsageWithTwo) {
    const std::string kvn = Upload("4", "kvn.par");
    const std::string kvm = Upload("1", "kvm.par");
    const std::string kv7 = File("kv7.par");
    // A well-formed KV7 file for a KV7 station gets past the model check, which leaves the SV mode
    // of station 8 as the reason for the refusal.
    WriteBytes(kv7, SealedFile('G', 0x01, 0x72));
    // Exit 1 stands for a command that was understood but failed at the file, the station or the
    // disk; exit 2 for arguments that are missing or out of range.
    const struct {
        const char* sub;
        std::vector<std::string> args;
        int exit;
        std::vector<std::string> out;
        std::string err;
    } cases[] = {
        // The protected KVN refuses the first item: named, with the controller's answer, the
        // rest never written, and the station read back.
        {"download",
         {kvn, "--station", "5"},
         1,
         {"\n0\t0x4717\t", "\t被拒绝\n", "\t未写入\n", "有项目被控制器拒绝"},
         "参数写入中止 : 第 0 项 (0x4717"},
        {"download", {kvn, "--station", "5", "--no-verify"}, 1, {}, "不合法的指令"},
        {"download", {kvm, "--station", "4"}, 1, {}, "the file is for KVM, the station is KVN"},
        {"download", {kvm, "--station", "7"}, 1, {}, "请先将通讯写入功能打开"},
        {"download", {kv7, "--station", "8"}, 1, {}, "请先将【SV控制】切换为固定SV或斜率SV"},
        {"broadcast", {kvm, "--verify", "4"}, 1, {}, "the file is for KVM, the station is KVN"},
        {"download", {File("none.par"), "--station", "4"}, 1, {}, "无法执行下列动作"},
        {"upload", {"--station", "1", "-o", File("no/such/folder.par")}, 1, {}, "储存档案失败"},
        {"download", {kvn}, 2, {}, "--station"},
        {"download", {"--station", "4"}, 2, {}, "give the .par file"},
        {"broadcast", {kvn, "--verify", "1,2,3,4,6"}, 2, {}, "at most 4"},
        {"broadcast", {kvn, "--station", "9", "--verify", "1,2,3,4"}, 2, {}, "slots"},
        {"broadcast", {kvn, "--verify", "4,x"}, 2, {}, "'x'"},
        {"upload", {"--station", "1"}, 2, {}, "-o FILE.par"},
    };
    for (const auto& c : cases) {
        // The parentheses make the right side a std::string first; without them two char pointers
        // would be added, which does not compile.
        SCOPED_TRACE(c.sub + (" " + c.args.back()));
        const CliRun r = Params(c.sub, c.args);
        EXPECT_EQ(r.Exit, c.exit) << r.Err << r.Out;
        for (const auto& s : c.out) EXPECT_NE(r.Out.find(s), std::string::npos) << s << r.Out;
        EXPECT_NE(r.Err.find(c.err), std::string::npos) << r.Err;
    }
    // Nothing was written to the station the model check kept out.
    EXPECT_EQ(Params("compare", {kvn, "--station", "4"}).Exit, 0);
}

TEST_F(ParamsTransferTest, BroadcastIsReadBackFromEachVerifyStation) {
    const std::string file = Upload("4", "kvn.par");
    // Station 6 starts with another SV and alarm limit, so the exit 0 at the end has to come from
    // the broadcast.
    EXPECT_EQ(Params("compare", {file, "--station", "6"}).Exit, 1);
    const CliRun r = Params("broadcast", {file, "--verify", "4,6", "--json"});
    EXPECT_EQ(r.Exit, 0) << r.Err << r.Out;
    // A summary each, both clean, after a row for each of the KVN's 27 items.
    EXPECT_EQ(CountLines(r.Out, R"("clean":true)"), 2) << r.Out;
    EXPECT_EQ(CountLines(r.Out, R"("clean":false)"), 0);
    // The comma closes the number, so station 4 would not also count a station 40. Each station
    // gives 27 item rows and one summary, 28 in all.
    for (const char* station : {"4", "6"})
        EXPECT_EQ(CountLines(r.Out, std::string(R"("station":)") + station + ","), 27 + 1)
            << station << "\n"
            << r.Out;
    EXPECT_EQ(Params("compare", {file, "--station", "6"}).Exit, 0);
}

// A Modbus device that is not one of ours answers every request with an exception: each verb
// that talks to it ends with exit 1, naming the station and the refusal, and writes no file.
class RefusingStationCliTest : public CliFixture {
  protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_link = (m_config / "line").string();
        const std::string scenario = (m_config / "scenario").string();
        // Only 9 and 10 refuse. Station 1 stays normal because the test needs one good parameter
        // file and one good program file from it.
        std::ofstream(scenario)
            << "[station 9]\nexception = 100%\n[station 10]\nexception = 100%\n";
        ASSERT_TRUE(m_sim.Start(m_link, {"--scenario", scenario, "1:KVM:ascii:38400",
                                         "9:KVM:ascii:38400", "10:KV7:ascii:38400"}))
            << "the simulator published no link";
    }
    void TearDown() override {
        m_sim.Stop();
        CliFixture::TearDown();
    }
    CliRun Verb(std::vector<std::string> args) {
        for (const char* a : {"--port", m_link.c_str(), "--baud", "38400"}) args.push_back(a);
        return Run(args);
    }
    std::string File(const std::string& name) const { return (m_config / name).string(); }

    std::string m_link;
    korvex::testing::SimulatorChild m_sim;
};

TEST_F(RefusingStationCliTest, EveryVerbEndsWithExitOneNamingTheStationAndTheRefusal) {
    const std::string par = File("good.par");
    const std::string program = File("good.r$s");
    // Both uploads must succeed first: with no valid file to send, a download would fail for that
    // reason and never reach the refusing station.
    ASSERT_EQ(Verb({"params", "upload", "--station", "1", "-o", par}).Exit, 0);
    ASSERT_EQ(Verb({"program", "upload", "--station", "1", "-o", program}).Exit, 0);
    // Every verb with -o shares this path, and its absence is checked after each verb, so the
    // first one to leave a file behind is the one reported.
    const std::string out = File("out");
    const std::vector<std::vector<std::string>> verbs = {
        {"params", "show", "--station", "9"},
        {"params", "set", "--station", "9", "SV", "10"},
        {"params", "upload", "--station", "9", "-o", out},
        {"params", "download", par, "--station", "9"},
        {"params", "compare", par, "--station", "9"},
        {"params", "broadcast", par, "--station", "9"},
        {"program", "upload", "--station", "9", "-o", out},
        {"program", "download", program, "--station", "9"},
        {"menu", "read", "--station", "10", "-o", out},
    };
    for (const auto& verb : verbs) {
        SCOPED_TRACE(verb[0] + " " + verb[1]);
        // The menu verb is run on the KV7 at 10, the others on the KVM at 9.
        const std::string station = verb[0] == "menu" ? "10" : "9";
        const CliRun r = Verb(verb);
        EXPECT_EQ(r.Exit, 1) << r.Err << r.Out;
        EXPECT_NE(r.Err.find("station " + station), std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find("读取错误 : 非法功能地址 !!!"), std::string::npos) << r.Err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

}  // namespace
