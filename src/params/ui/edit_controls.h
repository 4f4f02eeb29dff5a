// The operator's edits on ParaPL handed to the parameter editor: a choice list closed on
// another item, Enter in a value box, a click on an option switch or a factory button. The
// editor decides and requests the write; a factory button asks its question first.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace korvex::platform {
class MessageSink;
}

namespace korvex::params {

class ParameterEditor;

// The KVN's password lists, which follow the protection dialog, not the parameter block.
bool IsPasswordList(const std::string& name);

// `messages` asks the factory buttons' questions (null: nothing is confirmed).
// `showStationValue` puts a list back on the item the station holds: a list changed without
// its change being written does not show what the station does not hold.
void ConnectEditControls(QWidget& paraPanel, ParameterEditor& editor,
                         platform::MessageSink* messages,
                         std::function<void(const std::string& list)> showStationValue = {});

}  // namespace korvex::params
