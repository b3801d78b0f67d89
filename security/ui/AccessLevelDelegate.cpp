/*
 * Supplies the in-place editor for a level: a frameless spin box held to the allowed range. The
 * inherited delegate code moves the value between model and editor.
 */
#include "security/ui/AccessLevelDelegate.h"

#include "security/UserRules.h"

#include <QSpinBox>

QWidget* AccessLevelDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex&) const {
    auto* editor = new QSpinBox(parent);
    editor->setObjectName(QStringLiteral("accessEditor"));
    editor->setFrame(false);
    editor->setRange(kLowestAccessLevel, kHighestAccessLevel);
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return editor;
}
