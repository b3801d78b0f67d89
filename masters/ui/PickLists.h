#pragma once

#include "ui/LookupList.h"

class Database;

// The caption, columns and rows of a code field's pick list, read now.
PickList readPickList(Database& db, LookupList list);
