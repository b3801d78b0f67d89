#pragma once

#include <QHash>
#include <QString>

class QFormLayout;
class QWidget;

// Lays the rows of a long form page out side by side: the rows up to
// `secondColumnFrom` on the left, the rest on the right, `beside` (if any)
// next to them. A field listed in `units` gets that text shown after it.
void arrangeInColumns(QFormLayout* form, int secondColumnFrom, QWidget* beside,
                      const QHash<QWidget*, QString>& units = {});
