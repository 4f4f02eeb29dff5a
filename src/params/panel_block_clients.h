// The selected station's parameter block goes to the panel that shows it and to the editor
// that decides the next write from it: one client for the monitor, both fed.
#pragma once

#include <functional>

#include "monitor/monitor_requests.h"
#include "params/parameter_panel.h"
#include "params/parameter_write_editor.h"
#include "params/write_block_reader.h"

namespace korvex::params {

class PanelBlockClients final : public monitor::ParameterBlockClient {
  public:
    PanelBlockClients(ParameterPanel& panel, ParameterEditor& editor)
        : m_panel(panel), m_editor(editor), m_reader(editor) {}

    void DecodeParameterBlock(monitor::MonitorEngine& engine, int slot, int step,
                              const monitor::ReplyWords& words) override {
        m_panel.DecodeParameterBlock(engine, slot, step, words);
        m_reader.DecodeParameterBlock(engine, slot, step, words);
        if (BlockDecoded) BlockDecoded();
    }
    void DecodeAdjustBlock(monitor::MonitorEngine& engine, int slot, int step,
                           const monitor::ReplyWords& words) override {
        m_panel.DecodeAdjustBlock(engine, slot, step, words);
        m_reader.DecodeAdjustBlock(engine, slot, step, words);
        if (BlockDecoded) BlockDecoded();
    }
    void LayoutReducedPanel(monitor::MonitorEngine& engine) override {
        m_panel.LayoutReducedPanel(engine);
        m_reader.LayoutReducedPanel(engine);
        if (BlockDecoded) BlockDecoded();
    }
    void HideAdjustmentItems() override { m_panel.HideAdjustmentItems(); }
    // Another station is shown: what the editor kept belongs to the one before.
    void ModelShown(std::uint8_t model) override {
        m_editor.ForgetBlockWords();
        m_panel.ModelShown(model);
    }

    // Part of the block was decoded into the panel.
    std::function<void()> BlockDecoded;

  private:
    ParameterPanel& m_panel;
    ParameterEditor& m_editor;
    WriteBlockReader m_reader;
};

}  // namespace korvex::params
