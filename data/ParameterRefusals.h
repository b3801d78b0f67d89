#pragma once

#include "data/DbError.h"

#include <QString>
#include <QVariant>

// What either engine refuses in a statement's parameters, in the same words.
namespace parameter_refusals {

[[noreturn]] inline void unknown(const QString& name, const QString& sql) {
    throw DbError(QStringLiteral("Unknown parameter %1").arg(name), sql.simplified());
}

[[noreturn]] inline void unbound(const QString& name, const QString& sql) {
    throw DbError(QStringLiteral("Parameter %1 is not bound").arg(name), sql.simplified());
}

// A double never reaches the store: money binds as Money, a real as SqlReal.
inline void refuseFloating(const QString& name, const QVariant& value, const QString& sql) {
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        throw DbError(QStringLiteral("Parameter %1 is a floating-point number; bind money as "
                                     "Money and a real value as SqlReal")
                          .arg(name),
                      sql.simplified());
    }
}

}  // namespace parameter_refusals
