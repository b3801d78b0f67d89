#pragma once

// The master tables: what the code browser lists, what an import file holds
// and what other tables refer to.
enum class MasterTable {
    Clients,
    Debtors,
    Accounts,
    BillItems,
    AdjustmentTypes,
    Properties,
    PropertyTypes
};
