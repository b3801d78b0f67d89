#pragma once

#include "data/Preferences.h"
#include "ui/FieldDef.h"

#include <QString>
#include <array>
#include <span>

// The names of the fields of one numbering series, in the order shown.
struct NumberingNames {
    const char* prefix;
    const char* suffix;
    const char* next;
    const char* pad;
};
// The names of a default account's code field and the name shown beside it.
struct AccountNames {
    const char* code;
    const char* name;
};
// A company text field and the column of the preference row it edits.
struct CompanyText {
    const char* name;
    QString Preferences::*column;
};

extern const std::array<NumberingNames, kNumberedKindCount> kNumberingNames;
extern const std::array<AccountNames, kDefaultAccountCount> kAccountNames;
extern const std::array<CompanyText, 11> kCompanyTexts;

// The field table of the preferences form: the company page, then the page
// of source documents and interest.
std::span<const FieldDef> preferenceFields();
