#pragma once

#include <QStyledItemDelegate>

// Edits an access level in place with a spin box that only offers 0 to 9.
class AccessLevelDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};
