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
    // A message with a caption of its own ("档案错误"; "" for the application's title) and OK.
    // Without a box of its own a sink shows the text alone.
    virtual void ShowWithCaption(QWidget* parent, std::string_view text, std::string_view caption) {
        (void)caption;
        Show(parent, text);
    }
    // A message with its caption and the buttons OK and Cancel, as the boxes of a refused file
    // come: either answer leaves everything as it was, so nothing is returned. Without a box of
    // its own a sink shows it as ShowWithCaption does.
    virtual void ShowOkCancel(QWidget* parent, std::string_view text, std::string_view caption) {
        ShowWithCaption(parent, text, caption);
    }
    // A question with its caption, answered Yes (true) or No. Where nobody can answer, No.
    virtual bool AskYesNo(QWidget* parent, std::string_view question, std::string_view caption) {
        (void)parent;
        (void)question;
        (void)caption;
        return false;
    }
};

// Modal message boxes: Show and Confirm with the application's title (kApplicationTitle) as
// their caption, the others with the caption given.
class QtMessageSink final : public MessageSink {
  public:
    void Show(QWidget* parent, std::string_view text) override;
    bool Confirm(QWidget* parent, std::string_view question) override;
    void ShowWithCaption(QWidget* parent, std::string_view text, std::string_view caption) override;
    void ShowOkCancel(QWidget* parent, std::string_view text, std::string_view caption) override;
    bool AskYesNo(QWidget* parent, std::string_view question, std::string_view caption) override;
};

}  // namespace korvex::platform
