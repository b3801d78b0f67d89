#pragma once

#include <span>

// One guarded function of the system as first shipped in the master module list.
struct ModuleRow {
    int record;
    const char* module;  // group code (5 digits) followed by the sub-code (2 digits)
    const char* description;
    const char* type;
    bool proc;
    bool restate;
    bool pm;
};

std::span<const ModuleRow> shippedModules();
