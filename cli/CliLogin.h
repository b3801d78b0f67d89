#pragma once

#include <QString>

class Database;
class PasswordInput;
class QTextStream;
class Session;
class TableServices;
struct LoginState;

inline constexpr int kRefusedExitCode = 3;

// The access rules of the program, applied to one quillctl command: first the
// start-up login ("Access program" at the state before any login), then the
// command's own module. With --user that user is logged in in any case.
class CliLogin {
  public:
    CliLogin(Session& session, PasswordInput& passwords, QTextStream& err);
    // On the system database alone, when the business database cannot be opened.
    CliLogin(Database& db, LoginState& login, PasswordInput& passwords, QTextStream& err);

    // 0 when the command may run, otherwise its exit code after a one-line
    // reason on the error stream. commandModule 0 means no module of its own.
    int authorize(const QString& user, qint64 commandModule);

  private:
    int logIn(const QString& user);
    int checkModule(qint64 module, bool userGiven);
    int refuse(const QString& reason);

    Database& db_;
    LoginState& login_;
    TableServices* tables_ = nullptr;
    PasswordInput& passwords_;
    QTextStream& err_;
};
