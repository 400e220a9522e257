#pragma once

#include "auction/send_timing.h"

#include <QWidget>

class QDoubleSpinBox;

// The network delay range as two boxes of tenths of a second, "from … 至 …", kept in order:
// moving one end past the other takes the other with it, so that the boxes always read as
// the range they stand for. Its keyboard focus is the first box, for a label's buddy.
class DelayRangeFields : public QWidget {
    Q_OBJECT

public:
    DelayRangeFields(const char *fromName, const char *toName, const kestrova::DelayRange &range,
                     QWidget *parent = nullptr);

    // The range shown, its shorter end first.
    kestrova::DelayRange range() const;
    // Shows `range`, its shorter end first, without telling.
    void showRange(const kestrova::DelayRange &range);

signals:
    // The user moved an end (and the other with it, when passed): told once.
    void rangeChanged();

private:
    // `moved` was set: the other end follows when passed.
    void keepInOrder(QDoubleSpinBox *moved);

    QDoubleSpinBox *m_from;
    QDoubleSpinBox *m_to;
};
