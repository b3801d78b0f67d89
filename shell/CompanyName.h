#pragma once

#include <QString>

class Database;
struct ProgramState;

enum class CompanyNameField { Name, Reconfirm };

// The text a company name field gets back when it is left blank.
QString companyNamePreset(CompanyNameField field);
// The field's text, or its preset when the operator left it blank.
QString refillCompanyName(const QString& text, CompanyNameField field);
// "Names are not the same" when the two texts differ; empty when they agree.
QString compareCompanyNames(const QString& name, const QString& reconfirm);

bool isCompanyNameSet(Database& db);
// Fixes the company name once: stores it with the mark that it is set and makes
// it the name in use. When another workstation fixed it first, the stored name
// stays and becomes the name in use; returns false in that case.
bool setCompanyName(Database& db, ProgramState& state, const QString& name);
