/*
 * Stores the words of each polled reply by register, passes them to the editor and reports when a
 * block is whole. Both decode calls take the words through Take and end in Completed at the step
 * that closes the block; which of the two closes it depends on the model and on adjustment mode.
 */
#include "params/write_block_reader.h"

#include "link/register_map.h"
#include "monitor/monitor_engine.h"
#include "monitor/poll_table.h"

namespace korvex::params {

namespace {
constexpr std::uint16_t kOptionWordRegister = 0x4726;
}

void WriteBlockReader::Take(monitor::MonitorEngine& engine, int slot, int step,
                            const monitor::ReplyWords& words) {
    monitor::StationStatus& status = engine.Station(slot).Status;
    const auto request = monitor::PollRequestFor(step, status.Model, status.KvnReduced());
    if (!request) return;
    const auto all = words.All();
    m_editor.TakeBlockWords(request->Register, all);
    for (std::size_t i = 0; i < all.size(); ++i)
        m_words[static_cast<std::uint16_t>(request->Register + i)] = all[i];
    if (step == monitor::kFirstParameterStep && status.Model != link::kModelKvl)
        status.OptionWord = words.At(kOptionWordRegister);
}

void WriteBlockReader::DecodeParameterBlock(monitor::MonitorEngine& engine, int slot, int step,
                                            const monitor::ReplyWords& words) {
    Take(engine, slot, step, words);
    const bool kv7 = engine.Station(slot).Status.Model == link::kModelKv7;
    const int last = kv7 ? monitor::kLastParameterStep : monitor::kLastCommonParameterStep;
    // A KV7 ends here in either mode; the others only outside adjustment mode, since their block
    // then goes on in DecodeAdjustBlock.
    if (step == last && (kv7 || !engine.State().AdjustmentMode)) Completed();
}

void WriteBlockReader::DecodeAdjustBlock(monitor::MonitorEngine& engine, int slot, int step,
                                         const monitor::ReplyWords& words) {
    Take(engine, slot, step, words);
    const bool kv7 = engine.Station(slot).Status.Model == link::kModelKv7;
    const bool kvl = engine.Station(slot).Status.Model == link::kModelKvl;
    // A KVL is done after any adjustment step, KVM and KVN after the second; a KV7 completes in
    // DecodeParameterBlock.
    if (!kv7 && (step == monitor::kSecondAdjustStep || kvl)) Completed();
}

void WriteBlockReader::LayoutReducedPanel(monitor::MonitorEngine&) { Completed(); }

void WriteBlockReader::Completed() {
    // Counted first, so the callback already sees the new total in BlocksRead.
    ++m_blocksRead;
    if (BlockComplete) BlockComplete();
}

std::optional<std::uint16_t> WriteBlockReader::Word(std::uint16_t reg) const {
    const auto it = m_words.find(reg);
    if (it == m_words.end()) return std::nullopt;
    return it->second;
}

}  // namespace korvex::params
