// The bulk transfers of the monitor's "参数" menu through its exchange engine: the upload of the
// selected station's parameter image, the download of the image to it or its broadcast to the
// whole line, and the read-back that checks a download (or compares the image with a station
// without writing anything).
//
// The item tables (which register each download item writes, from which image bytes, and
// which items the rules pass over) are plain functions, shared by the download, the verify
// report and `korvex-cli params info`.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "monitor/monitor_requests.h"
#include "params/parameter_file.h"

namespace korvex::monitor {
class MonitorEngine;
}

namespace korvex::params {

class ParameterPanel;

// What the download rules read of the station written to.
struct TransferStation {
    std::uint8_t Model = 0xFF;
    std::uint16_t FirmwareVersion = 0;
    // The communication write permission (1 = the PC may write).
    std::uint16_t OptionWord = 0;
    int SvMode = 0;                     // KV7 0x1120
    std::uint16_t HardwareOptions = 0;  // KV7 0x1180
};

struct DownloadItem {
    int Index = 0;
    std::uint16_t Register = 0;
    std::uint16_t Value = 0;
    // The unlock goes to the guard register first.
    bool Guarded = false;
};

// KVL 21, KVM 99, KVN 27, KV7 108; 0 for a model without a table.
int DownloadItemTotal(std::uint8_t model);
// Item n of the station's model table with its value from `image` after the table's own
// rules and limits, whether or not the pass-over rules send it; nullopt beyond the table.
std::optional<DownloadItem> DownloadItemAt(const ParameterFileImage& image,
                                           const TransferStation& station, int n);
// What a station whose image is `stationImage` holds for item n, in the item's terms (the
// register word the item writes) but without the limits the download applies to the values it
// writes: a held value beyond them differs from what the download would write.
std::optional<std::uint16_t> HeldItemValue(const ParameterFileImage& stationImage,
                                           const TransferStation& station, int n);
// The pass-over rules: item n is not sent to this station.
bool PassedOver(const ParameterFileImage& image, const TransferStation& station, int n);
// The first item from `counter` on that is sent; nullopt when none is left.
std::optional<DownloadItem> NextDownloadItem(const ParameterFileImage& image,
                                             const TransferStation& station, int counter);

struct PlannedItem {
    DownloadItem Item;
    bool PassedOver = false;
    std::string Caption;
};
// Every item of the table, in order, as a download to this station would treat it.
std::vector<PlannedItem> DownloadPlan(const ParameterFileImage& image,
                                      const TransferStation& station);
// The field an item writes, as the parameter panel captions it ("输入上限"), or the image
// address or register it writes where the panel has no field for it; in the operator's
// language.
std::string DownloadItemCaption(std::uint8_t model, const DownloadItem& item);

// --- the verify report --------------------------------------------------------------------

enum class ItemCheck {
    Equal,       // the controller holds what the download writes
    Differs,     // it holds something else
    Refused,     // the controller refused the item (the download stopped there)
    PassedOver,  // the rules do not send it; never a difference
    NotWritten,  // after a refusal: the download never came to it
    NotRead,     // the station could not be read back
};
std::string_view ItemCheckText(ItemCheck check);

struct ReportRow {
    DownloadItem Item;
    std::string Caption;  // in the operator's language
    // What the station's image gives for the same item; nullopt when it was not read back.
    std::optional<std::uint16_t> Controller;
    ItemCheck Check = ItemCheck::Equal;
};

struct TransferReport {
    bool Compare = false;  // a comparison without writing, not a download's read-back
    int Slot = 0;
    int Address = 0;
    std::uint8_t Model = 0xFF;
    bool ReadBack = false;  // the station's image was read
    std::vector<ReportRow> Rows;
    // Why the download stopped early (the item and the controller's answer), in the operator's
    // language; "" if it did not.
    std::string Abandoned;

    int Count(ItemCheck check) const;
    // Read back, nothing differs, nothing refused.
    bool Clean() const;
    // One line for the operator, in the operator's language: all equal, or how many differ or
    // were refused.
    std::string Summary() const;
};

// Compares each item the download sends (after its rules and limits) with the value the
// station's image gives for the same item. `stationImage` null: nothing was read back.
// `refusedIndex` >= 0: the download stopped at that item; the ones after it are not written.
TransferReport CompareWithStation(const ParameterFileImage& file,
                                  const ParameterFileImage* stationImage,
                                  const TransferStation& station, int refusedIndex = -1);

// --- the transfers ------------------------------------------------------------------------

// A message box: its text and caption ("" for the program's title), in the operator's
// language.
struct Notice {
    std::string Text;
    std::string Caption;
};

// How the last transfer ended.
enum class TransferEnd {
    UploadDone,
    UploadAbandoned,
    DownloadDone,  // a report follows when the download is verified
    DownloadAbandoned,
    BroadcastDone,
    ReportDone,  // a verify or comparison report was handed over
};

class ParameterTransfer final : public monitor::UploadSink, public monitor::DownloadSource {
  public:
    // `panel` keeps the KV7 SV mode and hardware option word of the selected station (null:
    // taken as 0).
    ParameterTransfer(monitor::MonitorEngine& engine, const ParameterPanel* panel);
    ~ParameterTransfer() override;
    ParameterTransfer(const ParameterTransfer&) = delete;
    ParameterTransfer& operator=(const ParameterTransfer&) = delete;

    // --- what the owner shows ------------------------------------------------------------
    // ShowMessage, ReportReady and Ended may be called from inside the engine's reply and
    // time-out handlers: an owner that shows a modal box there must queue it (a nested event
    // loop would run the engine inside its own handler). AskYesNo is asked from the menu
    // handlers only.
    // A message with OK.
    std::function<void(const Notice&)> ShowMessage;
    // A question with Yes (true) and No. Unset: No.
    std::function<bool(const Notice&)> AskYesNo;
    // A verify or comparison report of one station.
    std::function<void(const TransferReport&)> ReportReady;
    // Every transfer ends with one call. A single download with VerifyAfterDownload ends with
    // its report (ReportDone), also when it stopped early; without it, DownloadDone or
    // DownloadAbandoned.
    std::function<void(TransferEnd)> Ended;
    // A single download is read back and reported when it ends (korvex-cli --no-verify: off).
    bool VerifyAfterDownload = true;

    // --- the menu items ------------------------------------------------------------------
    // "读取监控机台设定值".
    void UPLOAD1Click();
    // "参数值写入监控机台" (false) and "广播写入" (true).
    void DOWNLOAD1Click(bool broadcast);
    // "比较档案与监控机台": reads the selected station and reports against the image.
    void CompareClick();
    // Reads back each of these running slots in turn (selecting it) and reports each, as
    // after a broadcast.
    void VerifySlots(std::vector<int> slots);

    // "开启旧档" after the dialog: the file's 260 bytes become the image, with the messages.
    FileOpenResult OpenFile(const std::string& path);
    // "另存新檔" after the dialog and the overwrite question: true when written.
    bool SaveAs(const std::string& path);
    // "储存档案": nothing while no file is known.
    bool Save();

    // --- state ---------------------------------------------------------------------------
    const ParameterFileImage& Image() const { return m_image; }
    // An upload completed or a good file was opened since the last failed open.
    bool HasImage() const { return m_hasImage; }
    bool FileKnown() const { return !m_fileName.empty(); }
    const std::string& FileName() const { return m_fileName; }
    // An upload, download, read-back or comparison runs.
    bool Busy() const { return m_phase != Phase::Idle; }
    int DownloadCounter() const { return m_counter; }
    // The station facts the rules read, of the selected slot now.
    TransferStation SelectedStation() const;

    // --- the engine's calls --------------------------------------------------------------
    void StoreUploadWord(monitor::MonitorEngine& engine, std::uint16_t word) override;
    void RestartReads(monitor::MonitorEngine& engine) override;
    void UploadAbandoned() override;
    void PrepareDownloadItem(monitor::MonitorEngine& engine) override;
    void AdvanceDownload(monitor::MonitorEngine& engine) override;
    void DownloadAbandoned() override;

  private:
    enum class Phase { Idle, Upload, ReadBack, Compare, Download, Broadcast };
    void StartUpload(Phase phase, const std::string& label);
    void UploadComplete();
    void AbandonUpload(const std::string& why);
    void FinishDownload();
    void FinishReport(const ParameterFileImage* stationImage, int refusedIndex);
    void NextVerifySlot();
    void ShowProgress(const std::string& label);
    void SetProgress(int permille);
    void HideProgress();
    void EnableImageItems(bool enabled);
    void Publish();
    void Message(std::string_view text, std::string_view caption);
    bool Ask(std::string_view text, std::string_view caption);
    void End(TransferEnd end);

    monitor::MonitorEngine& m_engine;
    const ParameterPanel* m_panel;
    ParameterFileImage m_image;
    bool m_hasImage = false;
    std::string m_fileName;

    Phase m_phase = Phase::Idle;
    // The upload's scratch image and its word count.
    ParameterFileImage m_scratch;
    int m_words = 0;
    // The image port indexes received so far.
    std::bitset<kImageBodyBytes> m_received;
    // The image the running download, read-back or comparison works from: a file opened
    // meanwhile changes the window's image, not what is being written or checked.
    ParameterFileImage m_written;
    // The download: its item counter, the station it writes and the rules' facts of it.
    int m_counter = 0;
    TransferStation m_station;
    int m_slot = 0;
    int m_address = 0;
    // Set when the download stopped at a refusal: the item and the controller's answer.
    int m_refusedIndex = -1;
    std::string m_abandonText;
    std::vector<int> m_verifySlots;
};

}  // namespace korvex::params
