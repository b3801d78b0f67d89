#pragma once

#include "data/DocumentKind.h"
#include "data/Preferences.h"

#include <QString>
#include <vector>

class Database;

// A stored document number holds at most this many characters.
inline constexpr int kDocumentNumberWidth = 15;

// The number a counter setting gives for the counter value n: the prefix
// without surrounding blanks, n padded on the left with zeros to the left pad
// (a longer n is not cut), then the suffix as stored.
QString formatDocumentNumber(const NumberingParams& params, qint64 n);

// Why a numbering setting cannot be used: the number it gives next would not
// fit in a document number. Empty when it fits.
QString numberingProblem(const NumberingParams& params);

// Keeps the kind's document numbers to the caller's transaction until it
// ends: a number checked free (typed, or drawn from the counter) is stored
// before another workstation can check the same one.
void lockDocumentNumbers(Database& db, DocumentKind kind);

// The next number of a document kind from the counters of the preference row,
// advancing the counter past it. A number that a document of the kind already
// has (typed by hand, say) is skipped. Runs inside the caller's transaction
// when there is one, so a document that is not saved gives its number back.
// Refused (Refusal) when the number would be longer than a document number.
QString nextDocumentNumber(Database& db, DocumentKind kind);
// `count` such numbers at once, in counter order: for numbering many
// documents in one run without a round of queries per document.
std::vector<QString> nextDocumentNumbers(Database& db, DocumentKind kind, int count);
