/*
 * Works out late-payment interest in whole numbers. The rows of one bill group go through add(),
 * which keeps a running balance and a start date; interest() then turns both into one charge
 * through interestAmount(). The window check stands apart and only supplies a message.
 */
#include "processes/InterestRules.h"

namespace {

__extension__ typedef __int128 Wide;

// Nearest integer of num/den (den > 0), ties to the even neighbour.
qint64 roundHalfEven(Wide num, Wide den) {
    Wide q = num / den;
    Wide r = num % den;
    // Division truncates toward zero, so a negative remainder is shifted to make q the floor. For
    // -7/2, q -3 and r -1 become -4 and 1; that is a tie, and -4 is even, so it stays.
    if (r < 0) {
        r += den;
        --q;
    }
    const Wide twice = 2 * r;
    if (twice > den || (twice == den && q % 2 != 0))
        ++q;
    return static_cast<qint64>(q);
}

}  // namespace

Money interestAmount(Money ratePercent, Money amount, qint64 days, int daysInYear) {
    // rate/100 * amount * days / year in ten-thousandths of the currency, with
    // rate and amount both held in hundredths.
    const Wide num = static_cast<Wide>(ratePercent.cents()) * amount.cents() * days;
    // 12.00 percent on 1000.00 for 30 days of 365 is 1200 * 100000 * 30 / 36500, which rounds to
    // 98630, or 9.8630.
    const Wide den = static_cast<Wide>(100) * daysInYear;
    return Money::fromTenThousandths(roundHalfEven(num, den));
}

// The settings are held by reference and must outlive this object.
BillGroupInterest::BillGroupInterest(const InterestSettings& settings, QDate windowStart,
                                     QDate windowEnd, int daysInYear)
    : settings_(settings),
      windowStart_(windowStart),
      windowEnd_(windowEnd),
      daysInYear_(daysInYear) {}

void BillGroupInterest::add(const InterestLedgerRow& row) {
    // With 5 grace days and a window ending 31 March, a row of 26 March counts and one of 27 March
    // is skipped, payments included.
    if (row.date.addDays(settings_.effectiveGraceDays()) > windowEnd_)
        return;
    const bool raises = row.trantype == QLatin1String("BL") ||
                        (row.amount > Money() && (row.trantype == QLatin1String("CN") ||
                                                  row.trantype == QLatin1String("DN") ||
                                                  row.trantype == QLatin1String("DROB")));
    const bool lowers = row.amount < Money() && (row.trantype == QLatin1String("RT") ||
                                                 row.trantype == QLatin1String("CN") ||
                                                 row.trantype == QLatin1String("DN"));
    if (raises) {
        outstanding_ += row.amount;
        // Each raising row sets the start again, so the last one fed decides it.
        start_ = qMax(row.date.addDays(settings_.daysBefore), windowStart_);
    } else if (lowers) {
        outstanding_ += row.amount;
    }
}

Money BillGroupInterest::interest() const {
    if (outstanding_ <= Money() || !start_.isValid())
        return {};
    // Both end days count; a start one day past the window gives 0 days.
    const qint64 days = start_.daysTo(windowEnd_) + 1;
    const Money amount = interestAmount(settings_.ratePercent, outstanding_, days, daysInYear_);
    return amount > Money() ? amount : Money();
}

// Invalid dates yield no message here, so InterestRun::run refuses them separately.
QString interestWindowProblem(QDate start, QDate end, WindowField leaving) {
    if (!start.isValid() || !end.isValid() || start <= end)
        return {};
    return leaving == WindowField::Start
               ? QStringLiteral("Starting date must be earlier than or equal to the ending date")
               : QStringLiteral("Ending date must be later than or equal to the starting date");
}
