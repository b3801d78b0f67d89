#pragma once

#include <QString>
#include <functional>

// How a periodic run reports while it works: a percentage for the progress
// bar and a status text. Either may be left empty.
struct RunFeedback {
    std::function<void(int percent)> progress;
    std::function<void(const QString& text)> status;

    void setStatus(const QString& text) const {
        if (status)
            status(text);
    }
    void setPercent(int percent) const {
        if (progress)
            progress(percent);
    }
};

// Turns "row n of total" into whole percentages, calling back only when the
// percentage changes so that a long run does not flood its listener.
class ProgressCounter {
  public:
    ProgressCounter(const RunFeedback& feedback, qint64 total)
        : feedback_(feedback), total_(total) {}

    void step() {
        ++done_;
        const int percent =
            total_ > 0 ? static_cast<int>(qMin<qint64>(100, done_ * 100 / total_)) : 100;
        if (percent != last_) {
            last_ = percent;
            feedback_.setPercent(percent);
        }
    }

  private:
    const RunFeedback& feedback_;
    qint64 total_ = 0;
    qint64 done_ = 0;
    int last_ = -1;
};

// "1 bill", "2 bills", "0 bills": the counted noun loses its "s" only for one.
inline QString countedNoun(qint64 count, const QString& noun) {
    return QString::number(count) + QLatin1Char(' ') + noun +
           (count == 1 ? QString() : QStringLiteral("s"));
}
