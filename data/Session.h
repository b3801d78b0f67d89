#pragma once

#include "data/AppConfig.h"
#include "data/Database.h"
#include "data/ProgramState.h"
#include "data/TableServices.h"

#include <memory>

// Everything one running program works with: its state, its settings, its
// connection to the data directory and the table services over it.
class Session {
  public:
    Session(ProgramState state, AppConfig config, PasswordHasher hasher);

    ProgramState& state() { return state_; }
    const ProgramState& state() const { return state_; }
    const AppConfig& config() const { return config_; }
    Database& db() { return *db_; }
    TableServices& tables() { return *tables_; }

    // A restore replaces the database files: the connection is closed for the
    // swap and opened again on the files found afterwards. db() and tables()
    // may not be used between the two.
    void closeDatabase();
    void reopenDatabase();

    static QString mainFile(const QString& dataDirectory);
    static QString systemFile(const QString& dataDirectory);

  private:
    ProgramState state_;
    AppConfig config_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<TableServices> tables_;
};
