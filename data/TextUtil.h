#pragma once

#include <QString>
#include <QStringList>

// Fill on the left up to the width; a longer text is left as it is.
QString PadLeft(const QString& text, int width, QChar fill = QLatin1Char(' '));
QString PadRight(const QString& text, int width, QChar fill = QLatin1Char(' '));
// Never cuts: a number wider than the width keeps all its digits.
QString ZeroPad(qint64 value, int width);

// The last count characters, or the whole text when it is shorter.
QString RightText(const QString& text, int count);
QString RepeatText(const QString& text, int count);

// ASCII only: codes and counters are typed on an English keyboard.
bool IsAllDigits(const QString& text);
bool IsAllLetters(const QString& text);

// Position of the first of list[0..lastIndex] equal to the text, -1 when none.
int IndexOfText(const QString& text, const QStringList& list, int lastIndex, bool ignoreCase);

// Capitals at the start and after each blank, the rest lower case; the
// abbreviations "BCN" and "GL" are put back in capitals when followed by a blank.
QString TitleCase(const QString& text);

template <typename T>
constexpr T Choose(bool condition, T a, T b) {
    return condition ? a : b;
}
