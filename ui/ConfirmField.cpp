/*
 * Limits the field to three capitals, the length of YES.
 */
#include "ui/ConfirmField.h"

ConfirmField::ConfirmField(QWidget* parent) : OverwriteLineEdit(parent) {
    setUpperCase(true);
    setMaxLength(3);
    setPlaceholderText(caption());
}
