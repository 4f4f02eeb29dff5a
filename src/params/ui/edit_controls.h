// The operator's edits on ParaPL handed to the parameter editor: a choice list closed on
// another item, Enter in a value box, a click on an option switch or a factory button. The
// editor decides and requests the write; a factory button asks its question first.
#pragma once

class QWidget;

namespace korvex::platform {
class MessageSink;
}

namespace korvex::params {

class ParameterEditor;

// `messages` asks the factory buttons' questions (null: nothing is confirmed).
void ConnectEditControls(QWidget& paraPanel, ParameterEditor& editor,
                         platform::MessageSink* messages);

}  // namespace korvex::params
