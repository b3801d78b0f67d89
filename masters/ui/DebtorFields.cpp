/*
 * Holds the constant table from which the debtor form builds its fields, one entry for each, with
 * caption, width, kind and page. Small constexpr helpers make the common kinds; entries that need
 * a lookup or the memo kind are written out in full. The form reads the table through
 * debtorFormFields and the tab captions through debtorPageTitles. Field names act as keys: the
 * form and its items panel find widgets by them at run time, so a renamed entry compiles but is no
 * longer found.
 */
#include "masters/ui/DebtorFields.h"

#include "ui/LookupList.h"

namespace {

// Worked out at compile time, because the constexpr table below can only take constants.
constexpr int kClientLookup = lookupNumber(LookupList::Clients);
constexpr int kDebtorLookup = lookupNumber(LookupList::Debtors);
constexpr int kBillItemLookup = lookupNumber(LookupList::BillItems);

// An empty label marks a continuation line such as add2, which has no caption of its own. Upper
// case is off unless asked for, as bayno and acpayname do.
constexpr FieldDef text(const char* name, const char* label, int width, int page,
                        bool upperCase = false) {
    return {.name = name, .label = label, .width = width, .upperCase = upperCase, .page = page};
}

constexpr FieldDef check(const char* name, const char* label, int page) {
    return {.name = name, .label = label, .kind = FieldKind::Check, .page = page};
}

constexpr FieldDef amount(const char* name, const char* label, int page) {
    return {.name = name, .label = label, .kind = FieldKind::Money, .page = page};
}

// low and high become the limits of the number: dueday and fnotice take 1 to 28, days that exist
// in every month, while daysb4int and gracedays may be 0.
constexpr FieldDef spin(const char* name, const char* label, int page, int low, int high) {
    return {.name = name,
            .label = label,
            .kind = FieldKind::Number,
            .page = page,
            .minimum = low,
            .maximum = high};
}

// The code and client entries name no page and rely on the default of FieldDef; the form treats
// both as Details fields. The digits in mon1 to mon12 matter, since the form derives the month
// from the column name. Designated initializers must follow the member order of FieldDef, which is
// why page comes before lookup.
constexpr FieldDef kFields[] = {
    {.name = "code", .label = "C&ode (F2):", .width = 10, .lookup = kDebtorLookup},
    check("stopbill", "&Stop Bill Issuance", kDetailsPage),
    text("name", "N&ame:", 50, kDetailsPage),
    {.name = "client", .label = "Client's &Code (F2):", .width = 15, .lookup = kClientLookup},
    text("add1", "A&ddress:", 50, kDetailsPage),
    text("add2", "", 50, kDetailsPage),
    text("add3", "", 50, kDetailsPage),
    text("tel1", "Telephone &1:", 15, kDetailsPage),
    text("tel2", "&2:", 15, kDetailsPage),
    text("fileref", "&File Reference:", 15, kDetailsPage),
    text("remindint", "Rem&ind. Init.:", 15, kDetailsPage),
    text("contact", "Con&tact Person:", 50, kDetailsPage),
    text("email", "E-&mail Address:", 50, kDetailsPage),
    text("tenure", "Ten&ure", 30, kDetailsPage),
    text("bayno", "&Bay No.:", 30, kDetailsPage, true),
    spin("dueday", "Da&y To Pay:", kDetailsPage, 1, 28),
    spin("fnotice", "For. Notic&e:", kDetailsPage, 1, 28),
    amount("area", "A&rea:", kDetailsPage),
    text("measure", "Mea&sure:", 5, kDetailsPage),
    text("acpayno", "&Pay To A/C No.:", 20, kDetailsPage),
    text("acpayname", "Pay To A/C Name:", 50, kDetailsPage, true),

    text("crlimit", "&Credit Limit $:", 11, kDetails2Page),
    text("terms", "Ter&ms (Days):", 11, kDetails2Page),
    text("mail1", "Mailing &Address:", 50, kDetails2Page),
    text("mail2", "", 50, kDetails2Page),
    text("mail3", "", 50, kDetails2Page),
    text("location", "&Premises Rented:", 30, kDetails2Page),
    text("floor", "&Floor Rented:", 30, kDetails2Page),
    {.name = "remarks", .label = "&Remarks:", .kind = FieldKind::Memo, .page = kDetails2Page},

    text("rentdep1", "&Rent:", 50, kDepositsPage),
    text("rentdep2", "", 50, kDepositsPage),
    text("electdep1", "&Electricity:", 50, kDepositsPage),
    text("electdep2", "", 50, kDepositsPage),
    text("miscdep1", "&Other:", 50, kDepositsPage),
    text("miscdep2", "", 50, kDepositsPage),
    text("remcc1", "cc &1:", 50, kDepositsPage),
    text("remcc2", "cc &2:", 50, kDepositsPage),
    text("rematt1", "&Atten. 1:", 50, kDepositsPage),
    text("rematt2", "A&tten. 2:", 50, kDepositsPage),

    {.name = "itemCode",
     .label = "C&ode (F2):",
     .width = 10,
     .page = kBillingPage,
     .lookup = kBillItemLookup},
    amount("itemAmount", "&Amount:", kBillingPage),
    check("itemCompint", "Compute Interest If Pas&t Due", kBillingPage),
    check("itemXarea", "&Multiply Amount With Area", kBillingPage),
    check("mon1", "&January", kBillingPage),
    check("mon2", "&February", kBillingPage),
    check("mon3", "&March", kBillingPage),
    check("mon4", "A&pril", kBillingPage),
    check("mon5", "Ma&y", kBillingPage),
    check("mon6", "J&une", kBillingPage),
    check("mon7", "July", kBillingPage),
    check("mon8", "Au&gust", kBillingPage),
    check("mon9", "Septem&ber", kBillingPage),
    check("mon10", "October", kBillingPage),
    check("mon11", "Novembe&r", kBillingPage),
    check("mon12", "December", kBillingPage),

    check("usetnint", "Use &Debtor Defaults (If not, client defaults used):", kInterestPage),
    spin("daysb4int", "No. Of Da&ys From Bill Date Before Computation:", kInterestPage, 0, 999),
    amount("intpyear", "Interest &Rate Per Year:", kInterestPage),
    text("whenint", "&Method To Compute Interest:", 2, kInterestPage),
    spin("gracedays", "&Grace Days:", kInterestPage, 0, 999),
    amount("minint4dn", "Minimum Interest &Amount To Generate Debit Note:", kInterestPage),
    check("stopint", "&Stop Interest Computation", kInterestPage),
};

}  // namespace

// The span points into the static array, so it stays valid for the whole run and callers need no
// copy.
std::span<const FieldDef> debtorFormFields() {
    return kFields;
}

const QStringList& debtorPageTitles() {
    // Built on the first call and shared afterwards. The titles stand in the order of the
    // DebtorPage values, which serve as tab indexes, so a new page needs its place in both.
    static const QStringList titles = {QStringLiteral("Details "), QStringLiteral("Details 2 "),
                                       QStringLiteral("Deposits/Reminders "),
                                       QStringLiteral("Billing "), QStringLiteral("Interest ")};
    return titles;
}
