// korvex-cli's verbs that draw nothing load no graphics library: neither Qt Widgets nor Qt Gui
// (with the libraries they bring) is among what the dynamic loader maps for them; only
// `program plot` loads its picture module, and with it Qt Gui.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;

class GraphicsLibrariesTest : public CliFixture {
  protected:
    // The verb's run with the loader saying which libraries it maps (on standard error).
    CliRun RunListingLibraries(std::vector<std::string> args) {
        ::setenv("LD_DEBUG", "libs", 1);
        CliRun r = Run(std::move(args));
        ::unsetenv("LD_DEBUG");
        return r;
    }
};

TEST_F(GraphicsLibrariesTest, VerbsThatDrawNothingLoadNoGraphicsLibrary) {
    const std::vector<std::vector<std::string>> verbs = {
        {"--version"},      {"--help"},
        {"ports"},          {"export", "--help"},
        {"scan", "--help"}, {"program", "show", (m_config / "none.r$s").string()}};
    for (const auto& verb : verbs) {
        const CliRun r = RunListingLibraries(verb);
        EXPECT_NE(r.Err.find("libQt6Core"), std::string::npos) << verb[0] << ": no loader list";
        EXPECT_EQ(r.Err.find("libQt6Widgets"), std::string::npos) << verb[0];
        EXPECT_EQ(r.Err.find("libQt6Gui"), std::string::npos) << verb[0];
    }
}

TEST_F(GraphicsLibrariesTest, AProgramPlotLoadsThePictureModuleAndDrawsThePicture) {
    // A program file whose eight programs all end at once, with the file's closing bytes.
    std::vector<char> file(285, 0);
    for (std::size_t p = 0; p < 8; ++p) file[16 + p] = 8;
    file[281] = 0x55;
    file[282] = static_cast<char>(0xAA);
    file[283] = 0x12;
    file[284] = 0x34;
    const std::string path = (m_config / "empty.r$s").string();
    std::ofstream(path, std::ios::binary)
        .write(file.data(), static_cast<std::streamsize>(file.size()));
    const std::string png = (m_config / "empty.png").string();
    const CliRun plot = RunListingLibraries({"program", "plot", path, "-o", png});
    ASSERT_EQ(plot.Exit, 0) << plot.Err.substr(plot.Err.size() > 2000 ? plot.Err.size() - 2000 : 0);
    EXPECT_NE(plot.Err.find("libkorvex-cli-plot"), std::string::npos);
    EXPECT_NE(plot.Err.find("libQt6Gui"), std::string::npos);
    std::ifstream in(png, std::ios::binary);
    char header[8] = {};
    in.read(header, 8);
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
}

}  // namespace
