/*
 * Builds a form's caption from the word for its mode, a space and the noun, and adds the count in
 * add mode only.
 */
#include "ui/ModeCaption.h"

QString modeWord(EditMode mode) {
    switch (mode) {
        case EditMode::Add:
            return QStringLiteral("Adding");
        case EditMode::Change:
            return QStringLiteral("Changing");
        case EditMode::Display:
            return QStringLiteral("Displaying");
    }
    // A value outside the cases above gives an empty word.
    return {};
}

QString modeCaption(EditMode mode, const QString& noun, int count) {
    QString caption = modeWord(mode) + QLatin1Char(' ') + noun;
    if (mode == EditMode::Add)
        caption += QStringLiteral(" (Count: ") + QString::number(count) + QLatin1Char(')');
    return caption;
}
