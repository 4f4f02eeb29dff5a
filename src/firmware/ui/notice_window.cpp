#include "firmware/ui/notice_window.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/widgets/scaling.h"
#include "platform/widgets/text.h"

namespace korvex::firmware {

namespace {
TDISPUPDATE* g_shown = nullptr;
}  // namespace

TDISPUPDATE::TDISPUPDATE(NoticeKind kind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_kind(kind) {
    setObjectName("DISPUPDATE");
    setWindowTitle(platform::ToQt(KX_TR("讯息提醒")));
    setWindowModality(Qt::WindowModal);  // blocks the update window, not the traffic log
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);
    m_line1 = new QLabel(frame);
    m_line1->setObjectName("PWRLB1");
    m_line2 = new QLabel(frame);
    m_line2->setObjectName("PWRLB2");
    for (QLabel* l : {m_line1, m_line2}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        layout->addWidget(l);
    }
    QFont bold = m_line1->font();
    bold.setBold(true);
    m_line1->setFont(bold);
    m_button = new QPushButton(platform::ToQt(KX_TR("确定")), frame);
    m_button->setObjectName("Button1");
    layout->addWidget(m_button, 0, Qt::AlignHCenter);
    connect(m_button, &QPushButton::clicked, this, [this] { Button1Click(); });
    resize(kNoticeDesignWidth, kNoticeDesignHeight);
}

TDISPUPDATE::~TDISPUPDATE() {
    if (g_shown == this) g_shown = nullptr;
}

void TDISPUPDATE::ShowModal(NoticeKind kind, shell::WindowTimer& timer1, QWidget* parent) {
    TDISPUPDATE notice(kind, parent);
    const NoticeText text = Notice(kind);
    if (text.CloseAfterMs > 0) {
        timer1.SetInterval(text.CloseAfterMs);
        timer1.SetEnabled(true);
    }
    notice.exec();
}

void TDISPUPDATE::CloseShown() {
    if (g_shown) g_shown->done(QDialog::Accepted);
}

TDISPUPDATE* TDISPUPDATE::Shown() { return g_shown; }

void TDISPUPDATE::FormShow() {
    const NoticeText text = Notice(m_kind);
    m_line1->setText(platform::ToQt(text.Line1));
    m_line2->setText(platform::ToQt(text.Line2));
    const bool button = text.CloseAfterMs == 0;
    m_button->setVisible(button);
    if (button) m_button->setFocus();
    // Scaled by the width it was given against the design width.
    const double factor = static_cast<double>(width()) / kNoticeDesignWidth;
    for (QWidget* w : {static_cast<QWidget*>(m_line1), static_cast<QWidget*>(m_line2),
                       static_cast<QWidget*>(m_button)})
        platform::ScaleFont(*w, factor);
    setMinimumHeight(platform::Scaled(kNoticeDesignHeight, factor));
    g_shown = this;
}

void TDISPUPDATE::Button1Click() { done(QDialog::Accepted); }

void TDISPUPDATE::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

}  // namespace korvex::firmware
