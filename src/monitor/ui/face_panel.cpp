/*
 * Builds the drawn front of a controller and keeps its displays and lamps in place at whatever
 * scale the window has. The controls carry their design rectangle, offset and font size as dynamic
 * properties, and ScaleFacePanel and PlaceOnFace work out the real geometry from these each time,
 * so rounding does not add up over repeated scaling. The scale itself is a property of the panel
 * that both functions share. FacePicture paints case, captions and keys on the same 320 by 236
 * grid, which keeps the painted captions under the separate lamp widgets.
 */
#include "monitor/ui/face_panel.h"

#include <QLabel>
#include <QPainter>
#include <QVariant>
#include <algorithm>
#include <utility>

#include "monitor/control_names.h"
#include "monitor/ui/lamp.h"
#include "platform/widgets/scaling.h"

namespace korvex::monitor {

namespace {

constexpr int kFaceWidth = 320;
constexpr int kFaceHeight = 236;
constexpr int kLampRow = 170;
constexpr int kLampSize = 14;

// The name is compared by address, not by text, in CaptionShift and paintEvent, so an entry has to
// use the names constant itself. The x is the lamp's left edge in design pixels.
struct LampPlace {
    const char* name;
    const char* caption;
    int x;
};
// Design positions, as the KVL face has them; the other face moves three of them left.
constexpr LampPlace kLamps[] = {
    {names::AtLed, "AT", 40},     {names::O1Led, "OUT1", 85},   {names::O2Led, "OUT2", 130},
    {names::Alm1Led, "AL1", 175}, {names::Alm2Led, "AL2", 220}, {names::Alm3Led, "AL3", 265},
};

// Moves the painted caption only; the lamp widget follows when SetFaceOffsetX gives it the same
// offset. On the Kvx face the OUT1 caption belongs to x 85 - 15 = 70.
int CaptionShift(FacePicture::Kind kind, const char* lamp) {
    if (kind == FacePicture::Kind::Kvl) return 0;
    if (lamp == names::O1Led) return -15;
    if (lamp == names::AtLed || lamp == names::Alm2Led) return -5;
    return 0;
}

// The scale is stored on the panel, the other three on its controls. A control without an offset
// reads as 0, because an invalid QVariant converts to 0.
constexpr const char* kDesignRect = "korvexDesignRect";
constexpr const char* kDesignFont = "korvexDesignFontPixels";
constexpr const char* kOffsetX = "korvexOffsetX";
constexpr const char* kScale = "korvexScale";

// Where a control of the face sits at the design height; ScaleFacePanel places it.
void Design(QWidget& w, QRect place, int fontPixels = 0) {
    w.setProperty(kDesignRect, place);
    if (fontPixels > 0) w.setProperty(kDesignFont, fontPixels);
    w.setGeometry(place);
}

// The label fills its own background, since a QLabel otherwise lets the painted bezel show through
// instead of the black Window colour.
QLabel* Display(const char* name, QRect place, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    Design(*label, place, 26);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    QFont f = label->font();
    f.setBold(true);
    f.setPixelSize(26);  // the design height's size until the engine scales it
    label->setFont(f);
    return label;
}

}  // namespace

FacePicture::FacePicture(const QString& name, Kind kind, QWidget* parent)
    : QWidget(parent), m_kind(kind) {
    setObjectName(name);
    setGeometry(0, 0, kFaceWidth, kFaceHeight);
}

void FacePicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on the design grid, scaled to the size the panel has.
    p.scale(static_cast<double>(width()) / kFaceWidth, static_cast<double>(height()) / kFaceHeight);
    const bool kvl = m_kind == Kind::Kvl;
    // Case: the KVL in a warm grey, the larger family in charcoal.
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(kvl ? QColor(150, 150, 140) : QColor(70, 72, 78));
    // Inset by 2 so that the outline, 2 wide and centred on the edge, stays inside the grid.
    p.drawRoundedRect(QRectF(2, 2, kFaceWidth - 4, kFaceHeight - 4), 10, 10);
    // Bezel around the two displays.
    p.setBrush(QColor(20, 20, 20));
    p.drawRoundedRect(QRectF(12, 10, kFaceWidth - 24, 148), 6, 6);
    p.setPen(QColor(230, 230, 230));
    QFont small = font();
    // Font sizes here are design units too, because the painter is already scaled.
    small.setPixelSize(9);
    p.setFont(small);
    p.drawText(QRect(16, 12, 30, 12), Qt::AlignLeft, "PV");
    p.drawText(QRect(16, 94, 30, 12), Qt::AlignLeft, "SV");
    for (const LampPlace& lamp : kLamps) {
        // Only the captions are left out; BuildFacePanel makes all six lamps for both faces.
        if (kvl && (lamp.name == names::O2Led || lamp.name == names::Alm3Led)) continue;
        const int x = lamp.x + CaptionShift(m_kind, lamp.name);
        // The box is 14 + 24 = 38 wide and starts 12 left of the lamp, so its middle is the lamp's
        // middle: for AT on the KVL it runs from 28 to 66 around 47.
        p.drawText(QRect(x - 12, kLampRow + kLampSize + 1, kLampSize + 24, 12), Qt::AlignHCenter,
                   lamp.caption);
    }
    // Keys.
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(kvl ? QColor(200, 200, 190) : QColor(110, 112, 120));
    const char* keys[] = {"SET", "<", "v", "^"};
    for (int i = 0; i < 4; ++i) {
        // Four keys 44 apart start at 320 - 176 - 12 = 132, so the last one runs from 264 to 302.
        const QRectF key(kFaceWidth - 4 * 44 - 12 + i * 44, kFaceHeight - 30, 38, 20);
        p.drawRoundedRect(key, 4, 4);
        p.setPen(QColor(240, 240, 240));
        p.drawText(key, Qt::AlignCenter, keys[i]);
        // The key's letter changed the pen; the next key's outline needs the dark one again.
        p.setPen(QPen(QColor(30, 30, 30), 1));
    }
    QFont brand = font();
    brand.setPixelSize(12);
    brand.setBold(true);
    p.setFont(brand);
    p.setPen(QColor(240, 240, 240));
    p.drawText(QRect(14, kFaceHeight - 30, 120, 20), Qt::AlignLeft | Qt::AlignVCenter,
               kvl ? "Korvex KVL" : "Korvex");
}

QFrame* BuildFacePanel(QWidget* parent) {
    auto* face = new QFrame(parent);
    face->setObjectName(names::Face);
    face->setFixedSize(kFaceWidth, kFaceHeight);
    // Both pictures are created before the displays and lamps, because later siblings are stacked
    // above earlier ones.
    auto* kvx = new FacePicture(names::FaceKvx, FacePicture::Kind::Kvx, face);
    auto* kvl = new FacePicture(names::FaceKvl, FacePicture::Kind::Kvl, face);
    kvl->hide();
    kvx->show();
    Display(names::PvDisp, QRect(20, 24, 240, 66), QColor(255, 0, 0), face);
    Display(names::SvDisp, QRect(20, 106, 240, 48), QColor(0, 255, 0), face);
    auto* degC = new Lamp(names::DegC, Lamp::Style::Circle, 12, face);
    Design(*degC, QRect(274, 34, 12, 12));
    auto* degF = new Lamp(names::DegF, Lamp::Style::Circle, 12, face);
    Design(*degF, QRect(274, 66, 12, 12));
    const std::pair<const char*, int> units[] = {{"°C", 32}, {"°F", 64}};
    for (const auto& [unit, y] : units) {
        auto* caption = new QLabel(QString::fromUtf8(unit), face);
        QPalette p = caption->palette();
        p.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
        caption->setPalette(p);
        Design(*caption, QRect(290, y, 24, 16), 10);
    }
    for (const LampPlace& place : kLamps) {
        auto* lamp = new Lamp(place.name, Lamp::Style::Circle, kLampSize, face);
        Design(*lamp, QRect(place.x, kLampRow, kLampSize, kLampSize));
    }
    // Stores the scale as well as placing the controls. Without it PlaceOnFace would read a scale
    // of 0.
    ScaleFacePanel(*face, 1.0);
    return face;
}

void ScaleFacePanel(QFrame& face, double k) {
    // Set before the loop, as PlaceOnFace reads the scale back from the parent.
    face.setProperty(kScale, k);
    face.setFixedSize(platform::Scaled(kFaceWidth, k), platform::Scaled(kFaceHeight, k));
    for (QWidget* w : face.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The pictures have no design rectangle; they fill the panel and scale inside paintEvent.
        if (dynamic_cast<FacePicture*>(w)) {
            w->setGeometry(face.rect());
            continue;
        }
        PlaceOnFace(*w);
        const QVariant px = w->property(kDesignFont);
        if (px.isValid()) {
            QFont f = w->font();
            // The floor of 6 keeps small text legible and the pixel size above zero, which QFont
            // requires.
            f.setPixelSize(std::max(6, platform::Scaled(px.toInt(), k)));
            w->setFont(f);
        }
    }
}

bool PlaceOnFace(QWidget& w) {
    const QVariant design = w.property(kDesignRect);
    if (!design.isValid() || !w.parentWidget()) return false;
    const double k = w.parentWidget()->property(kScale).toDouble();
    QRect r = design.toRect();
    // The offset is added before scaling, so it stays in design pixels: x 85 with offset -15 lands
    // at 140 when the scale is 2.
    r.translate(w.property(kOffsetX).toInt(), 0);
    const QRect scaled(platform::Scaled(r.x(), k), platform::Scaled(r.y(), k),
                       platform::Scaled(r.width(), k), platform::Scaled(r.height(), k));
    // A lamp keeps a fixed size: the size it is given is its new fixed one.
    if (w.minimumSize() == w.maximumSize()) w.setFixedSize(scaled.size());
    w.setGeometry(scaled);
    return true;
}

void SetFaceOffsetX(QWidget& w, int designPixels) {
    // Replaces the earlier offset instead of adding to it, so repeating a call moves nothing
    // further.
    w.setProperty(kOffsetX, designPixels);
    PlaceOnFace(w);
}

}  // namespace korvex::monitor
