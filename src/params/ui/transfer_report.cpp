/*
 * Builds a window with a summary, a station line and a grid once, then refills it for each report.
 * The constructor leaves the grid without rows; ShowReport keeps a copy of the report, sets the
 * title and both labels, and turns each report row into one line of cells. RowBackground and
 * Greyed derive a line's colours from its check. A hidden window is also sized and placed before
 * it comes to the front, while a visible one stays where it is.
 */
#include "params/ui/transfer_report.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "link/register_map.h"
#include "params/transfer_texts.h"
#include "platform/widgets/application.h"
#include "platform/widgets/text.h"

namespace korvex::params {

namespace {

using platform::ToQt;

// Pads with zeros to four upper-case digits, so 0x1F gives "001F"; the digits and the terminator
// fit the eight bytes.
std::string Hex4(std::uint16_t v) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(v));
    return text;
}

// Rows the operator must look at stand out; rows the download did not write are greyed.
QColor RowBackground(ItemCheck check) {
    // Each check is named and there is no default, so a compiler that warns about unhandled
    // enumerators points here when one is added. Checks without a colour end in the invalid QColor
    // below, which ShowReport detects with isValid() and then leaves the cell's background alone.
    switch (check) {
        case ItemCheck::Differs:
            return QColor(255, 190, 190);
        case ItemCheck::Refused:
            return QColor(255, 200, 120);
        case ItemCheck::Equal:
        case ItemCheck::PassedOver:
        case ItemCheck::NotWritten:
        case ItemCheck::NotRead:
            break;
    }
    return {};
}

bool Greyed(ItemCheck check) {
    return check == ItemCheck::PassedOver || check == ItemCheck::NotWritten ||
           check == ItemCheck::NotRead;
}

}  // namespace

std::string ReportWordText(std::optional<std::uint16_t> word) {
    if (!word) return "-";
    // The cast reads the same 16 bits as two's complement: 0x00FA gives "00FA (250)" and 0xFFFF
    // gives "FFFF (-1)".
    return Hex4(*word) + " (" + std::to_string(static_cast<std::int16_t>(*word)) + ")";
}

// Qt::Window makes this a window of its own even with a parent; the parent still deletes it and is
// what ShowReport centres it on.
TTransferReport::TTransferReport(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("TransferReport");
    setWindowModality(Qt::NonModal);
    auto* column = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    m_summary->setObjectName("SummaryLb");
    m_summary->setWordWrap(true);
    QFont bold = m_summary->font();
    bold.setBold(true);
    m_summary->setFont(bold);
    column->addWidget(m_summary);
    m_station = new QLabel(this);
    m_station->setObjectName("StationLb");
    column->addWidget(m_station);

    m_grid = new QTableWidget(0, kReportColumns, this);
    m_grid->setObjectName("ReportGrid");
    QStringList headers;
    // The order must follow ReportColumn, as the cells in ShowReport do, or values would stand
    // under the wrong heading.
    for (const char* header : {KX_TR("项目"), KX_TR("暂存器"), KX_TR("名称"), KX_TR("写入值"),
                               KX_TR("控制器值"), KX_TR("核对")})
        headers << ToQt(header);
    m_grid->setHorizontalHeaderLabels(headers);
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The numbers as wide as they need, the field's caption takes the rest.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must come after the call for all sections, which would otherwise set this column back to the
    // width of its contents.
    m_grid->horizontalHeader()->setSectionResizeMode(kCaptionColumn, QHeaderView::Stretch);
    column->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_close = new QPushButton(ToQt(KX_TR("关闭")), this);
    m_close->setObjectName("CloseBt");
    connect(m_close, &QPushButton::clicked, this, [this] { close(); });
    buttons->addWidget(m_close);
    column->addLayout(buttons);
}

void TTransferReport::ShowReport(const TransferReport& report) {
    m_report = report;
    const std::string address = std::to_string(report.Address);
    setWindowTitle(ToQt(text::TrArg(
        report.Compare ? transfer_text::CompareTitle : transfer_text::VerifyTitle, {address})));
    m_summary->setText(ToQt(report.Summary()));
    QPalette p = m_summary->palette();
    p.setColor(QPalette::WindowText, report.Clean() ? QColor(0, 128, 0) : QColor(200, 0, 0));
    m_summary->setPalette(p);
    m_station->setText(ToQt(text::TrArg(
        report.Compare ? transfer_text::CompareStationLine : transfer_text::VerifyStationLine,
        {std::to_string(report.Slot + 1), address, link::ModelName(report.Model)})));

    m_grid->horizontalHeader()->setFont(font());
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    // A shorter report drops the surplus rows with their items; in the rows that stay, setItem
    // takes ownership of the new item and deletes the old one.
    m_grid->setRowCount(static_cast<int>(report.Rows.size()));
    int row = 0;
    for (const ReportRow& r : report.Rows) {
        const std::string cells[kReportColumns] = {
            std::to_string(r.Item.Index),
            Hex4(r.Item.Register),
            r.Caption,
            ReportWordText(r.Item.Value),
            ReportWordText(r.Controller),
            std::string(ItemCheckText(r.Check)),
        };
        const QColor background = RowBackground(r.Check);
        for (int c = 0; c < kReportColumns; ++c) {
            auto* item = new QTableWidgetItem(ToQt(cells[c]));
            if (c != kCaptionColumn) item->setTextAlignment(Qt::AlignCenter);
            // A narrow window cuts a long caption short: the whole of it on the pointer.
            if (c == kCaptionColumn) item->setToolTip(item->text());
            if (background.isValid()) item->setBackground(background);
            if (Greyed(r.Check)) item->setForeground(QColor(128, 128, 128));
            m_grid->setItem(row, c, item);
        }
        ++row;
    }
    // A report that refreshes an open window keeps the size and place the operator gave it.
    if (!isVisible()) {
        // Sized by its font (the monitor's, at the monitor's scale), within the screen.
        const int line = fontMetrics().height();
        QSize size(line * 38, line * 34);
        const QRect room = screen() ? screen()->availableGeometry() : QRect(QPoint(), size);
        size = size.boundedTo(room.size());
        resize(size);
        // Over the middle of the monitor, within the screen.
        if (QWidget* owner = parentWidget()) {
            // Slots 0 to 3 shift the centre by -3, -1, 1 and 3 line heights both ways, and slot 4
            // starts over. With a 16 pixel line, slot 0 sits 48 pixels up and left.
            QRect place(QPoint(), size);
            // Each slot's window a little further down and right: after a broadcast's
            // read-back every station's report shows an edge of its own.
            place.moveCenter(owner->frameGeometry().center() +
                             QPoint(1, 1) * (line * (2 * (report.Slot & 3) - 3)));
            // std::clamp needs an upper bound that is not below the lower one. A window as wide as
            // a screen from 0 to 1919 gives 1919 - 1920 = -1, which std::max raises to 0.
            place.moveLeft(std::clamp(place.left(), room.left(),
                                      std::max(room.left(), room.right() - size.width())));
            place.moveTop(std::clamp(place.top(), room.top(),
                                     std::max(room.top(), room.bottom() - size.height())));
            move(place.topLeft());
        }
    }
    platform::BringToFront(*this);
}

}  // namespace korvex::params
