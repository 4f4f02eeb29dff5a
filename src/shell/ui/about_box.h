// TABOUT: the about box, modal, created for one use: the program's name, the controller
// series it serves, its version and the screen it was laid out for, beside the maker's logo.
#pragma once

#include <QDialog>
#include <QWidget>

namespace korvex::shell {

// The maker's logo, drawn by the program: a K of two strokes beside a thermometer, in a badge.
class KorvexLogo final : public QWidget {
  public:
    explicit KorvexLogo(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {96, 96}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
};

class TABOUT final : public QDialog {
  public:
    explicit TABOUT(QWidget* parent = nullptr);
};

}  // namespace korvex::shell
