#pragma once

#include "ui/common/message_boxes.h"

#include <functional>
#include <vector>

// Answers every message box shown while an action runs, and keeps what they showed.
struct SeenMessageBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    QString entryTextWhenShown; // what a watched line edit held while the box was open
};

class MessageBoxCatcher {
public:
    explicit MessageBoxCatcher(std::function<QString()> watched = {}) : m_watched(std::move(watched)) {}

    // The button pressed in every box: Yes (or OK) unless told otherwise.
    void answerWith(QMessageBox::StandardButton answer) { m_answer = answer; }

    std::vector<SeenMessageBox> run(const std::function<void()> &action)
    {
        struct StopAnswering {
            ~StopAnswering() { setMessageBoxAnswerer({}); }
        } stopAnswering;
        m_seen.clear();
        setMessageBoxAnswerer([&](const MessageBoxContent &box) {
            m_seen.push_back({box.caption, box.text, box.icon, m_watched ? m_watched() : QString()});
            return m_answer;
        });
        action();
        return m_seen;
    }

    // How many boxes the action running has shown so far, for a test that waits for one.
    std::size_t seenSoFar() const { return m_seen.size(); }

private:
    std::vector<SeenMessageBox> m_seen;
    std::function<QString()> m_watched;
    QMessageBox::StandardButton m_answer = QMessageBox::Yes;
};
