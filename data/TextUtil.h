#pragma once

#include <QString>
#include <QStringList>

// Fill on the left up to the width; a longer text is left as it is.
QString padLeft(const QString& text, int width, QChar fill = QLatin1Char(' '));
QString padRight(const QString& text, int width, QChar fill = QLatin1Char(' '));
// Never cuts: a number wider than the width keeps all its digits.
QString zeroPad(qint64 value, int width);

// The last count characters, or the whole text when it is shorter.
QString rightText(const QString& text, int count);
QString repeatText(const QString& text, int count);

// ASCII only: codes and counters are typed on an English keyboard.
bool isAllDigits(const QString& text);
bool isAllLetters(const QString& text);

// Position of the first of list[0..lastIndex] equal to the text, -1 when none.
int indexOfText(const QString& text, const QStringList& list, int lastIndex, bool ignoreCase);

// Capitals at the start and after each blank, the rest lower case; the
// abbreviations "BCN" and "GL" are put back in capitals when followed by a blank.
QString titleCase(const QString& text);

template <typename T>
constexpr T choose(bool condition, T a, T b) {
    return condition ? a : b;
}
