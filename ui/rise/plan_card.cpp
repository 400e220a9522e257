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

// The card's parts in millimetres of the A4 page, its margins taken.
struct Layout {
    QPainter &painter;
    double dotsPerMm;
    QRectF mm(double x, double y, double width, double height) const
    {
        return {x * dotsPerMm, y * dotsPerMm, width * dotsPerMm, height * dotsPerMm};
    }
};

void drawTable(const Layout &page, const PlanCard &card, double top)
{
    const QStringList headers = {QStringLiteral("起始秒"), QStringLiteral("75%"), QStringLiteral("90%"),
                                 QStringLiteral("全部")};
    constexpr double RowMm = 5.5;
    constexpr double ColumnMm = 22;
    const double width = ColumnMm * static_cast<double>(headers.size());
    for (int column = 0; column < headers.size(); ++column)
        page.painter.drawText(page.mm(column * ColumnMm, top, ColumnMm, RowMm), Qt::AlignCenter, headers[column]);
    for (int second = FirstCardSecond; second <= kestrova::LastSecondBeforeClose; ++second) {
        const int row = kestrova::rowOfSecond(second);
        const double y = top + (second - FirstCardSecond + 1) * RowMm;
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

// Each month's prices from 11:29:20 to the close, one colour a month, with a legend.
void drawCurves(const Layout &page, const PlanCard &card, const QRectF &area)
{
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
    const double span = std::max(1, highest - lowest);
    const auto at = [&](int row, int price) {
        return QPointF(area.left() + area.width() * row / kestrova::CloseRow,
                       area.bottom() - area.height() * (price - lowest) / span);
    };
    page.painter.drawText(area.adjusted(4, 4, -4, -4), Qt::AlignTop | Qt::AlignLeft, QString::number(highest));
    page.painter.drawText(area.adjusted(4, 4, -4, -4), Qt::AlignBottom | Qt::AlignLeft, QString::number(lowest));
    const QRectF under(area.left(), area.bottom(), area.width(), 6 * page.dotsPerMm);
    page.painter.drawText(under, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("11:29:20"));
    page.painter.drawText(under, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("11:30:00"));
    for (std::size_t index = 0; index < card.months.size(); ++index) {
        const QColor colour = QColor::fromRgb(kestrova::CurvePalette[index % kestrova::CurvePalette.size()]);
        page.painter.setPen(QPen(colour, page.dotsPerMm * 0.4));
        QPolygonF line;
        for (int row = 0; row <= kestrova::CloseRow; ++row) {
            if (const auto price = kestrova::monthPrice(card.months[index], row))
                line << at(row, *price);
        }
        page.painter.drawPolyline(line);
        const double legendY = area.top() / page.dotsPerMm + 2 + 5.0 * static_cast<double>(index);
        page.painter.drawText(page.mm(area.right() / page.dotsPerMm + 3, legendY, 40, 5), Qt::AlignLeft,
                              QString::fromStdString(card.months[index].header));
    }
    page.painter.setPen(Qt::black);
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
        QStringList months;
        for (const kestrova::Month &month : card.months)
            months << QString::fromStdString(month.header);
        painter.drawText(
            page.mm(0, 12, 180, 12), Qt::AlignLeft | Qt::TextWordWrap,
            QStringLiteral("所用月份（%1 个）：%2").arg(months.size()).arg(months.join(QStringLiteral("、"))));
        painter.drawText(page.mm(0, 25, 180, 6), Qt::AlignLeft,
                         card.planText.isEmpty() ? QStringLiteral("没有选定方案")
                                                 : QStringLiteral("方案：") + card.planText);
        drawTable(page, card, 34);
        drawCurves(page, card, page.mm(0, 160, 118, 100));
        QFont small = font;
        small.setPointSizeF(7.5);
        painter.setFont(small);
        painter.drawText(page.mm(122, 160, 58, 100), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         card.planOutcomes);
    }
    return replaceWhole(path, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
}
