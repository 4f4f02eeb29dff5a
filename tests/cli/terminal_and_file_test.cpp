// korvex-cli as the operator meets it without a line: what it prints of a file's bytes, what
// it does when the disk refuses a file, and options given in a way it cannot take.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// While it lives, the children started by the test may write no byte into any file, as on a
// disk that is full; the signal that would kill a writer is ignored (and stays ignored in the
// child after exec), so that the writes fail with an error instead. The test process itself
// only reads pipes meanwhile.
class NoFileBytes {
  public:
    NoFileBytes() {
        m_ok = ::getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        rlimit none = m_saved;
        none.rlim_cur = 0;
        m_ok = m_ok && ::setrlimit(RLIMIT_FSIZE, &none) == 0;
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~NoFileBytes() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    bool Ok() const { return m_ok; }

  private:
    rlimit m_saved{};
    bool m_ok = false;
    void (*m_signal)(int) = SIG_DFL;
};

class TerminalAndFileTest : public CliFixture {
  protected:
    std::string File(const std::string& name) const { return (m_config / name).string(); }
};

// A .par file's model byte is shown as \xHH when it is not printable: an escape byte from
// a file must not reach the operator's terminal as a control sequence.
TEST_F(TerminalAndFileTest, ParamsInfoShowsAnUnprintableModelByteAsHex) {
    const struct {
        std::uint8_t Model;
        std::string Version;
    } cases[] = {
        {0x1B, "version\tKV\\x1B V1.72\n"}, {0x00, "version\tKV\\x00 V1.72\n"},
        {0xC8, "version\tKV\\xC8 V1.72\n"}, {'\\', "version\tKV\\x5C V1.72\n"},
        {'B', "version\tKVB V1.72\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Version);
        std::vector<std::uint8_t> file(260, 0);
        file[256] = c.Model;
        file[257] = 0x01;
        file[258] = 0x72;
        file[259] = static_cast<std::uint8_t>(c.Model + 0x01 + 0x72);
        const std::string path = File("model.par");
        WriteBytes(path, file);
        const CliRun r = Run({"params", "info", path});
        EXPECT_EQ(r.Exit, 0) << r.Err;
        EXPECT_NE(r.Out.find(c.Version), std::string::npos) << r.Out;
        for (const char raw : {'\x1B', '\0', '\xC8'})
            EXPECT_EQ(r.Out.find(raw), std::string::npos) << static_cast<int>(raw);
    }
}

// Writing the preview PNG on a disk that takes no byte: the failure is reported with the
// file's name, the exit status is 1, and neither the PNG nor a temporary file is left.
TEST_F(TerminalAndFileTest, ProgramPlotOnAFullDiskFailsAndLeavesNoFile) {
    // A KVM program file whose eight programs all end at once: an empty strip.
    std::vector<std::uint8_t> program(285, 0);
    for (std::size_t p = 0; p < 8; ++p) program[16 + p] = 8;
    program[281] = 0x55;  // the end mark 55 AA 12 34
    program[282] = 0xAA;
    program[283] = 0x12;
    program[284] = 0x34;
    const std::string path = File("plot.r$s");
    WriteBytes(path, program);
    const std::filesystem::path folder = m_config / "out";
    std::filesystem::create_directory(folder);
    const std::string png = (folder / "plot.png").string();

    CliRun r;
    {
        NoFileBytes full;
        if (!full.Ok()) GTEST_SKIP() << "the file size limit cannot be set here";
        r = Run({"program", "plot", path, "-o", png});
    }
    EXPECT_EQ(r.Exit, 1) << r.Err;
    EXPECT_NE(r.Err.find(png), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("储存档案失败"), std::string::npos) << r.Err;
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "a file was left in " << folder;

    // With room on the disk the same plot is written.
    r = Run({"program", "plot", path, "-o", png});
    EXPECT_EQ(r.Exit, 0) << r.Err;
    EXPECT_GT(std::filesystem::file_size(png), 24u);
}

// Options that cannot be taken as given are bad usage (exit 2) with a message, before any
// port is opened: a record file without a name, and a second --station for a verb that talks
// to one station (the parser would otherwise keep the last one without a word).
TEST_F(TerminalAndFileTest, AnEmptyRecordFileOrASecondStationIsBadUsage) {
    const std::string image = File("image.kvc");
    WriteBytes(image, {0, 0, 0, 0, 12, 1, 0, 5, 0, 0});
    const struct {
        const char* Name;
        std::vector<std::string> Args;
        std::string ErrHas;
    } cases[] = {
        {"record -o ''", {"record", "--station", "1", "-o", ""}, "-o"},
        {"record -o ' '", {"record", "--station", "1", "-o", " "}, "-o"},
        {"params show", {"params", "show", "--station", "1", "--station", "2"}, "--station"},
        {"params set",
         {"params", "set", "--station", "3", "--station", "4", "SV", "10"},
         "--station"},
        {"program upload",
         {"program", "upload", "--station", "1", "--station", "1", "-o", File("p.r$s")},
         "--station"},
        {"menu read",
         {"menu", "read", "--station", "1", "--station", "9", "-o", File("m.m$s")},
         "--station"},
        {"reconfig", {"reconfig", "--station", "1", "--station", "2"}, "--station"},
        {"firmware update",
         {"firmware", "update", image, "--station", "4", "--station", "5"},
         "--station"},
        {"send",
         {"send", "--station", "01", "--station", "02", "--function", "03", "--register", "4700",
          "--count", "0001"},
         "--station"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const CliRun r = Run(c.Args);
        EXPECT_EQ(r.Exit, 2) << r.Err;
        EXPECT_NE(r.Err.find(c.ErrHas), std::string::npos) << r.Err;
        EXPECT_EQ(r.Err.find("port:"), std::string::npos) << r.Err;
    }
    EXPECT_FALSE(std::filesystem::exists(File("p.r$s")));
}

// A file that cannot be used is named in the message, whatever is wrong with it.
TEST_F(TerminalAndFileTest, MenuWriteAndParamsDownloadNameTheFileTheyCannotUse) {
    WriteBytes(File("short.m$s"), std::vector<std::uint8_t>(189, 0));
    WriteBytes(File("short.par"), std::vector<std::uint8_t>(259, 0));
    const struct {
        const char* Verb;
        const char* Sub;
        std::string File;
        std::string ErrHas;
    } cases[] = {
        {"menu", "write", File("missing.m$s"), "无法执行下列动作"},
        {"menu", "write", File("short.m$s"), "资料内容或档案长度错误 !"},
        {"params", "download", File("missing.par"), "无法执行下列动作"},
        {"params", "download", File("short.par"), "资料内容或档案长度错误 !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const CliRun r = Run({c.Verb, c.Sub, c.File, "--station", "1"});
        EXPECT_EQ(r.Exit, 1) << r.Err;
        EXPECT_NE(r.Err.find(c.File + ": "), std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find(c.ErrHas), std::string::npos) << r.Err;
    }
}

}  // namespace
