#include "shell/CompanyName.h"

#include "data/Database.h"
#include "data/ProgramState.h"
#include "data/Transaction.h"

QString companyNamePreset(CompanyNameField field) {
    return field == CompanyNameField::Name ? QStringLiteral("*Change Me*")
                                           : QStringLiteral("*Change Me 2*");
}

QString refillCompanyName(const QString& text, CompanyNameField field) {
    return text.trimmed().isEmpty() ? companyNamePreset(field) : text;
}

QString compareCompanyNames(const QString& name, const QString& reconfirm) {
    return name == reconfirm ? QString() : QStringLiteral("Names are not the same");
}

bool isCompanyNameSet(Database& db) {
    return db.scalar(QStringLiteral(
                         "SELECT coalesce(conameset, 0) FROM prefer ORDER BY record LIMIT 1"))
               .toInt() != 0;
}

bool setCompanyName(Database& db, ProgramState& state, const QString& name) {
    Transaction tx(db);
    const int changed =
        db.execute(QStringLiteral("UPDATE prefer SET coname=:name, conameset=1 WHERE record="
                                  "(SELECT min(record) FROM prefer) AND coalesce(conameset, 0)=0"),
                   {{QStringLiteral(":name"), name}});
    state.companyName =
        db.scalar(QStringLiteral("SELECT coname FROM prefer ORDER BY record LIMIT 1")).toString();
    tx.commit();
    return changed > 0;
}
