// The large face of the selected slot (panel KVL1): the controller's front drawn by the program,
// in the KVL form or the form of KVM, KVN and KV7, with its displays and lamps on top.
#pragma once

#include <QFrame>
#include <QWidget>

namespace korvex::monitor {

// The front of a controller: case, display windows, lamp captions and keys.
class FacePicture final : public QWidget {
  public:
    enum class Kind { Kvl, Kvx };
    FacePicture(const QString& name, Kind kind, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Kind m_kind;
};

// Builds the face panel with PVDisp, SVDisp, the lamps ATLED, O1LED, O2LED, ALM1LED..ALM3LED,
// DegC and DegF at their design positions.
QFrame* BuildFacePanel(QWidget* parent);

}  // namespace korvex::monitor
