#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

// Named parameters of one statement, written with a colon: {{":code", code}}.
using SqlParams = std::vector<std::pair<QString, QVariant>>;
