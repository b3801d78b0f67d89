#pragma once

#include <QString>
#include <initializer_list>

class FieldForm;
class QGroupBox;
class QLabel;

// Arranging the Debtor's Data form's fields beyond the kit's one column per page.
namespace debtor_layout {

// Moves the named fields, with their captions, from their page into a group
// box of their own, laid out in `columns` columns (0: caption and field rows).
// The box is not placed; the caller adds it where it belongs.
QGroupBox* groupFields(FieldForm& form, int page, const QString& title,
                       std::initializer_list<const char*> names, int columns = 0);

// Puts a text right of a field, as "%" after a rate.
void addSuffix(FieldForm& form, int page, const char* name, const QString& suffix);

// A caption and a label showing a value, right below the named field.
QLabel* addValueBelow(FieldForm& form, int page, const char* name, const QString& caption,
                      const char* objectName);

}  // namespace debtor_layout
