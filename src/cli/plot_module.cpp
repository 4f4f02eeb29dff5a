// The module itself: built as libkorvex-cli-plot.so, with the image canvas and Qt Gui.
#include "cli/plot_module.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <type_traits>

#include "chart/image_canvas.h"

extern "C" __attribute__((visibility("default"))) bool KorvexPaintPng(
    int width, int height, const std::vector<korvex::chart::DrawOp>* ops,
    std::vector<std::uint8_t>* png) {
    using namespace korvex::chart;
    const QImage image = PaintImage(width, height, [&](Canvas& canvas) {
        for (const DrawOp& op : *ops)
            std::visit(
                [&](const auto& o) {
                    using Op = std::decay_t<decltype(o)>;
                    if constexpr (std::is_same_v<Op, FillOp>) canvas.Fill(o.Area, o.Colour);
                    if constexpr (std::is_same_v<Op, FrameOp>) canvas.Frame(o.Area, o.Colour);
                    if constexpr (std::is_same_v<Op, LineOp>) canvas.Line(o.From, o.To, o.Style);
                    if constexpr (std::is_same_v<Op, TextOp>) canvas.Text(o.At, o.Text, o.Colour);
                    if constexpr (std::is_same_v<Op, CopyOp>) canvas.Copy(o.Source, o.To);
                },
                op);
    });
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return false;
    png->assign(bytes.begin(), bytes.end());
    return true;
}
