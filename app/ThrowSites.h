#pragma once

#include <exception>
#include <vector>

// Where exceptions were thrown. Every throw of this program's threads records
// its stack as it happens, before unwinding takes it away, so that an error
// caught far from its origin can still be reported with the place it came
// from.
namespace throw_sites {

// The return addresses of the stack that threw `error`, innermost first;
// empty when this thread threw nothing of that address lately (the error came
// from another thread, or many others were thrown since).
std::vector<void*> stackOf(const std::exception& error);

}  // namespace throw_sites
