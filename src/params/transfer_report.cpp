// The verify report: each item a download sends, against what the station holds for it.
#include "link/register_map.h"
#include "link/tr.h"
#include "params/parameter_transfer.h"
#include "params/transfer_texts.h"

namespace korvex::params {

// The views point at constants, so they stay valid for the whole run.
std::string_view ItemCheckText(ItemCheck check) {
    switch (check) {
        case ItemCheck::Equal:
            return transfer_text::ItemEqual;
        case ItemCheck::Differs:
            return transfer_text::ItemDiffers;
        case ItemCheck::Refused:
            return transfer_text::ItemRefused;
        case ItemCheck::PassedOver:
            return transfer_text::ItemPassedOver;
        case ItemCheck::NotWritten:
            return transfer_text::ItemNotWritten;
        case ItemCheck::NotRead:
            return transfer_text::ItemNotRead;
    }
    // Reached only with a value outside the enumerators.
    return {};
}

// Each comparison adds 1 or 0. The rows are counted afresh at every call, so the result follows
// later changes to Rows.
int TransferReport::Count(ItemCheck check) const {
    int n = 0;
    for (const ReportRow& row : Rows) n += row.Check == check;
    return n;
}

// Rows passed over do not spoil the result, but a missing read-back or an abandoned download does,
// whatever the rows say.
bool TransferReport::Clean() const {
    return ReadBack && Abandoned.empty() && Count(ItemCheck::Differs) == 0 &&
           Count(ItemCheck::Refused) == 0 && Count(ItemCheck::NotWritten) == 0 &&
           Count(ItemCheck::NotRead) == 0;
}

// The first case that fits gives the text: a missing read-back outranks a refusal, and a refusal
// outranks differences. With one item refused and two differing, only the refusal is told.
std::string TransferReport::Summary() const {
    std::string found;
    if (!ReadBack)
        found = text::Tr(transfer_text::ReportNotRead);
    else if (Count(ItemCheck::Refused) > 0)
        found = text::Tr(transfer_text::ReportRefused);
    else if (const int differ = Count(ItemCheck::Differs); differ > 0)
        found = text::TrArg(transfer_text::ReportDiffersCount, {std::to_string(differ)});
    else
        found = text::Tr(transfer_text::ReportAllEqual);
    // The reason for abandoning is put in front and does not replace what was found.
    if (!Abandoned.empty()) found = Abandoned + "  " + found;
    return text::TrArg(transfer_text::ReportSummary,
                       {std::to_string(Address), link::ModelName(Model), found});
}

// A null stationImage means that nothing was read back: ReadBack is false and no row gets a
// controller value. A negative refusedIndex means that no item was refused.
TransferReport CompareWithStation(const ParameterFileImage& file,
                                  const ParameterFileImage* stationImage,
                                  const TransferStation& station, int refusedIndex) {
    TransferReport report;
    report.Model = station.Model;
    report.ReadBack = stationImage != nullptr;
    for (int n = 0; n < DownloadItemTotal(station.Model); ++n) {
        ReportRow row;
        // The dereference relies on n staying below the item total of the same model.
        row.Item = *DownloadItemAt(file, station, n);
        row.Caption = DownloadItemCaption(station.Model, row.Item);
        if (stationImage) row.Controller = HeldItemValue(*stationImage, station, n);
        // The order of the tests decides. With refusedIndex 2 of five items, 0 and 1 are compared,
        // 2 is Refused, 3 and 4 are NotWritten even if the station happens to hold the same value;
        // an item passed over is marked so at any position.
        if (PassedOver(file, station, n))
            row.Check = ItemCheck::PassedOver;
        else if (refusedIndex >= 0 && n == refusedIndex)
            row.Check = ItemCheck::Refused;
        else if (refusedIndex >= 0 && n > refusedIndex)
            row.Check = ItemCheck::NotWritten;
        else if (!row.Controller)
            row.Check = ItemCheck::NotRead;
        else
            row.Check = *row.Controller == row.Item.Value ? ItemCheck::Equal : ItemCheck::Differs;
        report.Rows.push_back(std::move(row));
    }
    return report;
}

}  // namespace korvex::params
