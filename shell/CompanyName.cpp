/*
 * Supplies the texts of the two company name fields and fixes the name in the database. The field
 * helpers work on text alone; the other two go through PreferencesStore.
 */
#include "shell/CompanyName.h"

#include "data/PreferencesStore.h"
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
    return PreferencesStore(db).load().conameset;
}

bool setCompanyName(Database& db, ProgramState& state, const QString& name) {
    Transaction tx(db);
    PreferencesStore store(db);
    const bool fixedHere = store.fixCompanyName(name);
    // The name is read back, not taken from the argument, so the state gets the stored name even
    // when fixCompanyName returns false.
    state.companyName = store.load().coname;
    tx.commit();
    return fixedHere;
}
