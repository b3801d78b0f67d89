#pragma once

#include <QString>

struct AppContext;

// The check every guarded command runs first. When the current user's level
// is too low (or for "Login New User") it asks for a user who may; with
// setUser that user becomes the current one.
bool verifyAccess(AppContext& ctx, qint64 moduleCode, bool setUser = false,
                  const QString& caption = QString());

// The login when the main window first shows; false means the program ends.
bool startupLogin(AppContext& ctx);

// Logs in another user; when that fails the previous user stays.
void loginNewUser(AppContext& ctx);
