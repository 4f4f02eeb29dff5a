// A run of switches side by side that goes on in the next line where the group is too narrow
// for all of them (captions of another language may be longer than the panel's columns).
#pragma once

#include <QLayout>
#include <QList>

namespace korvex::params {

class FlowRow final : public QLayout {
  public:
    explicit FlowRow(QWidget* parent, int spacing);
    ~FlowRow() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return Arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

  private:
    // Places the items within `rect` (or only measures) and gives the height they take.
    int Arrange(const QRect& rect, bool place) const;

    QList<QLayoutItem*> m_items;
    int m_spacing;
};

}  // namespace korvex::params
