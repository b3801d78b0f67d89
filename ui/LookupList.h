#pragma once

#include "data/LookupLists.h"

#include <QStringList>
#include <vector>

// What a pick list shows: its caption, its columns' captions and its rows,
// each with the code a choice hands back first.
struct PickList {
    QString caption;
    QStringList columns;
    std::vector<QStringList> rows;
};
