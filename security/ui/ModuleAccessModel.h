#pragma once

#include "security/ModuleAccessStore.h"

#include <QAbstractItemModel>
#include <vector>

// The module access list as a two-level tree: the menu groups, and under each
// its modules with their levels. A level edited here is written at once.
class ModuleAccessModel : public QAbstractItemModel {
    Q_OBJECT
  public:
    enum Column { NameColumn, AccessColumn, ColumnCount };

    ModuleAccessModel(ModuleAccessStore& store, bool realEstateMode, QObject* parent = nullptr);

    void reload();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    // Group rows carry id 0; a module row carries its group's position + 1.
    static bool isModule(const QModelIndex& index) { return index.internalId() != 0; }
    const ModuleAccessRow& module(const QModelIndex& index) const;
    ModuleAccessRow& module(const QModelIndex& index);

    ModuleAccessStore& store_;
    bool realEstateMode_;
    std::vector<ModuleGroup> groups_;
};
