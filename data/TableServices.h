#pragma once

#include "data/AppConfig.h"
#include "data/PasswordHasher.h"
#include "data/Problem.h"
#include "data/StartupFeedback.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class Database;

// Opening and closing the shared views by table name. Opening a table that is
// found empty seeds it; opening "all" also brings the working module list up
// to date and resets the numbering row.
class TableServices {
  public:
    TableServices(Database& db, AppConfig config, PasswordHasher hasher);
    // A new connection to the same directory (after a restore); every table
    // counts as closed again.
    void useDatabase(Database& db);

    // The main window's first status panel, so progress texts can be shown
    // there and the earlier text put back.
    void setStatusPanel(std::function<QString()> get, std::function<void(const QString&)> set);
    void setFeedback(StartupFeedback feedback) { feedback_ = std::move(feedback); }

    // name is one table name or "all". Returns what stopped the work, if anything.
    CheckResult openOrCloseTables(const QString& name, bool open, bool showProgress = false);
    void openOrCloseTableList(const QStringList& names, bool open);
    bool isOpen(const QString& table) const { return open_.contains(table.toLower()); }

    // "tbl" + the table name with its first letter in upper case.
    static QString viewName(const QString& table);
    // Every table in the order "all" opens them.
    static const QStringList& openingOrder();

  private:
    void openView(const QString& table, bool showProgress);
    void handle(const QString& table, const QString& requested, bool open, bool showProgress);

    Database* db_;
    AppConfig config_;
    PasswordHasher hasher_;
    StartupFeedback feedback_;
    std::function<QString()> getStatus_;
    std::function<void(const QString&)> setStatus_;
    QSet<QString> open_;
};

// Opens a table for the length of a scope and closes it again only when this
// scope was the one that opened it.
class TableUse {
  public:
    TableUse(TableServices& services, const QString& table);
    ~TableUse();
    TableUse(const TableUse&) = delete;
    TableUse& operator=(const TableUse&) = delete;

  private:
    TableServices& services_;
    QString table_;
    bool openedHere_;
};
