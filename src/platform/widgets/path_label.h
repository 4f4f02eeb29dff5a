// A sunken field that shows a file's path: a path too long for the field loses the end of its
// folders (a name too long for it, its own middle), so the file's name stays in sight and the
// window keeps its width; the whole path is in the field's tip.
#pragma once

#include <QLabel>

namespace korvex::platform {

class PathLabel final : public QLabel {
  public:
    explicit PathLabel(QWidget* parent = nullptr);

    void SetPath(const QString& path);
    const QString& Path() const { return m_path; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Elide();

    QString m_path;
};

}  // namespace korvex::platform
