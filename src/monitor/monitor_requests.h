// How the monitor's companions talk to controllers: they never own a port. Each conversation
// registers a client with the MonitorEngine; the engine's next-request chooser serves them in
// a fixed priority before its poll cycle (bulk download, program download, guarded write,
// parameter write, parameter upload, program upload, menu sequence, polling) and hands every
// reply back to the client that asked for it. A client gives up nothing by itself: time-outs
// and failed checks are counted by the engine and the same request goes out again; after
// repeated exception replies (more than three refusals of the same write, however often the
// client prepares it again), or when its station stops, is dropped or is deselected, the
// engine ends the conversation and tells the client so. A transfer also ends when one of its
// requests fails four times in a row, or when it takes far longer than its items should on
// this line (MonitorEngine::TransferTimeBoundMs).
#pragma once

#include <cstdint>
#include <optional>

#include "link/frame_codec.h"
#include "monitor/status_decoder.h"

namespace korvex::monitor {

class MonitorEngine;

// The parameter download to the selected station, or the broadcast of the same writes.
class DownloadSource {
  public:
    virtual ~DownloadSource() = default;
    // Called before anything else is chosen while the download runs: sets the next write with
    // MonitorEngine::RequestParameterWrite, or only RequestGuardedWrite when the item needs the
    // guard first (it is then prepared again after the guard's echo).
    virtual void PrepareDownloadItem(MonitorEngine& engine) = 0;
    // After a good echo of a download write, and in broadcast mode after each request's
    // time-out (nothing answers a broadcast). Ends the download with EndBulkDownload.
    virtual void AdvanceDownload(MonitorEngine& engine) = 0;
    virtual void DownloadAbandoned() {}
};

// The parameter upload: one word per request (function 03, count 1).
class UploadSink {
  public:
    virtual ~UploadSink() = default;
    // One data word; sets the next register with SetUploadRegister, or ends the upload with
    // EndParameterUpload.
    virtual void StoreUploadWord(MonitorEngine& engine, std::uint16_t word) = 0;
    virtual void UploadAbandoned() {}
    // Stale frames were heard while words that do not name their register were read: those
    // taken so far are read again from the first register.
    virtual void RestartReads(MonitorEngine& engine) { (void)engine; }
};

// The ramp/soak program download: one register write per item.
class ProgramWriter {
  public:
    virtual ~ProgramWriter() = default;
    // Sets the write of the current item with RequestParameterWrite (and RequestLongWrite for
    // the one write that takes the controller longer).
    virtual void PrepareProgramWrite(MonitorEngine& engine) = 0;
    // The echo of the current item matched: the next item, or EndProgramDownload.
    virtual void ProgramWriteEchoed(MonitorEngine& engine) = 0;
    virtual void ProgramDownloadAbandoned() {}
};

// The ramp/soak program upload: one word per request from SetProgramUploadRegister's register.
class ProgramReader {
  public:
    virtual ~ProgramReader() = default;
    virtual void StoreProgramWord(MonitorEngine& engine, std::uint16_t word) = 0;
    virtual void ProgramUploadAbandoned() {}
    // As UploadSink::RestartReads.
    virtual void RestartReads(MonitorEngine& engine) { (void)engine; }
};

// A request of the KV7 menu attribute sequences (select, read level, read hide, write).
struct MenuRequest {
    std::uint8_t Function = link::fn::ReadRegisters;
    std::uint16_t Register = 0;
    std::uint16_t CountOrValue = 1;
};

// The KV7 menu level and visibility sequences: single item read, read all, write all.
class MenuClient {
  public:
    virtual ~MenuClient() = default;
    // The next request of the running sequence; nullopt lets polling go on meanwhile.
    virtual std::optional<MenuRequest> NextMenuRequest(MonitorEngine& engine) = 0;
    // The echo of a menu write matched.
    virtual void MenuEcho(MonitorEngine& engine) = 0;
    // The word of a menu read.
    virtual void MenuWord(MonitorEngine& engine, std::uint16_t word) = 0;
    virtual void MenuAbandoned() {}
    // A menu request got no reply in time (it is sent again, as every request is).
    virtual void MenuTimedOut(MonitorEngine& engine) { (void)engine; }
    // As UploadSink::RestartReads: the items read so far are read again.
    virtual void RestartReads(MonitorEngine& engine) { (void)engine; }
};

// The selected station's parameter block (poll steps 15 to 32) and the panel it fills.
class ParameterBlockClient {
  public:
    virtual ~ParameterBlockClient() = default;
    // Steps 15 to 24 and 27 to 32 of the station in `slot`, the one selected when they were
    // asked for and still selected now.
    virtual void DecodeParameterBlock(MonitorEngine& engine, int slot, int step,
                                      const ReplyWords& words) = 0;
    // Steps 25 and 26, the adjustment block.
    virtual void DecodeAdjustBlock(MonitorEngine& engine, int slot, int step,
                                   const ReplyWords& words) = 0;
    // A KVN with a reduced register set has no parameter block: its panel is laid out from
    // the status alone, once.
    virtual void LayoutReducedPanel(MonitorEngine& engine) = 0;
    // The adjustment items of the panel go away (selection, address change, adjustment off).
    virtual void HideAdjustmentItems() {}
    // The selected slot's family face was shown; the panel brings its family's lists up.
    virtual void ModelShown(std::uint8_t model) { (void)model; }
};

// How a single write ended, for whoever asked for it.
struct WriteOutcome {
    std::uint16_t Register = 0;
    std::uint16_t Value = 0;
    link::ExchangeResult Result = link::ExchangeResult::Good;
};

}  // namespace korvex::monitor
