/*
 * Lays out a single A4 page and writes it as a PDF. writePlanCard() paints into a buffer in
 * memory, placing each block by where the ones above it ended, and only then hands the finished
 * bytes on to be written to the path. The helpers draw through Layout, which turns millimetres
 * into the painter's dots; drawCurves() is given its area already in dots and divides back where
 * it needs millimetres. Fonts and pens are the painter's state, so each helper draws in the font
 * set before it is called.
 */
#include "ui/rise/plan_card.h"

#include "auction/month_price.h"
#include "data/moment.h"
#include "grid/curve_palette.h"
#include "model/spreadsheet_files.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include <algorithm>
#include <climits>

namespace {

constexpr int FirstCardSecond = 40;
// The page within its margins, and the parts' sizes, in millimetres.
constexpr double PageWidthMm = 180;
// A4 is 210 by 297 mm, and the 15 mm margins set in writePlanCard() leave 180 by 267; the two
// sizes and the margins must change together.
constexpr double PageHeightMm = 267;
constexpr double TableRowMm = 5.5;
constexpr double TableWidthMm = 88;
// The strip below the curves' frame that holds the times; writePlanCard() keeps it free when it
// sizes the frame.
constexpr double UnderCurvesMm = 6;
constexpr double CurvesWidthMm = 118;

// The card's parts in millimetres of the A4 page, its margins taken.
struct Layout {
    // Only a reference, so a Layout must not outlive its painter.
    QPainter &painter;
    double dotsPerMm;
    QRectF mm(double x, double y, double width, double height) const
    {
        // At 300 dots an inch a millimetre is about 11.8 dots, so a width of 88 mm becomes about
        // 1039.
        return {x * dotsPerMm, y * dotsPerMm, width * dotsPerMm, height * dotsPerMm};
    }
};

void drawTable(const Layout &page, const PlanCard &card, double top)
{
    const QStringList headers = {QStringLiteral("起始秒"), QStringLiteral("75%"), QStringLiteral("90%"),
                                 QStringLiteral("全部")};
    constexpr double RowMm = TableRowMm;
    constexpr double ColumnMm = TableWidthMm / 4;
    const double width = ColumnMm * static_cast<double>(headers.size());
    for (int column = 0; column < headers.size(); ++column)
        page.painter.drawText(page.mm(column * ColumnMm, top, ColumnMm, RowMm), Qt::AlignCenter, headers[column]);
    for (int second = FirstCardSecond; second <= kestrova::LastSecondBeforeClose; ++second) {
        const int row = kestrova::rowOfSecond(second);
        // The 1 leaves room for the headings: second 40 starts 5.5 mm below `top`, second 59
        // starts 110 mm below it.
        const double y = top + (second - FirstCardSecond + 1) * RowMm;
        // An empty planRow equals no row, so without a plan nothing is filled. The fill comes
        // before the figures, which would otherwise be painted over.
        if (card.planRow == row)
            page.painter.fillRect(page.mm(0, y, width, RowMm), QColor(255, 236, 160));
        page.painter.drawText(page.mm(0, y, ColumnMm, RowMm), Qt::AlignCenter, QStringLiteral("%1秒").arg(second));
        for (int share = 0; share < 3; ++share) {
            const std::optional<int> amount = card.table.quantile(row, kestrova::RiseTable::QuantileShares[share]);
            page.painter.drawText(page.mm((share + 1) * ColumnMm, y, ColumnMm, RowMm), Qt::AlignCenter,
                                  amount ? QString::number(*amount) : QStringLiteral("—"));
        }
        page.painter.drawLine(page.mm(0, y, width, 0).topLeft(), page.mm(0, y, width, 0).topRight());
    }
}

// Each month's prices from 11:29:20 to the close, one colour a month, with a legend beside
// it: one line a month, as many as the area's height holds at once.
void drawCurves(const Layout &page, const PlanCard &card, const QRectF &area)
{
    // Starting from the opposite extremes leaves `lowest` above `highest` if no month has a price;
    // the frame is then drawn empty.
    int lowest = INT_MAX;
    int highest = INT_MIN;
    for (const kestrova::Month &month : card.months) {
        for (int row = 0; row <= kestrova::CloseRow; ++row) {
            if (const auto price = kestrova::monthPrice(month, row)) {
                lowest = std::min(lowest, *price);
                highest = std::max(highest, *price);
            }
        }
    }
    page.painter.drawRect(area);
    if (lowest > highest)
        return;
    // At least 1, so that prices that are all the same don't divide by zero. As a double it also
    // keeps the division below from being cut to whole numbers.
    const double span = std::max(1, highest - lowest);
    const auto at = [&](int row, int price) {
        // The vertical axis grows downwards, so heights are taken off the bottom: between 80000
        // and 90000, a price of 85000 lies halfway up.
        return QPointF(area.left() + area.width() * row / kestrova::CloseRow,
                       area.bottom() - area.height() * (price - lowest) / span);
    };
    page.painter.drawText(area.adjusted(4, 4, -4, -4), Qt::AlignTop | Qt::AlignLeft, QString::number(highest));
    page.painter.drawText(area.adjusted(4, 4, -4, -4), Qt::AlignBottom | Qt::AlignLeft, QString::number(lowest));
    const QRectF under(area.left(), area.bottom(), area.width(), UnderCurvesMm * page.dotsPerMm);
    page.painter.drawText(under, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("11:29:20"));
    page.painter.drawText(under, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("11:30:00"));
    // With the frame's right edge at 118 mm the legend starts at 121 and has 59 mm to the page's
    // edge.
    const double legendLeftMm = area.right() / page.dotsPerMm + 3;
    const double legendWidth = (PageWidthMm - legendLeftMm) * page.dotsPerMm;
    // Rows are 5 mm high until the months no longer fit: 24 months beside a frame of 100 mm get
    // about 4.2 mm each.
    const double legendRowMm =
        std::min(5.0, area.height() / page.dotsPerMm / double(std::max<std::size_t>(1, card.months.size())));
    for (std::size_t index = 0; index < card.months.size(); ++index) {
        // With more months than colours the palette starts again from its first.
        const QColor colour = QColor::fromRgb(kestrova::CurvePalette[index % kestrova::CurvePalette.size()]);
        // The pen colours both the curve and the month's name in the legend, which is what ties
        // them together.
        page.painter.setPen(QPen(colour, page.dotsPerMm * 0.4));
        QPolygonF line;
        // A row without a price adds no point, so the line runs straight between its neighbours.
        for (int row = 0; row <= kestrova::CloseRow; ++row) {
            if (const auto price = kestrova::monthPrice(card.months[index], row))
                line << at(row, *price);
        }
        page.painter.drawPolyline(line);
        const double legendY = area.top() / page.dotsPerMm + legendRowMm * static_cast<double>(index);
        const QString header = page.painter.fontMetrics().elidedText(QString::fromStdString(card.months[index].header),
                                                                     Qt::ElideRight, int(legendWidth));
        page.painter.drawText(page.mm(legendLeftMm, legendY, PageWidthMm - legendLeftMm, legendRowMm),
                              Qt::AlignLeft | Qt::AlignVCenter, header);
    }
    // Text takes the pen's colour too; anything drawn later would otherwise come out in the last
    // month's.
    page.painter.setPen(Qt::black);
}

// Draws `text` wrapped in the `width` millimetres from `left`, `top`; where it ends.
double drawWrapped(const Layout &page, double left, double top, double width, const QString &text)
{
    // The room reaches to the foot of the page, so the text may wrap into as many lines as fit
    // there. It is measured with the flags it is drawn with, so the returned end agrees with the
    // drawing.
    const QRectF room = page.mm(left, top, width, PageHeightMm - top);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const QRectF used = page.painter.boundingRect(room, flags, text);
    page.painter.drawText(room, flags, text);
    return top + used.height() / page.dotsPerMm;
}

} // namespace

QString writePlanCard(const QString &path, const PlanCard &card)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setResolution(300);
        writer.setTitle(QStringLiteral("方案卡"));
        QPainter painter(&writer);
        // The scale comes from the writer's own resolution, so changing that leaves the layout as
        // it is.
        const Layout page{painter, writer.resolution() / 25.4};
        QFont font;
        font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Microsoft YaHei")});
        font.setPointSizeF(10);
        painter.setFont(font);
        QFont title = font;
        title.setPointSizeF(16);
        title.setBold(true);
        painter.setFont(title);
        painter.drawText(page.mm(0, 0, 180, 10), Qt::AlignLeft, QStringLiteral("方案卡"));
        painter.setFont(font);
        // Each part starts below the one above it, whatever its length: the months' names
        // and the plan wrap, the outcomes stand beside the table, the curves take the rest.
        QStringList months;
        for (const kestrova::Month &month : card.months)
            months << QString::fromStdString(month.header);
        double top = drawWrapped(
            page, 0, 12, PageWidthMm,
            QStringLiteral("所用月份（%1 个）：%2").arg(months.size()).arg(months.join(QStringLiteral("、"))));
        top = drawWrapped(page, 0, top + 1, PageWidthMm,
                          card.planText.isEmpty() ? QStringLiteral("没有选定方案：在涨幅分布中选一个格子再保存")
                                                  : QStringLiteral("方案：") + card.planText);
        const double tableTop = top + 2;
        drawTable(page, card, tableTop);
        // Twenty seconds and the heading make 21 rows, 115.5 mm in all.
        const double tableBottom = tableTop + (kestrova::LastSecondBeforeClose - FirstCardSecond + 2) * TableRowMm;
        // Stays set for the curves as well, whose prices, times and legend are drawn in it.
        QFont small = font;
        small.setPointSizeF(7.5);
        painter.setFont(small);
        const double outcomesLeft = TableWidthMm + 6;
        const double outcomesBottom =
            drawWrapped(page, outcomesLeft, tableTop, PageWidthMm - outcomesLeft, card.planOutcomes);
        // The outcomes grow with the number of months and may end below the table, so the curves
        // start under whichever is longer.
        const double curvesTop = std::max(tableBottom, outcomesBottom) + 4;
        // With curvesTop at 149.5 the frame gets 267 - 149.5 - 6 = 111.5 mm; it is never made
        // lower than 20.
        drawCurves(page, card,
                   page.mm(0, curvesTop, CurvesWidthMm, std::max(20.0, PageHeightMm - curvesTop - UnderCurvesMm)));
    }
    // The end of the block has destroyed the painter and then the writer, which completes the
    // document in the buffer. Read any earlier, the bytes would lack its end.
    return replaceWhole(path, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
}
