#pragma once

#include <QLabel>

// A label of plain text, wrapped to its width, whose lines break only between phrases: at
// line ends and after punctuation, never inside a run of letters, digits or Chinese
// characters ("还有", "88900–89100", "127.0.0.1:123") nor between a number and its word
// ("1 小时"), unless a run is wider than a line. Its text() is the text as set; only the
// drawing keeps the words whole.
class WordsLabel : public QLabel {
    Q_OBJECT

public:
    explicit WordsLabel(QWidget *parent = nullptr);

    // The lines as drawn at its width, each line end of the text kept as "\n".
    QStringList lines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
