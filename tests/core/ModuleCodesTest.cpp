#include "data/ModuleCodes.h"
#include "data/ModuleList.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// The constants the program checks access by and the seeded module list name
// the same modules: a constant missing from the list would always be let
// through, a module missing from the header could not be checked.
TEST(ModuleCodes, EveryConstantIsASeededModuleAndEveryModuleHasAConstant) {
    std::set<qint64> seeded;
    for (const ModuleRow& row : shippedModules())
        seeded.insert(std::stoll(row.module));
    const std::set<qint64> constants(module::kAll.begin(), module::kAll.end());
    EXPECT_EQ(constants.size(), module::kAll.size()) << "a code is listed twice";
    for (qint64 code : constants)
        EXPECT_TRUE(seeded.count(code)) << code << " is not in the seeded module list";
    for (qint64 code : seeded)
        EXPECT_TRUE(constants.count(code)) << code << " has no constant in data/ModuleCodes.h";
}

}  // namespace
