#pragma once

#include <functional>

struct AppContext;

// Runs the work of a slot so that no error escapes into Qt's event loop. A
// refusal is shown as it is. A failure of the store is shown naming what
// failed, and its detail (the statement) goes to the error report. Anything
// else is a fault of the program: it is written to the crash report with the
// stack where it was thrown, and the operator is told where the report is.
// Returns whether the work finished.
bool runGuarded(const AppContext& ctx, const std::function<void()>& work);
