/*
 * Describes the preferences form as one flat table of field definitions, and supplies the name
 * tables through which the dialog reaches those fields by series, account or column. The table is
 * put together on the first call of preferenceFields: company page, numbering, default accounts.
 * Captions and names live in parallel arrays, so row r of one belongs to row r of the other.
 * PreferencesDialog uses its enum values as the same row numbers, so a change of order in one
 * place has to be made in all of them.
 */
#include "shell/ui/PreferenceFields.h"

#include "shell/PreferenceRules.h"
#include "ui/LookupList.h"

#include <vector>

namespace {

constexpr int kCodeWidth = 10;
constexpr int kAffixWidth = 10;
constexpr const char* kNumberingGroup = "Auto-Numbering Parameters";
constexpr const char* kAccountGroup = "Default Account Codes (Press F2 To Select)";

// Same order as kNumberingNames. If the count grew without a caption being added here, the last
// element would be a null pointer, not a compile error.
const std::array<const char*, kNumberedKindCount> kNumberingCaptions = {
    "&Bill:", "&Receipt:", "&Debit Note:", "&Accounts:", "&Credit Note:"};

// The marked letters I, K, J, U and O stay clear of the B, R, D, A and C used by the numbering
// captions. Both groups share page 1, where a letter used twice would make its shortcut ambiguous.
const std::array<const char*, kDefaultAccountCount> kAccountCaptions = {
    "&Interest Charged:", "Ban&k For Receipts:", "C/Note Ad&justment:", "D/Note Adj&ustment:",
    "&Opening Balances:"};

// These fields name no page and so land on the first one. A field with sameRow joins the field
// before it, so cotel2, date2 and atStartup must directly follow cotel1, date1 and showtodo.
std::vector<FieldDef> companyPage() {
    return {
        {.name = "conumber", .label = "Company N&umber:", .width = 15},
        {.name = "coadd1", .label = "&Address:", .width = 50},
        {.name = "coadd2", .label = "", .width = 50},
        {.name = "coadd3", .label = "", .width = 50},
        {.name = "cotel1", .label = "Telephone &1:", .width = 15},
        {.name = "cotel2", .label = "&2:", .width = 15, .sameRow = true},
        {.name = "cofax", .label = "&Fax:", .width = 15},
        {.name = "cocontact", .label = "&Contact Person:", .width = 50},
        {.name = "codesig", .label = "&Designation:", .width = 50},
        {.name = "coemail", .label = "&E-Mail Address:", .width = 50},
        {.name = "cowebsite", .label = "Web &Site:", .width = 50},
        {.name = "date1", .label = "Allo&wed Dates:", .kind = FieldKind::Date},
        {.name = "date2", .label = "to", .kind = FieldKind::Date, .sameRow = true},
        {.name = "fiscal1",
         .label = "First Fiscal M&onth:",
         .kind = FieldKind::Number,
         .minimum = kFiscalMonthLimits.lowest,
         .maximum = kFiscalMonthLimits.highest},
        {.name = "curryear",
         .label = "Current &Year:",
         .kind = FieldKind::Number,
         .minimum = kCurrentYearLimits.lowest,
         .maximum = kCurrentYearLimits.highest},
        {.name = "showtodo", .label = "S&how To-Do List", .kind = FieldKind::Check},
        {.name = "atStartup", .label = "(At Startup)", .kind = FieldKind::Label, .sameRow = true},
    };
}

void addNumberingPage(std::vector<FieldDef>& fields) {
    const char* const headings[][2] = {{"prefixHeading", "Prefix"},
                                       {"suffixHeading", "Suffix"},
                                       {"nextHeading", "Next Number"},
                                       {"padHeading", "Left Pad"}};
    // Only the first heading opens a row; the other three join it, giving one heading above each
    // of the four columns built below.
    bool first = true;
    for (const auto& [name, caption] : headings) {
        fields.push_back({.name = name,
                          .label = caption,
                          .kind = FieldKind::Label,
                          .page = 1,
                          .sameRow = !first,
                          .group = kNumberingGroup});
        first = false;
    }
    // Each series makes one row of four fields: the prefix opens it and carries the caption, the
    // other three follow with empty labels. Five series thus add twenty definitions after the four
    // headings. The order has to match the headings.
    for (std::size_t r = 0; r < kNumberingNames.size(); ++r) {
        const NumberingNames& n = kNumberingNames[r];
        fields.push_back({.name = n.prefix,
                          .label = kNumberingCaptions[r],
                          .width = kAffixWidth,
                          .page = 1,
                          .group = kNumberingGroup});
        fields.push_back({.name = n.suffix,
                          .label = "",
                          .width = kAffixWidth,
                          .page = 1,
                          .sameRow = true,
                          .group = kNumberingGroup});
        // The bounds come from the same constants that PreferencesDialog passes to spinValue, so
        // the widget and the code reading its text agree on the range.
        fields.push_back({.name = n.next,
                          .label = "",
                          .kind = FieldKind::Number,
                          .page = 1,
                          .minimum = kNextNumberLimits.lowest,
                          .maximum = kNextNumberLimits.highest,
                          .sameRow = true,
                          .group = kNumberingGroup});
        fields.push_back({.name = n.pad,
                          .label = "",
                          .kind = FieldKind::Number,
                          .page = 1,
                          .minimum = kLeftPadLimits.lowest,
                          .maximum = kLeftPadLimits.highest,
                          .sameRow = true,
                          .group = kNumberingGroup});
    }
}

// Each account gets a code field with a lookup into the accounts list and, beside it, a label that
// starts empty. PreferencesDialog::accountProblem writes the account's name into that label.
void addAccounts(std::vector<FieldDef>& fields) {
    for (std::size_t r = 0; r < kAccountNames.size(); ++r) {
        fields.push_back({.name = kAccountNames[r].code,
                          .label = kAccountCaptions[r],
                          .width = kCodeWidth,
                          .upperCase = true,
                          .page = 1,
                          .lookup = lookupNumber(LookupList::Accounts),
                          .group = kAccountGroup});
        fields.push_back({.name = kAccountNames[r].name,
                          .label = "",
                          .kind = FieldKind::Label,
                          .page = 1,
                          .sameRow = true,
                          .group = kAccountGroup});
    }
}

}  // namespace

// A const at namespace scope has internal linkage by default; the extern declaration in the
// included header is what makes this table and the two below visible to other source files. The
// row number is the NumberedKind value used by the dialog.
const std::array<NumberingNames, kNumberedKindCount> kNumberingNames = {{
    {"billPrefix", "billSuffix", "billNext", "billPad"},
    {"rctPrefix", "rctSuffix", "rctNext", "rctPad"},
    {"dnPrefix", "dnSuffix", "dnNext", "dnPad"},
    {"acctPrefix", "acctSuffix", "acctNext", "acctPad"},
    {"cnPrefix", "cnSuffix", "cnNext", "cnPad"},
}};

// The row number also indexes Preferences::defaultAccounts when the dialog fills and saves, so a
// swapped pair of rows would store each account in the other's place.
const std::array<AccountNames, kDefaultAccountCount> kAccountNames = {{
    {"interestAccount", "interestAccountName"},
    {"bankAccount", "bankAccountName"},
    {"cnAdjustmentAccount", "cnAdjustmentAccountName"},
    {"dnAdjustmentAccount", "dnAdjustmentAccountName"},
    {"openingAccount", "openingAccountName"},
}};

// Pairing a field with a member pointer lets one loop copy all texts from the row to the form, and
// another copy them back. A text field on the company page that is missing here would be shown but
// neither loaded nor saved. The first entry also receives the focus when the dialog opens.
const std::array<CompanyText, 11> kCompanyTexts = {{
    {"conumber", &Preferences::conumber},
    {"coadd1", &Preferences::coadd1},
    {"coadd2", &Preferences::coadd2},
    {"coadd3", &Preferences::coadd3},
    {"cotel1", &Preferences::cotel1},
    {"cotel2", &Preferences::cotel2},
    {"cofax", &Preferences::cofax},
    {"cocontact", &Preferences::cocontact},
    {"codesig", &Preferences::codesig},
    {"coemail", &Preferences::coemail},
    {"cowebsite", &Preferences::cowebsite},
}};

std::span<const FieldDef> preferenceFields() {
    // Built once and never changed afterwards, so the returned span stays valid for the rest of
    // the program. A local vector without static would leave the span dangling.
    static const std::vector<FieldDef> fields = [] {
        std::vector<FieldDef> all = companyPage();
        addNumberingPage(all);
        addAccounts(all);
        return all;
    }();
    return fields;
}
