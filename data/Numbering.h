#pragma once

#include "data/DocumentKind.h"

#include <QString>

class Database;

// The next number of a document kind from the counters of the preference row,
// advancing the counter. Runs inside the caller's transaction when there is
// one, so a document that is not saved gives its number back.
QString nextDocumentNumber(Database& db, DocumentKind kind);
