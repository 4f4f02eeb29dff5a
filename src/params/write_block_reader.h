// The selected station's parameter block taken word by word, for a front end without the
// parameter panel (korvex-cli, the tests): it keeps every register word the block read, feeds
// the editor the words its decisions use and takes the option word as the panel does (step
// 15's 0x4726 on KVM, KVN and KV7).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "monitor/monitor_requests.h"
#include "params/parameter_write_editor.h"

namespace korvex::params {

class WriteBlockReader : public monitor::ParameterBlockClient {
  public:
    explicit WriteBlockReader(ParameterEditor& editor) : m_editor(editor) {}

    void DecodeParameterBlock(monitor::MonitorEngine& engine, int slot, int step,
                              const monitor::ReplyWords& words) override;
    void DecodeAdjustBlock(monitor::MonitorEngine& engine, int slot, int step,
                           const monitor::ReplyWords& words) override;
    void LayoutReducedPanel(monitor::MonitorEngine& engine) override;

    // The word of `reg` from the last block, if the block reads it.
    std::optional<std::uint16_t> Word(std::uint16_t reg) const;
    // Whole blocks read since the start (a KVN with a reduced register set counts its layout).
    int BlocksRead() const { return m_blocksRead; }
    // A whole block has been read.
    std::function<void()> BlockComplete;

  private:
    void Take(monitor::MonitorEngine& engine, int slot, int step, const monitor::ReplyWords& words);
    void Completed();

    ParameterEditor& m_editor;
    std::map<std::uint16_t, std::uint16_t> m_words;
    int m_blocksRead = 0;
};

}  // namespace korvex::params
