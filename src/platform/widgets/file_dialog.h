// The open and save dialogs of the windows: the operator's file dialog in the program, a
// scripted answer in the tests (a dialog that waits for a click would stop an offscreen test).
#pragma once

#include <QString>
#include <string>
#include <string_view>

class QWidget;

namespace korvex::platform {

class FileDialog {
  public:
    virtual ~FileDialog() = default;
    // The file the operator chose; empty when the dialog was cancelled. `parent` is the window
    // it belongs to (may be null). Each window gives its own filter ("text|pattern", as
    // QtFileFilter reads it) and the extension a bare name gets, as it runs the dialog.
    virtual std::string Execute(QWidget* parent, std::string_view filter,
                                std::string_view defaultExtension) = 0;
};

// A filter written as "text|pattern|text|pattern" (patterns separated by ';') in the form the
// Qt dialogs take: "text (pattern pattern);;text (pattern)". A text that already shows its
// patterns in parentheses keeps them and gains the ones it lacks, so
// "参数档案(*.par)|*.PAR" becomes "参数档案(*.par *.PAR)" and both spellings of the extension
// show on a file system that tells them apart.
QString QtFileFilter(std::string_view filter);

// A modal QFileDialog, one for opening and one for saving, shared by the windows (the main
// window owns them). The save dialog asks nothing about an existing file: the window that runs
// it asks in its own words.
class QtFileDialog final : public FileDialog {
  public:
    enum class Kind { Open, Save };
    explicit QtFileDialog(Kind kind) : m_kind(kind) {}
    std::string Execute(QWidget* parent, std::string_view filter,
                        std::string_view defaultExtension) override;

    Kind DialogKind() const { return m_kind; }

  private:
    Kind m_kind;
    // Where the operator chose a file last: the next run starts there.
    QString m_folder;
};

}  // namespace korvex::platform
