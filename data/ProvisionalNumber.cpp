#include "data/ProvisionalNumber.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QRandomGenerator>

namespace {

constexpr qint64 kRandomBound = 190000000;

QString firstAddress() {
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    }
    return {};
}

}  // namespace

qint64 provisionalNumberFrom(const QString& hostName, const QString& address,
                             const std::function<qint64(qint64)>& random) {
    if (hostName.isEmpty() || address.isEmpty())
        return -1;
    QString digits = address;
    digits.remove(QLatin1Char('.'));
    QString limit = QStringLiteral("2147483647");
    if (digits.size() > limit.size())
        limit = limit.rightJustified(digits.size(), QLatin1Char('0'));
    const bool fits = !digits.isEmpty() && digits <= limit;
    const qint64 value = fits ? digits.toLongLong() : random(kRandomBound);
    return -value;
}

qint64 computeProvisionalNumber() {
    return provisionalNumberFrom(QHostInfo::localHostName(), firstAddress(), [](qint64 bound) {
        return QRandomGenerator::global()->bounded(bound);
    });
}
