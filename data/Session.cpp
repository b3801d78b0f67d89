/*
 * Opens the database that the program state points to, builds the table services on it and sets
 * the process-wide seal key; the connection can later be dropped and opened anew.
 */
#include "data/Session.h"

#include "data/SecuritySeal.h"
#include "data/StoreLocation.h"

#include <QDir>

Session::Session(ProgramState state, AppConfig config, PasswordHasher hasher)
    : state_(std::move(state)),
      config_(std::move(config)),
      db_(store_location::open(state_.dataDirectory, state_.server)),
      tables_(std::make_unique<TableServices>(*db_, config_, std::move(hasher))) {
    security_seal::setKey(security_seal::keyFor(config_.tablePassword));
}

QString Session::mainFile(const QString& dataDirectory) {
    return QDir(dataDirectory).filePath(QStringLiteral("quill.db"));
}

QString Session::systemFile(const QString& dataDirectory) {
    return QDir(dataDirectory).filePath(QStringLiteral("quillsys.db"));
}

void Session::closeDatabase() {
    db_.reset();
}

void Session::reopenDatabase() {
    db_ = store_location::open(state_.dataDirectory, state_.server);
    // Reopening creates a new Database object, so the table services, built on the old one, must
    // be pointed at it.
    tables_->useDatabase(*db_);
}
