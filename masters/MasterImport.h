#pragma once

#include "data/MasterTable.h"

#include <QJsonArray>
#include <QString>
#include <optional>
#include <vector>

class Database;

// "client", "debtor", "account", "billitem" or "adjtype".
std::optional<MasterTable> masterKindOf(const QString& name);
QString masterKindName(MasterTable kind);

// What became of one entry of an import file: saved, or refused with the
// form's message for the field at fault.
struct ImportOutcome {
    int index = 0;  // position in the file, from 0
    QString kind;
    QString code;
    bool saved = false;
    QString field;
    QString message;
};

// The add modules an import of these entries runs under: one per kind present,
// and the one of standing items when a debtor carries any.
std::vector<qint64> importModules(const QJsonArray& entries);

// Reads the file: a JSON array of entries; nullopt with `error` set otherwise.
std::optional<QJsonArray> readImportFile(const QString& path, QString& error);

// Checks each entry with the rules of its form in add mode (a debtor takes
// its client's defaults where a field is absent) and saves it, each entry in
// its own transaction: a refused entry writes nothing.
std::vector<ImportOutcome> importMasterData(Database& db, const QJsonArray& entries);
