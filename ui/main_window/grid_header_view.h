#pragma once

#include <QHeaderView>

// The grid's column headers. A header wider than its column (a user's "2026年11月" in a
// 50-pixel column) takes two lines, broken where a reader would break it, the second cut
// with "…" when even two are too few; the header row grows to two lines only while one needs them,
// so headers that fit look as they always have.
class GridHeaderView : public QHeaderView {
    Q_OBJECT

public:
    explicit GridHeaderView(QWidget *parent);

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    QString headerText(int logicalIndex) const;
    // The room for a section's text.
    int textWidth(int logicalIndex) const;
    bool fits(int logicalIndex) const;
};
