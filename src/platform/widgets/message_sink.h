// Where the windows' message boxes go: the operator's modal box in the program, a recorder in
// the tests (a box that waits for a click would stop an offscreen test).
#pragma once

#include <string>
#include <string_view>

class QWidget;

namespace korvex::platform {

class MessageSink {
  public:
    virtual ~MessageSink() = default;
    // A message the operator acknowledges; `parent` is the window it belongs to (may be null).
    virtual void Show(QWidget* parent, std::string_view text) = 0;
    // A question the operator answers with OK (true) or Cancel. Where nobody can answer (a
    // screenshot run), nothing is confirmed.
    virtual bool Confirm(QWidget* parent, std::string_view question) {
        (void)parent;
        (void)question;
        return false;
    }
};

// A modal message box with the application's title (kApplicationTitle) as its caption and an OK
// button.
class QtMessageSink final : public MessageSink {
  public:
    void Show(QWidget* parent, std::string_view text) override;
    bool Confirm(QWidget* parent, std::string_view question) override;
};

}  // namespace korvex::platform
