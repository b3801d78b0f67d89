/*
 * Builds a form's caption from its mode and a noun; count is used only for Add, where 3 gives "
 * (Count: 3)".
 */
#include "ui/FormMode.h"

QString modeWord(FormMode mode) {
    switch (mode) {
        case FormMode::Add:
            return QStringLiteral("Adding");
        case FormMode::Change:
            return QStringLiteral("Changing");
        case FormMode::Display:
            return QStringLiteral("Displaying");
    }
    // Reached only by a value outside the three enumerators.
    return {};
}

QString modeCaption(FormMode mode, const QString& noun, int count) {
    QString caption = modeWord(mode) + QLatin1Char(' ') + noun;
    if (mode == FormMode::Add)
        caption += QStringLiteral(" (Count: ") + QString::number(count) + QLatin1Char(')');
    return caption;
}
