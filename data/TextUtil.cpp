/*
 * Small text helpers without shared state: padding, ASCII tests, list search, title case, and the
 * checks applied to typed text. Lengths are counted in characters rather than in QString's 16-bit
 * units where a field's width matters, so characterCount and leftCharacters treat surrogate pairs
 * alike. The checks return the message to show, or an empty text when nothing is wrong.
 */
#include "data/TextUtil.h"

#include <algorithm>

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

QString padLeft(const QString& text, int width, QChar fill) {
    return text.rightJustified(width, fill);
}

QString padRight(const QString& text, int width, QChar fill) {
    return text.leftJustified(width, fill);
}

QString zeroPad(qint64 value, int width) {
    // For example, 42 at width 5 gives "00042", and 123456 stays whole.
    return padLeft(QString::number(value), width, QLatin1Char('0'));
}

QString rightText(const QString& text, int count) {
    // QString::right gives the whole text for a negative count.
    return count <= 0 ? QString() : text.right(count);
}

QString repeatText(const QString& text, int count) {
    return text.repeated(std::max(count, 0));
}

bool isAllDigits(const QString& text) {
    // all_of holds for an empty range, so an empty text has to be refused separately.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isAsciiDigit);
}

bool isAllLetters(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isAsciiLetter);
}

int indexOfText(const QString& text, const QStringList& list, int lastIndex, bool ignoreCase) {
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // lastIndex is inclusive and may lie beyond the list; a negative one, or an empty list,
    // searches nothing and gives -1.
    const int last = std::min(lastIndex, static_cast<int>(list.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        if (list[i].compare(text, cs) == 0)
            return i;
    }
    return -1;
}

QString titleCase(const QString& text) {
    QString result = text.toLower();
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (i == 0 || result[i - 1] == QLatin1Char(' '))
            result[i] = result[i].toUpper();
    }
    // Works on the text already capitalised: "bcn gl report" becomes "Bcn Gl Report", then "BCN GL
    // Report". The match is case-sensitive, so the "gl " within "Sgl " is left alone.
    result.replace(QLatin1String("Bcn "), QLatin1String("BCN "));
    result.replace(QLatin1String("Gl "), QLatin1String("GL "));
    return result;
}

int characterCount(const QString& text) {
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A low surrogate right after a high one was counted with it; a stray one counts by
        // itself. A letter and an emoji outside the 16-bit range have size 3 but count as 2.
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++count;
    }
    return count;
}

QString leftCharacters(const QString& text, int width) {
    qsizetype end = 0;
    for (int taken = 0; end < text.size() && taken < width; ++taken) {
        // The bound is tested before the second half is read, so a high surrogate at the very end
        // is taken as one unit.
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() &&
                          text.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

QString controlCharacterProblem(const QString& text, bool multiLine) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (multiLine && (u == u'\n' || u == u'\r'))
            continue;
        if (u < 0x20 || u == 0x7f)
            return QStringLiteral("Field cannot hold control characters such as tab or NUL");
    }
    return {};
}

QString widthProblem(const QString& text, int width) {
    // A width of zero or less means the field has no limit.
    if (width <= 0 || characterCount(text) <= width)
        return {};
    return QStringLiteral("Field cannot be longer than %1 characters").arg(width);
}

QString typedTextProblem(const QString& text, int width, bool multiLine) {
    const QString control = controlCharacterProblem(text, multiLine);
    return control.isEmpty() ? widthProblem(text, width) : control;
}
