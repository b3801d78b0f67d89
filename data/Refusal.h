#pragma once

#include "data/Problem.h"

#include <QString>
#include <stdexcept>

// An input or a request the program refuses. The operator is shown the message
// and can act on it, so it is never reported as an error of the program. Every
// subsystem throws this one type; the reason tells apart the few refusals a
// caller answers in its own way.
class Refusal : public std::runtime_error {
  public:
    enum class Reason {
        General,
        DuplicateCode,        // the code is taken by another record
        ForeignAccessLevels,  // an archive's security rows were sealed elsewhere
    };

    explicit Refusal(const QString& message, QString field = {}, Reason reason = Reason::General)
        : std::runtime_error(message.toStdString()), field_(std::move(field)), reason_(reason) {}
    explicit Refusal(const Problem& problem) : Refusal(problem.message, problem.field) {}

    QString message() const { return QString::fromStdString(what()); }
    QString field() const { return field_; }
    Reason reason() const { return reason_; }
    Problem problem() const { return {message(), field_}; }

  private:
    QString field_;
    Reason reason_;
};
