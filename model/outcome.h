#pragma once

#include <QString>

// What a command on the user's files or months came to: done or not, and what to tell the
// user about it, if anything (why it was refused or failed, or what was kept aside on the
// way). Every store and file operation answers in this shape.
struct Outcome {
    bool done = false;
    QString message;
    bool warning = false; // the message says why something was refused or failed

    static Outcome success(QString message = {}, bool warning = false) { return {true, std::move(message), warning}; }
    static Outcome failure(QString message) { return {false, std::move(message), true}; }
    // Not done, for a reason that is no fault ("nothing new"), said plainly.
    static Outcome nothingDone(QString message = {}) { return {false, std::move(message), false}; }
};

// Two messages as one, a blank line between them.
QString joinedMessages(const QString &first, const QString &second);
