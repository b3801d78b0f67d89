#pragma once

#include <QString>
#include <optional>

class Database;
struct LoginState;

// The user a login let in: the name as it was typed and the stored record.
struct LoginUser {
    QString typedName;
    qint64 record = -1;
    int access = 9;
    QString groupName;
};

// What the login's caller does after a field was checked.
enum class LoginStep {
    Blank,     // the field stays marked invalid
    Refused,   // information message; back to the name, no attempt used
    TryAgain,  // warning message; back to the same field
    Closed,    // warning message; no attempts left, the login failed
    Passed,    // name: on to the password; password: on to "&OK"
};

struct LoginCheck {
    LoginStep step;
    QString message;
};

// One showing of the login: which module it is for, the name and password
// attempts left, and the user found so far. Each showing counts its own tries.
class LoginAttempt {
  public:
    static constexpr int kTries = 3;

    LoginAttempt(Database& db, qint64 moduleCode, const QString& caption = QString(),
                 int nameTries = kTries, int passwordTries = kTries);

    // The one line of the "Module Name" box.
    QString moduleLine() const { return moduleLine_; }
    int moduleLevel() const { return moduleLevel_; }

    LoginCheck checkName(const QString& typed);
    LoginCheck checkPassword(const QString& typed);

    // The user once both name and password passed.
    std::optional<LoginUser> user() const;
    bool passed() const { return passwordPassed_; }
    bool closed() const { return closed_; }

    static QString hintText(const QString& defaultUserLetter);
    static QString triesLeftText(const QString& opening, int left);

  private:
    struct Found {
        LoginUser user;
        QString passwordHash;
    };

    Database& db_;
    QString moduleLine_;
    int moduleLevel_ = 9;
    int nameTriesLeft_;
    int passwordTriesLeft_;
    std::optional<Found> found_;
    bool passwordPassed_ = false;
    bool closed_ = false;
};

// A successful login with the set-user flag makes this user the current one.
void applyLogin(LoginState& state, const LoginUser& user);
