// korvex-cli firmware info, run as a child process on images the test writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "firmware/firmware_image.h"
#include "image_builder.h"

namespace korvex::firmware {
namespace {

using testing::CountingRecords;
using testing::ImageBuilder;

// Runs the built command-line program on images and password files written to a temporary
// directory, and compares its exit code and both output streams with what is expected. The fixture
// makes the directory, writes the inputs and starts one child process per call, with pipes on its
// three standard streams. The table test covers plain text output, passwords and misuse of the
// arguments; the second test covers the JSON form.
struct CliRun {
    // Keeps -1 when the pipes cannot be made, a value no finished child yields, so such a run
    // fails the exit code checks.
    int Exit = -1;
    std::string Out;
    std::string Err;
};

// Reads until end of file, which a pipe reports only once every copy of its write end is closed.
// The parent must therefore close its own copies before calling this, or it waits forever.
std::string ReadAll(int fd) {
    std::string s;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
    return s;
}

class FirmwareInfoCli : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/korvex-fw-cli-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Write(const std::string& name, const ImageBuilder& image) {
        const std::string path = (m_dir / name).string();
        image.WriteTo(path);
        return path;
    }
    std::string WriteText(const std::string& name, const std::string& text) {
        const std::string path = (m_dir / name).string();
        // The temporary stream is closed at the end of the statement, so the text is in the file
        // before a child is started to read it.
        std::ofstream(path) << text;
        return path;
    }

    // korvex-cli with `args`, `input` on its standard input (then end of file).
    CliRun Cli(std::vector<std::string> args, const std::string& input = "") {
        int in[2], out[2], err[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return {};
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            // The duplicates on 0, 1 and 2 stay open. Were in[1] left open here, the child would
            // hold a write end of its own input and would not see end of file.
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
            ::setenv("KORVEX_CONFIG_DIR", m_dir.c_str(), 1);
            // execv takes pointers to non-const char, so the path is kept in a modifiable string;
            // `args` is a by-value copy for the same reason.
            static std::string program = KORVEX_CLI_PATH;
            std::vector<char*> argv{program.data()};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        // With no input nothing is written, and closing the pipe gives the child end of file at
        // once; the no_input case depends on this.
        if (!input.empty()) (void)!::write(in[1], input.data(), input.size());
        ::close(in[1]);
        CliRun r;
        r.Out = ReadAll(out[0]);
        r.Err = ReadAll(err[0]);
        ::close(out[0]);
        ::close(err[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal gets 128 plus the signal number, as in a shell: signal 6 gives
        // 134, which matches no expected code.
        r.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return r;
    }

    // Also passed to the child as KORVEX_CONFIG_DIR, so a run is pointed at this directory and not
    // at the user's own settings.
    std::filesystem::path m_dir;
};

TEST_F(FirmwareInfoCli, DescribesOrRefusesAsTheWindowWould) {
    ImageBuilder kvn;
    kvn.Major = 1;
    kvn.Minor1 = 0;
    kvn.Minor2 = 6;
    kvn.Records = CountingRecords(3, 5);  // data sum 0x3C
    ImageBuilder scrambled = kvn;
    scrambled.Password = "1234";
    ImageBuilder unknown = kvn;
    unknown.ModelCode = 13;
    ImageBuilder badSum = kvn;
    // 0x3C becomes 0x13C: the low byte still agrees, so only a comparison that includes the high
    // byte notices.
    badSum.ChecksumDelta = 0x100;
    ImageBuilder empty;
    empty.ModelCode = 11;

    const std::string plain = Write("plain.kvc", kvn);
    const std::string locked = Write("locked.kvc", scrambled);
    const std::string right = WriteText("right.txt", "1234\n");
    const std::string wrong = WriteText("wrong.txt", "3412\n");
    const std::string described = "model\tKVN\nversion\tV1.06\nrecords\t3\nchecksum\t00 3C\n";
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        std::string Input;
        int Exit;
        std::string Out;
        // Only a part of the error output; an empty string is found in any text, so it asks for
        // nothing.
        std::string ErrHas;
    };
    // Exit code 1 goes with an image or password that is refused, 2 with wrong arguments, where
    // standard output stays empty. A refused image whose header was read still prints model and
    // version. The input "12-34" opens the image locked with 1234, as the dash is dropped.
    const std::vector<Case> cases = {
        {"plain", {"firmware", "info", plain}, "", 0, described, ""},
        {"password_file",
         {"firmware", "info", locked, "--password-file", right},
         "",
         0,
         described,
         ""},
        {"password_on_input", {"firmware", "info", locked}, "12-34\n", 0, described, ""},
        {"wrong_password_file",
         {"firmware", "info", locked, "--password-file", wrong},
         "",
         1,
         "model\tKVN\nversion\tV1.06\n",
         "资料内容或档案长度错误 !"},
        {"wrong_password_on_input",
         {"firmware", "info", locked},
         "0000\n",
         1,
         "model\tKVN\nversion\tV1.06\n",
         "资料内容或档案长度错误 !"},
        {"no_input",
         {"firmware", "info", locked},
         "",
         1,
         "model\tKVN\nversion\tV1.06\n",
         "no password"},
        {"password_file_missing",
         {"firmware", "info", locked, "--password-file", (m_dir / "none").string()},
         "",
         1,
         "model\tKVN\nversion\tV1.06\n",
         "cannot read the password"},
        {"password_as_argument",
         {"firmware", "info", locked, "--password", "1234"},
         "",
         2,
         "",
         "password"},
        {"model_13",
         {"firmware", "info", Write("unknown.kvc", unknown)},
         "",
         1,
         "model\t未知\nversion\tV1.06\n",
         "资料内容或档案长度错误 !"},
        {"checksum",
         {"firmware", "info", Write("sum.kvc", badSum)},
         "",
         1,
         "model\tKVN\nversion\tV1.06\n",
         "程序检查码错误 !"},
        {"no_records",
         {"firmware", "info", Write("empty.kvc", empty)},
         "",
         1,
         "model\tKVM\nversion\tV1.05\nrecords\t0\nchecksum\t00 00\n",
         std::string(kNoRecordsText)},
        {"missing_file",
         {"firmware", "info", (m_dir / "gone.kvc").string()},
         "",
         1,
         "",
         "档案错误"},
        {"no_file", {"firmware", "info"}, "", 2, "", "give one image"},
        {"unknown_sub_command", {"firmware", "flash", plain}, "", 2, "", "flash"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const CliRun r = Cli(c.Args, c.Input);
        EXPECT_EQ(r.Exit, c.Exit) << r.Err;
        EXPECT_EQ(r.Out, c.Out);
        EXPECT_NE(r.Err.find(c.ErrHas), std::string::npos) << r.Err;
        // The password must not be echoed on standard output, whether it came from a file, from
        // the input or as an argument.
        EXPECT_EQ(r.Out.find("1234"), std::string::npos);
    }
}

// Compares the whole line, so key order and spacing count too. A refusal carries `message` and
// leaves out `checksum` and `records`.
TEST_F(FirmwareInfoCli, JsonNamesTheRefusal) {
    ImageBuilder kvm;
    kvm.ModelCode = 11;
    kvm.Records = CountingRecords(2, 16);  // 1..16 and 2..17: 0x120
    const CliRun good = Cli({"firmware", "info", "--json", Write("kvm.kvc", kvm)});
    EXPECT_EQ(good.Exit, 0);
    EXPECT_EQ(good.Out,
              "{\"checksum\":\"01 20\",\"model\":\"KVM\",\"records\":2,"
              "\"updatable\":true,\"version\":\"V1.05\"}\n");
    // Here 0 picks a record to damage; it does not mean "none". The header stays readable, so
    // model and version are still reported.
    kvm.BreakRecordSum = 0;
    const CliRun bad = Cli({"firmware", "info", "--json", Write("bad.kvc", kvm)});
    EXPECT_EQ(bad.Exit, 1);
    EXPECT_EQ(bad.Out,
              "{\"message\":\"资料内容或档案长度错误 !\",\"model\":\"KVM\","
              "\"updatable\":false,\"version\":\"V1.05\"}\n");
}

}  // namespace
}  // namespace korvex::firmware
