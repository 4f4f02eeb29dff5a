// The program set's transfers through the monitor's exchange engine, with the selected
// station: the upload (KV7: 560 reads of 0x1200..0x142F; KVM/KVN: the parameter dump through
// 0x474C for the program header, then the step image through 0x474D) and the download (every
// register once, in the order of ProgramWriteItem; a KV7 ends with 1 to 0x1129 under the long
// RTU reply timer). What the window shows of them goes into the view by control name.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/program_state.h"
#include "monitor/display_data.h"
#include "monitor/monitor_requests.h"
#include "programs/program_set.h"

namespace korvex::monitor {
class MonitorEngine;
}

namespace korvex::programs {

// One register write of a download.
struct ProgramWrite {
    std::uint16_t Register = 0;
    std::uint16_t Value = 0;
    bool LongReply = false;  // the KV7's end write
};
int ProgramWriteTotal(Family family);  // 563, 153
// Item a of the download of `set`; nullopt beyond the last.
std::optional<ProgramWrite> ProgramWriteItem(const ProgramSet& set, int a);

// The KV7's start program (0x4767) and start step (0x4760) as the monitor read them last.
struct Kv7Start {
    int Program = 0;
    int Step = 0;
};

struct ProgramNotice {
    std::string Text;
    std::string Caption;
};

enum class ProgramTransferEnd { UploadDone, UploadAbandoned, DownloadDone, DownloadAbandoned };

// Names of the window's controls that the transfers set.
namespace control {
inline constexpr const char* ProgressLabel = "UpLoadLabelP";
inline constexpr const char* ProgressBar = "UpLoadBarP";
inline constexpr const char* Curve = "ProgCurve";
inline constexpr const char* StartProgram = "ProgStart";
inline constexpr const char* StartStep = "ProgStartStep";
inline constexpr const char* ReadStation = "ReadSBt";
inline constexpr const char* ReadFile = "ReadFBt";
inline constexpr const char* SaveFile = "SaveFBt";
inline constexpr const char* WriteStation = "WrBt";
inline constexpr const char* StartEditing = "EditPBt";
}  // namespace control

class ProgramTransfer final : public monitor::UploadSink,
                              public monitor::ProgramReader,
                              public monitor::ProgramWriter {
  public:
    // The upload replaces `set` when it is complete; the download writes a copy of it taken
    // when it starts.
    ProgramTransfer(monitor::MonitorEngine& engine, const link::ProgramState& state,
                    ProgramSet& set, monitor::DisplayData& view);
    ~ProgramTransfer() override;
    ProgramTransfer(const ProgramTransfer&) = delete;
    ProgramTransfer& operator=(const ProgramTransfer&) = delete;

    // May be called from inside the engine's handlers: an owner that shows a modal box must
    // queue it.
    std::function<void(const ProgramNotice&)> ShowMessage;
    std::function<void(ProgramTransferEnd)> Ended;
    // Where a KV7 upload takes the start program and start step from; unset: 0 and 0.
    std::function<Kv7Start()> Kv7StartReading;

    // "读取设定" and "写入设定": false (with a message where the operator must know why) when
    // nothing started.
    bool ReadSBtClick();
    bool WrBtClick();
    bool Busy() const { return m_phase != Phase::Idle; }
    // The set was uploaded or loaded from a file: it can be saved, edited and written.
    bool HasSet() const { return m_hasSet; }
    // After a file load: the window's buttons as after an upload.
    void SetLoaded();
    // The set in the window is not the selected station's (another family's programs): it
    // cannot be saved, edited or written as this station's until one is read or loaded.
    void ForgetSet();
    int DownloadIndex() const { return m_index; }
    // The family of the selected running station; nullopt when none or one without programs.
    std::optional<Family> SelectedFamily() const;

    void StoreUploadWord(monitor::MonitorEngine& engine, std::uint16_t word) override;
    void UploadAbandoned() override;
    void StoreProgramWord(monitor::MonitorEngine& engine, std::uint16_t word) override;
    void ProgramUploadAbandoned() override;
    void RestartReads(monitor::MonitorEngine& engine) override;
    void PrepareProgramWrite(monitor::MonitorEngine& engine) override;
    void ProgramWriteEchoed(monitor::MonitorEngine& engine) override;
    void ProgramDownloadAbandoned() override;

  private:
    enum class Phase { Idle, Header, Steps, Download };
    bool EngineFree() const;
    void Begin(Phase phase, std::string_view label);
    void Finish();
    void UploadDone();
    void AbandonUpload(const std::string& why);
    std::string WhyAbandoned() const;
    void Progress(int permille);
    void Message(const std::string& text, std::string_view caption);

    monitor::MonitorEngine& m_engine;
    const link::ProgramState& m_state;
    ProgramSet& m_set;
    monitor::DisplayData& m_view;
    Phase m_phase = Phase::Idle;
    bool m_hasSet = false;
    Family m_family = Family::Kvm;
    // The upload: the words so far, the parameter dump and step image indexes received.
    int m_reads = 0;
    std::bitset<256> m_received;
    std::vector<std::uint8_t> m_header;  // KVM/KVN parameter dump; KV7 per-program bytes
    std::vector<std::uint8_t> m_image;
    // The download: the set as it was when it started, and the item.
    ProgramSet m_written;
    int m_index = 0;
};

}  // namespace korvex::programs
