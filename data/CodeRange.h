#pragma once

#include <QString>

// A blank starting code is "!!" and a blank ending code "zz", which hold every
// upper-case code between them.
QString rangeStart(const QString& code);
QString rangeEnd(const QString& code);
// Both ends blank: the range holds every code.
bool isWholeRange(const QString& from, const QString& to);
