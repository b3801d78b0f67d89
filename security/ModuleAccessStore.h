#pragma once

#include <QString>
#include <vector>

class Database;

struct ModuleAccessRow {
    qint64 record = 0;
    QString module;
    QString description;
    int access = 9;
};

// The modules of one menu group, as the access list shows them together.
struct ModuleGroup {
    QString type;     // `modtype`, such as "A-CLIENTS"
    QString heading;  // the type without its sort letter and hyphen
    std::vector<ModuleAccessRow> modules;
};

// The site's working list of module access levels in `mnmodcod`.
class ModuleAccessStore {
  public:
    explicit ModuleAccessStore(Database& db);

    // The modules of the installation's mode, grouped by type in ascending
    // order and by module code within a group.
    std::vector<ModuleGroup> groups(bool realEstateMode) const;
    // Refuses a level outside 0 to 9 and writes nothing then.
    bool setAccess(qint64 record, int level);

    static QString heading(const QString& moduleType);

  private:
    Database& db_;
};

// Rebuilds the working list from the master list of offered modules: every
// module already in the list keeps its level, a newly offered one gets 9, and
// descriptions and groups are taken afresh from the master list.
void refreshFromMasterList(Database& db);
