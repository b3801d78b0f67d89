#include "ui/DateField.h"

#include "data/DateUtil.h"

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
    return parseDisplayDate(text);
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
