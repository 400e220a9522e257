#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <vector>

// Answers every modal message box shown while an action runs, and keeps what they showed.
struct SeenMessageBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    QString entryTextWhenShown; // what a watched line edit held while the box was open
};

class MessageBoxCatcher {
public:
    explicit MessageBoxCatcher(std::function<QString()> watched = {}) : m_watched(std::move(watched)) {}

    std::vector<SeenMessageBox> run(const std::function<void()> &action)
    {
        std::vector<SeenMessageBox> seen;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen.push_back({box->windowTitle(), box->text(), box->icon(), m_watched ? m_watched() : QString()});
            box->accept();
        });
        poll.start();
        action();
        return seen;
    }

private:
    std::function<QString()> m_watched;
};
