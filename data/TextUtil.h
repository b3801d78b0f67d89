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
bool isAsciiDigit(QChar c);
bool isAsciiLetter(QChar c);
bool isAllDigits(const QString& text);
bool isAllLetters(const QString& text);

// Position of the first of list[0..lastIndex] equal to the text, -1 when none.
int indexOfText(const QString& text, const QStringList& list, int lastIndex, bool ignoreCase);

// Capitals at the start and after each blank, the rest lower case; the
// abbreviations "BCN" and "GL" are put back in capitals when followed by a blank.
QString titleCase(const QString& text);

// Characters as the store counts them: a pair of surrogates is one.
int characterCount(const QString& text);
// The first `width` characters, never splitting a surrogate pair.
QString leftCharacters(const QString& text, int width);

// The one check of typed text on every way in: control characters (tab, NUL
// and the rest below a blank, and DEL) are refused; line breaks only where the
// field holds several lines. Empty when the text may be stored.
QString controlCharacterProblem(const QString& text, bool multiLine = false);
// Text longer than its field is refused, naming the width; empty otherwise.
QString widthProblem(const QString& text, int width);
// Both checks of a text field, control characters first.
QString typedTextProblem(const QString& text, int width, bool multiLine = false);

template <typename T>
constexpr T choose(bool condition, T a, T b) {
    return condition ? a : b;
}
