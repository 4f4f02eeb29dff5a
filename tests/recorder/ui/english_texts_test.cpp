// The recorder's sentences that carry values, composed in each language: in Chinese byte for
// byte as they always were, in English whole English sentences around the values.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "link/catalogue.h"
#include "link/system_error_text.h"
#include "link/tr.h"
#include "platform/translation.h"
#include "recorder/csv_export.h"
#include "recorder/record_file.h"
#include "recorder/recording_engine.h"

namespace korvex::recorder {
namespace {

// Runs each test twice, with false for Chinese and true for English. The language belongs to the
// application object, not to the test, so it has to be set before and put back after.
class InEachLanguage : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        // A failed ASSERT here skips the test body, but TearDown still runs; m_folder is then
        // empty and nothing is removed.
        ASSERT_TRUE(
            platform::InstallLanguageCode(*QCoreApplication::instance(), English() ? "en" : "zh"));
        char folder[] = "/tmp/korvex-recorder-language-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        m_folder = folder;
    }
    void TearDown() override {
        // Chinese comes back even after an English run, since tests in the same program may
        // compare Chinese texts byte for byte.
        platform::InstallLanguageCode(*QCoreApplication::instance(), "zh");
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    bool English() const { return GetParam(); }
    std::string m_folder;
};

TEST_P(InEachLanguage, ASlotsFailureNamesTheSlotBeforeWhatWentWrong) {
    // The table starts at exception code 1, so code 2 has index 1. Tr must run after SetUp has
    // chosen the language.
    const std::string what = text::Tr(link::msg::kExceptionTexts[1]);
    EXPECT_EQ(SlotErrorText(9, 2),
              English() ? "Slot 10: " + what : std::string("监控机台  10非法功能地址 !!!"));
}

TEST_P(InEachLanguage, ARecordFileThatCannotBeMadeIsNamedWithTheReason) {
    RecordWriter writer;
    // A folder where the file should be.
    EXPECT_FALSE(writer.Create(m_folder, RecordHeader{}));
    // Opening a folder for writing fails with EISDIR. The expected reason goes through the same
    // translation as the writer's message, so it follows the language too.
    const std::string reason = text::Tr(link::SystemErrorText(EISDIR));
    EXPECT_EQ(writer.LastError(),
              (English() ? "Cannot create the record file " : "无法建立纪录档案 ") + m_folder +
                  ": " + reason);
}

TEST_P(InEachLanguage, ACsvThatCannotBeWrittenIsNamedWithTheReason) {
    const std::string record = m_folder + "/day.rec";
    RecordWriter writer;
    RecordHeader header;
    header.Addresses[0] = 1;
    // A valid file with one slot in use and no records is enough: reading it succeeds, so the only
    // failure left is that of the CSV.
    ASSERT_TRUE(writer.Create(record, header));
    writer.Close();
    // The parent folder does not exist, and the export is expected to report ENOENT rather than
    // make it.
    const std::string csv = m_folder + "/no-such-folder/day.csv";
    const CsvExportResult result = ExportRecordsAsCsvFile(record, csv);
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Error, (English() ? "Cannot write the CSV file " : "无法写入 CSV 档案 ") +
                                csv + ": " + text::Tr(link::SystemErrorText(ENOENT)));
}

INSTANTIATE_TEST_SUITE_P(ChineseAndEnglish, InEachLanguage, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "English" : "Chinese"; });

}  // namespace
}  // namespace korvex::recorder
