/*
 * Presents the store's groups as a two-level tree, with modules below their group. An index
 * carries its place in the internal id: 0 for a group, and the group's row plus one for a module,
 * so no pointers into the vectors are kept. Edits go to the store first and reach the cached row
 * only when the store accepts them. reload() replaces the whole cache.
 */
#include "security/ui/ModuleAccessModel.h"

ModuleAccessModel::ModuleAccessModel(ModuleAccessStore& store, bool realEstateMode, QObject* parent)
    : QAbstractItemModel(parent), store_(store), realEstateMode_(realEstateMode) {
    reload();
}

void ModuleAccessModel::reload() {
    // The reset calls must enclose the assignment: indexes held by views refer to positions in the
    // old groups and become invalid with it.
    beginResetModel();
    groups_ = store_.groups(realEstateMode_);
    endResetModel();
}

QModelIndex ModuleAccessModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, quintptr(0));
    // The third module of the group in row 3 gets row 2 and id 4. The added one keeps the first
    // group's modules apart from the groups themselves, whose id is 0.
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex ModuleAccessModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || !isModule(child))
        return {};
    // Reverses index(): id 4 leads back to the group in row 3. The parent is given in column 0,
    // the only column that has children.
    return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr(0));
}

int ModuleAccessModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return static_cast<int>(groups_.size());
    // Modules are leaves, and a group's children hang from its first column alone.
    if (isModule(parent) || parent.column() != 0)
        return 0;
    return static_cast<int>(groups_.at(static_cast<size_t>(parent.row())).modules.size());
}

int ModuleAccessModel::columnCount(const QModelIndex&) const {
    return ColumnCount;
}

// Only for module indexes: a group's id of 0 would wrap around on subtraction, and at() would
// throw.
const ModuleAccessRow& ModuleAccessModel::module(const QModelIndex& index) const {
    return groups_.at(index.internalId() - 1).modules.at(static_cast<size_t>(index.row()));
}

ModuleAccessRow& ModuleAccessModel::module(const QModelIndex& index) {
    return groups_.at(index.internalId() - 1).modules.at(static_cast<size_t>(index.row()));
}

QVariant ModuleAccessModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (!isModule(index)) {
        // A group shows its heading in the name column and has no level of its own.
        if (role == Qt::DisplayRole && index.column() == NameColumn) {
            return groups_.at(static_cast<size_t>(index.row())).heading;
        }
        return {};
    }
    const ModuleAccessRow& row = module(index);
    const bool access = index.column() == AccessColumn;
    // Editing starts from the same value as is displayed, so the spin box opens with the number
    // and not with text.
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        return access ? QVariant(row.access) : QVariant(row.description);
    }
    if (role == Qt::TextAlignmentRole && access) {
        return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

bool ModuleAccessModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !isModule(index) ||
        index.column() != AccessColumn) {
        return false;
    }
    bool ok = false;
    const int level = value.toInt(&ok);
    ModuleAccessRow& row = module(index);
    // Text that is no number stops before the store is called. When the store refuses a level, the
    // cached row keeps its old one, so the view does not show a level that was turned down.
    if (!ok || !store_.setAccess(row.record, level))
        return false;
    row.access = level;
    // The cached row is changed before the signal, because views read data() again in response.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags ModuleAccessModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Matches the conditions in setData, so the view offers an editor just where a value can be
    // taken.
    if (isModule(index) && index.column() == AccessColumn)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant ModuleAccessModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
        case NameColumn:
            return QStringLiteral("Module Name");
        case AccessColumn:
            return QStringLiteral("Access");
        default:
            return {};
    }
}
