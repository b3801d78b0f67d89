/*
 * Provides the cell editor for letter types, an editable combo box filled from the model and
 * written back as plain text. Text is copied both ways by content, not by list position, so a
 * value outside the suggestions survives.
 */
#include "processes/ui/LetterTypeDelegate.h"

#include <QComboBox>
#include <QLineEdit>

QWidget* LetterTypeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex&) const {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // Without this, pressing Enter on other text would add it to the suggestions.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems({QString(), QStringLiteral("1"), QStringLiteral("2")});
    box->lineEdit()->setMaxLength(1);
    return box;
}

void LetterTypeDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor))
        box->setEditText(index.data(Qt::EditRole).toString());
}

void LetterTypeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor))
        model->setData(index, box->currentText(), Qt::EditRole);
}
