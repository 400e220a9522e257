#pragma once

#include <QDialog>

class DayServersStore;
class QLabel;
class QPlainTextEdit;

// 校时服务器: the time servers the day window asks, one a line ("host" or "host:port"), in
// the order they are tried. OK keeps them only when every line is a server; otherwise the
// box stays open with what was typed and says which line is not.
class DayServersDialog : public QDialog {
    Q_OBJECT

public:
    DayServersDialog(DayServersStore &servers, QWidget *parent = nullptr);

    void accept() override;

private:
    DayServersStore &m_servers;
    QLabel *m_problem;
    QPlainTextEdit *m_text;
};
