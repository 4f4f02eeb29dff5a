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
    // it belongs to (may be null).
    virtual std::string Execute(QWidget* parent) = 0;
};

// A filter written as "text|pattern|text|pattern" (patterns separated by ';') in the form the
// Qt dialogs take: "text (pattern pattern);;text (pattern)". A text that already shows its
// patterns in parentheses keeps them and gains the ones it lacks, so
// "参数档案(*.par)|*.PAR" becomes "参数档案(*.par *.PAR)" and both spellings of the extension
// show on a file system that tells them apart.
QString QtFileFilter(std::string_view filter);

// A modal QFileDialog. The save dialog asks nothing about an existing file: the window that
// runs it asks in its own words.
class QtFileDialog final : public FileDialog {
  public:
    enum class Kind { Open, Save };
    QtFileDialog(Kind kind, std::string_view filter, std::string_view defaultExtension);
    std::string Execute(QWidget* parent) override;

    Kind DialogKind() const { return m_kind; }
    // The filter as the dialog shows it.
    const QString& Filter() const { return m_filter; }
    const QString& DefaultExtension() const { return m_defaultExtension; }

  private:
    Kind m_kind;
    QString m_filter;
    QString m_defaultExtension;
    // Where the operator chose a file last: the next run starts there.
    QString m_folder;
};

}  // namespace korvex::platform
