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

// Sizes the panel and places everything on it at its design place times `k` (height / 658).
void ScaleFacePanel(QFrame& face, double k);
// Places one control of the face at its design place, moved right by its design offset, at
// the panel's scale; false for a control that has no design place.
bool PlaceOnFace(QWidget& control);
// Moves a control of the face by `designPixels` from its design place (at any scale).
void SetFaceOffsetX(QWidget& control, int designPixels);

}  // namespace korvex::monitor
