#pragma once

#include "ui/MessageService.h"

#include <QStringList>
#include <deque>

// A message service that answers from a script and remembers what was shown;
// used where no one sits at the screen.
class ScriptedMessages : public MessageService {
  public:
    struct Shown {
        MessageKind kind;
        QString text;
    };

    void show(MessageKind kind, const QString& text) override { shown.push_back({kind, text}); }
    bool confirm(const QString& text, const QString&) override {
        questions << text;
        return next() == Answer::Yes;
    }
    Answer ask(const QString& text, const QString&) override {
        questions << text;
        return next();
    }

    void answer(Answer a) { answers.push_back(a); }
    QStringList texts() const {
        QStringList list;
        for (const Shown& s : shown)
            list << s.text;
        return list;
    }
    QString last() const { return shown.empty() ? QString() : shown.back().text; }

    std::vector<Shown> shown;
    QStringList questions;
    std::deque<Answer> answers;

  private:
    // Unscripted questions get the safe default: No.
    Answer next() {
        if (answers.empty())
            return Answer::No;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
};
