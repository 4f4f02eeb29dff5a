#include "shell/ui/about_box.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "platform/widgets/text.h"

namespace korvex::shell {

KorvexLogo::KorvexLogo(QWidget* parent) : QWidget(parent) {
    setObjectName("Image1");
    setFixedSize(sizeHint());
}

void KorvexLogo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything is laid out on a 100 x 100 grid and scaled to the widget.
    const qreal s = std::min(width(), height()) / 100.0;
    p.scale(s, s);

    QLinearGradient badge(0, 0, 0, 100);
    badge.setColorAt(0, QColor(0x1f, 0x5f, 0xa8));
    badge.setColorAt(1, QColor(0x0b, 0x2f, 0x5c));
    p.setPen(Qt::NoPen);
    p.setBrush(badge);
    p.drawRoundedRect(QRectF(2, 2, 96, 96), 18, 18);

    // The K: a stem and two arms meeting at the middle.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(18, 20, 12, 60));
    QPainterPath arms;
    arms.moveTo(30, 50);
    arms.lineTo(55, 20);
    arms.lineTo(68, 20);
    arms.lineTo(40, 51);
    arms.lineTo(68, 80);
    arms.lineTo(55, 80);
    arms.closeSubpath();
    p.drawPath(arms);

    // The thermometer: a tube with its red column and bulb.
    p.setBrush(QColor(0xe8, 0xee, 0xf6));
    p.drawRoundedRect(QRectF(77, 18, 10, 56), 5, 5);
    p.drawEllipse(QPointF(82, 78), 9, 9);
    p.setBrush(QColor(0xd9, 0x2b, 0x2b));
    p.drawRoundedRect(QRectF(79.5, 38, 5, 38), 2.5, 2.5);
    p.drawEllipse(QPointF(82, 78), 6, 6);
    p.setPen(QPen(QColor(0x0b, 0x2f, 0x5c), 1.2));
    for (int y = 26; y <= 66; y += 8) p.drawLine(QPointF(77, y), QPointF(80.5, y));
}

TABOUT::TABOUT(QWidget* parent) : QDialog(parent) {
    setObjectName("ABOUT");
    setWindowTitle(platform::ToQt(KX_TR("关于本程序")));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto* panel = new QHBoxLayout;
    panel->addWidget(new KorvexLogo(this), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    const char* lines[] = {
        KX_TR("Korvex数字控制器通讯程序"),
        KX_TR("仅供KVL,KVM,KVN.KV7系列使用"),
        KX_TR("软件版本 1.0.0.17"),
        KX_TR("建议使用最佳屏幕分辨率 800 x 600"),
    };
    int n = 1;
    for (const char* line : lines) {
        auto* l = new QLabel(platform::ToQt(line), this);
        l->setObjectName(QString("Label%1").arg(n++));
        texts->addWidget(l);
    }
    QFont title = texts->itemAt(0)->widget()->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.3);
    texts->itemAt(0)->widget()->setFont(title);
    panel->addLayout(texts);
    outer->addLayout(panel);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    ok->setObjectName("OKButton");
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    outer->addWidget(ok);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace korvex::shell
