#pragma once

#include <QWidget>

#include <vector>

// A small curve of the prices a replay has shown so far, drawn against the month's whole
// range so that it does not jump as it grows.
class ReplayCurve : public QWidget {
    Q_OBJECT

public:
    explicit ReplayCurve(QWidget *parent = nullptr);

    void setRange(int lowest, int highest);
    // The prices of the seconds shown so far, from 11:29:20.
    void setPrices(std::vector<int> prices);

    QSize sizeHint() const override { return {260, 120}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_lowest = 0;
    int m_highest = 0;
    std::vector<int> m_prices;
};
