// The report window on its own: what each row shows and which rows stand out.
#include "params/ui/transfer_report.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTableWidget>

#include "params/transfer_texts.h"

namespace korvex::params {
namespace {

TEST(TransferReportWindow, EachRowShowsItsValuesAndOnlyDifferencesAndRefusalsStandOut) {
    struct Case {
        ItemCheck check;
        // No value stands for a register without a controller reading; its cell shows "-".
        std::optional<std::uint16_t> controller;
        const char* written;
        const char* held;
        bool standsOut;
    };
    // Values appear as four hex digits and as a signed 16-bit number: 0xFC18 is 64536, and 64536 -
    // 65536 = -1000. The PassedOver row holds a different value, 7FFF, and still must not stand
    // out, so the highlight has to follow the check result and not a comparison of the two cells.
    const Case cases[] = {
        {ItemCheck::Equal, 0xFC18, "FC18 (-1000)", "FC18 (-1000)", false},
        {ItemCheck::Differs, 0x0064, "FC18 (-1000)", "0064 (100)", true},
        {ItemCheck::Refused, 0x0000, "FC18 (-1000)", "0000 (0)", true},
        {ItemCheck::PassedOver, 0x7FFF, "FC18 (-1000)", "7FFF (32767)", false},
        {ItemCheck::NotWritten, std::nullopt, "FC18 (-1000)", "-", false},
    };
    TransferReport report;
    report.Slot = 2;
    report.Address = 17;
    report.Model = 'C';
    report.ReadBack = true;
    int index = 0;
    for (const Case& c : cases) {
        ReportRow row;
        // Each row writes the same 0xFC18 to the same register, so differences between rows come
        // from the controller's value and the check alone. The running index gives the item column
        // its numbers, from 0.
        row.Item = {index++, 0x4704, 0xFC18, false};
        row.Caption = "输入上限";
        row.Controller = c.controller;
        row.Check = c.check;
        report.Rows.push_back(row);
    }
    TTransferReport window;
    // ShowReport also opens the window, which is why the test never calls show() itself.
    window.ShowReport(report);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.SummaryLb()->text().toStdString(), report.Summary());
    EXPECT_NE(window.StationLb()->text().toStdString().find("站号 : 17"), std::string::npos);
    EXPECT_NE(window.windowTitle().toStdString().find(transfer_text::VerifyCaption),
              std::string::npos);

    QTableWidget* grid = window.ReportGrid();
    // This has to be an ASSERT: the loop below indexes cases by grid row, and surplus rows would
    // read past its end.
    ASSERT_EQ(grid->rowCount(), static_cast<int>(std::size(cases)));
    for (int row = 0; row < grid->rowCount(); ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(row);
        auto text = [&](int column) { return grid->item(row, column)->text().toStdString(); };
        EXPECT_EQ(text(kItemColumn), std::to_string(row));
        EXPECT_EQ(text(kRegisterColumn), "4704");
        EXPECT_EQ(text(kCaptionColumn), "输入上限");
        EXPECT_EQ(text(kWrittenColumn), c.written);
        EXPECT_EQ(text(kControllerColumn), c.held);
        EXPECT_EQ(text(kCheckColumn), ItemCheckText(c.check));
        // A table item without a background of its own has the style Qt::NoBrush, so another style
        // means the row is highlighted, whatever the colour.
        EXPECT_EQ(grid->item(row, kCheckColumn)->background().style() != Qt::NoBrush, c.standsOut);
    }

    // The next report of the station replaces this one in the same window.
    report.Compare = true;
    // Shrinking from five rows to one shows that old rows are dropped and not added to. ReadBack
    // stays true, so the changed title must come from Compare. The grid pointer fetched earlier is
    // used again, so the window has to keep the same table widget.
    report.Rows.resize(1);
    window.ShowReport(report);
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_NE(window.windowTitle().toStdString().find(transfer_text::CompareCaption),
              std::string::npos);
}

}  // namespace
}  // namespace korvex::params
