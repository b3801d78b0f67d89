#pragma once

#include <functional>

struct AppContext;

// Runs the work of a slot so that no error escapes into Qt's event loop: a
// database or rule error becomes a plain message to the operator, and the
// statement behind a database error goes to the error report; a refusal
// (any other exception) is only shown. Returns whether the work finished.
bool runGuarded(const AppContext& ctx, const std::function<void()>& work);
