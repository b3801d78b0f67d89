#pragma once

#include <QString>
#include <functional>

// The workstation's negative owner number for rows entered for a record that
// is not saved yet. Derived from the first network address; -1 without one.
qint64 provisionalNumberFrom(const QString& hostName, const QString& address,
                             const std::function<qint64(qint64 bound)>& random);
qint64 computeProvisionalNumber();
