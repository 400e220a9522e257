#pragma once

#include "auction/practice_record.h"

#include <QWidget>

#include <vector>

// How far each round's send was from its planned submit moment (the send error the plans'
// figures use: a round recorded when that moment was the arrival, by its arrival), the
// oldest round on the left: a dot a round, green when the bid covered the close, red when it
// did not, purple when it was refused for the bid window, a red ring for a bid that never
// arrived (on the top edge for such an old round) and a cross on the bottom edge for a round
// without a bid. Progress shows as the dots closing in on the zero line. A long record shows
// its latest rounds, as many as the width holds apart.
class PracticeChart : public QWidget {
    Q_OBJECT

public:
    explicit PracticeChart(QWidget *parent = nullptr);

    void setRounds(const std::vector<kestrova::PracticeRound> *rounds);
    QSize sizeHint() const override { return {600, 160}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const std::vector<kestrova::PracticeRound> *m_rounds = nullptr; // the store's
};
