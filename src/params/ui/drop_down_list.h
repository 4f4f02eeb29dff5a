// A choice list of the parameter panel that tells when it is opened and when it closes again,
// chosen item or not: the password lists leave the protection display alone while open, and a
// list closed unchanged must end what its opening started. Where its column is narrower than
// its longest item it shows the chosen one cut short, whole in its tool tip.
#pragma once

#include <QComboBox>
#include <functional>

namespace korvex::params {

class DropDownList final : public QComboBox {
  public:
    explicit DropDownList(QWidget* parent = nullptr);

    void showPopup() override;
    void hidePopup() override;
    // Room for a few characters: the layout gives the list its full width where it can.
    QSize minimumSizeHint() const override;

    // The list opened.
    std::function<void()> DroppedDown;
    // The list closed; the item shown then (-1: none), once the operator's choice has taken.
    std::function<void(int item)> ClosedUp;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool m_open = false;
};

}  // namespace korvex::params
