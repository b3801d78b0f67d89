#pragma once

#include "ui/OverwriteLineEdit.h"

// The upper-case field into which the operator types YES before a bulk run.
class ConfirmField : public OverwriteLineEdit {
    Q_OBJECT
  public:
    explicit ConfirmField(QWidget* parent = nullptr);
    bool confirmed() const { return text() == QLatin1String("YES"); }
    static QString caption() { return QStringLiteral("Type YES to confirm"); }
};
