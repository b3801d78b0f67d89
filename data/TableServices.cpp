/*
 * Keeps track of which tables count as open and fills certain empty ones as they are opened.
 * Opening holds no cursor: openView probes the table and notes its name in open_, and closing
 * removes the name. openOrCloseTables passes each table in openingOrder to handle, which acts on
 * those that match the request and then runs their seeding. TableUse ties one table's opening to a
 * scope.
 */
#include "data/TableServices.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Refusal.h"
#include "data/Schema.h"
#include "data/Seeds.h"

TableServices::TableServices(Database& db, AppConfig config, PasswordHasher hasher)
    : db_(&db), config_(std::move(config)), hasher_(std::move(hasher)) {}

void TableServices::useDatabase(Database& db) {
    db_ = &db;
    // The names were proved against the former connection, so each table has to be probed again on
    // the new one.
    open_.clear();
}

void TableServices::setStatusPanel(std::function<QString()> get,
                                   std::function<void(const QString&)> set) {
    getStatus_ = std::move(get);
    setStatus_ = std::move(set);
}

QString TableServices::viewName(const QString& table) {
    return QStringLiteral("tbl") + table.left(1).toUpper() + table.mid(1).toLower();
}

const QStringList& TableServices::openingOrder() {
    static const QStringList order = {
        QStringLiteral("prefer"),   QStringLiteral("mdaccess"), QStringLiteral("mnmodcod"),
        QStringLiteral("mnpsmain"), QStringLiteral("client"),   QStringLiteral("cltran"),
        QStringLiteral("cledger"),  QStringLiteral("acledger"), QStringLiteral("repctrl"),
        QStringLiteral("account"),  QStringLiteral("ardata"),   QStringLiteral("artobill"),
        QStringLiteral("adjtype"),  QStringLiteral("bill"),     QStringLiteral("billdet"),
        QStringLiteral("rct"),      QStringLiteral("rctdet"),   QStringLiteral("cn"),
        QStringLiteral("cndet"),    QStringLiteral("dn"),       QStringLiteral("dndet"),
        QStringLiteral("arledger"), QStringLiteral("todolist"), QStringLiteral("sumos"),
        QStringLiteral("stmtage"),  QStringLiteral("proptype"), QStringLiteral("property"),
        QStringLiteral("srchcmd"),  QStringLiteral("srchfld"),  QStringLiteral("billitem"),
        QStringLiteral("nextnum")};
    return order;
}

void TableServices::openView(const QString& table, bool showProgress) {
    if (open_.contains(table))
        return;
    const QString view = viewName(table);
    if (showProgress && setStatus_)
        setStatus_(QStringLiteral("Opening ") + view + QStringLiteral("..."));
    bool opened = false;
    if (findTable(table) && db_->tableExists(table)) {
        try {
            // LIMIT 0 makes the engine resolve the table without fetching rows; a table it cannot
            // read throws here and ends in the warning.
            db_->query(QStringLiteral("SELECT * FROM \"%1\" LIMIT 0").arg(table)).next();
            opened = true;
        } catch (const DbError&) {
            opened = false;
        }
    }
    if (opened) {
        open_.insert(table);
    } else {
        feedback_.showWarning(QStringLiteral("Unable to open table ") + view);
    }
}

void TableServices::handle(const QString& table, const QString& requested, bool open,
                           bool showProgress) {
    // For a single name, openingOrder is still walked in full and all other tables drop out here.
    // An unknown name matches nothing and is no error.
    if (requested != table && requested != QLatin1String("all"))
        return;
    if (!open) {
        open_.remove(table);
        return;
    }
    openView(table, showProgress);
    // A table that could not be opened is not seeded; the user has had the warning from openView.
    if (!open_.contains(table))
        return;
    // Some work belongs only to opening "all". A TableUse on "nextnum" in the middle of a session
    // must not reset the numbering.
    const bool all = requested == QLatin1String("all");
    if (table == QLatin1String("prefer"))
        seeds::preferencesIfEmpty(*db_);
    if (table == QLatin1String("mnmodcod") && all)
        seeds::copyNewModules(*db_);
    if (table == QLatin1String("mnpsmain"))
        seeds::defaultUserIfEmpty(*db_, config_, hasher_);
    if (table == QLatin1String("account"))
        seeds::accountsIfEmpty(*db_);
    if (table == QLatin1String("srchcmd"))
        seeds::storedSearchesIfEmpty(*db_);
    if (table == QLatin1String("billitem"))
        seeds::billItemsIfEmpty(*db_);
    if (table == QLatin1String("nextnum") && all)
        seeds::resetNextNumber(*db_);
}

CheckResult TableServices::openOrCloseTables(const QString& name, bool open, bool showProgress) {
    const QString requested = name.trimmed().toLower();
    // Read before the progress texts overwrite it, and put back after a failure too.
    const QString previous = getStatus_ ? getStatus_() : QString();
    CheckResult problem;
    try {
        // The first error ends the loop: tables handled before it stay open, and later ones are
        // not reached.
        for (const QString& table : openingOrder())
            handle(table, requested, open, showProgress);
    } catch (const DbError& e) {
        problem = Problem{e.message()};
    } catch (const Refusal& e) {
        problem = e.problem();
    }
    if (setStatus_ && getStatus_)
        setStatus_(previous);
    return problem;
}

void TableServices::openOrCloseTableList(const QStringList& names, bool open) {
    for (const QString& name : names) {
        if (!name.trimmed().isEmpty())
            openOrCloseTables(name, open, false);
    }
}

// openedHere_ is settled before the body opens anything. With two nested uses of one table, the
// inner finds it open and leaves it so, and the outer closes it.
TableUse::TableUse(TableServices& services, const QString& table)
    : services_(services), table_(table), openedHere_(!services.isOpen(table)) {
    if (openedHere_)
        services_.openOrCloseTables(table_, true);
}

TableUse::~TableUse() {
    if (openedHere_)
        services_.openOrCloseTables(table_, false);
}
