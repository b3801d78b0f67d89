#include "ui/DateField.h"

#include "data/DateUtil.h"

#include <QStringList>

namespace {

bool isDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

int windowedYear(const QString& text) {
    const int year = text.toInt();
    if (text.size() != 2)
        return year;
    return year >= 50 ? 1900 + year : 2000 + year;
}

}  // namespace

DateField::DateField(QWidget* parent) : QLineEdit(parent) {
    // Every position is optional so that a blank field is acceptable input and
    // a two-digit year can be left short.
    setInputMask(QStringLiteral("00/00/0000"));
    connect(this, &QLineEdit::editingFinished, this, [this] {
        const QDate typed = date();
        if (typed.isValid())
            setText(displayDate(typed));
    });
}

QDate DateField::parse(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return {};
    const QString day = parts[0].trimmed();
    const QString month = parts[1].trimmed();
    const QString year = parts[2].trimmed();
    if (!isDigits(day) || !isDigits(month) || !isDigits(year))
        return {};
    if (year.size() != 2 && year.size() != 4)
        return {};
    const QDate date(windowedYear(year), month.toInt(), day.toInt());
    if (!date.isValid() || date < earliest() || date > latest())
        return {};
    return date;
}

QDate DateField::date() const {
    return parse(text());
}

void DateField::setDate(QDate date) {
    if (!date.isValid() || date < earliest() || date > latest()) {
        clear();
        return;
    }
    setText(displayDate(date));
}

bool DateField::isBlank() const {
    for (const QChar c : text()) {
        if (c != QLatin1Char('/') && !c.isSpace())
            return false;
    }
    return true;
}
