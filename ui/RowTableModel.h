/*
 * Serves a vector of rows to Qt's views, with each column's functions turning a row into cell
 * values. Rows change only through setRows, appendRow and removeLastRow, which wrap the change in
 * the begin and end calls that keep views and proxies in step. The columns are fixed at
 * construction. Cells cannot be edited through the model.
 */
#pragma once

#include <QAbstractTableModel>
#include <QBrush>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

// One column of a read-only grid: its caption and what a row shows in it.
template <typename Row>
struct GridColumn {
    QString caption;
    // The returned type matters to a sorting proxy: numbers put 9 before 10, while texts put "10"
    // before "9". An empty function leaves the cell blank.
    std::function<QVariant(const Row&)> display;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // For a column of ticks: whether the row's box is ticked.
    std::function<bool(const Row&)> ticked = {};
};

// A read-only table of rows described by a column table. Brushes may paint
// whole rows by the row's state.
template <typename Row>
class RowTableModel : public QAbstractTableModel {
  public:
    explicit RowTableModel(std::vector<GridColumn<Row>> columns, QObject* parent = nullptr)
        : QAbstractTableModel(parent), columns_(std::move(columns)) {}

    // Each returns a QBrush, or an invalid variant for the view's own colour.
    void setRowBrushes(std::function<QVariant(const Row&)> background,
                       std::function<QVariant(const Row&)> foreground = {}) {
        // No change signal is sent, so set the brushes before the rows are shown or follow with
        // setRows.
        background_ = std::move(background);
        foreground_ = std::move(foreground);
    }

    void setRows(std::vector<Row> rows) {
        // A reset makes views drop their current row and selection; a caller that wants them back
        // must restore them afterwards.
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    int appendRow(Row row) {
        // The old count is the new row's index: with 3 rows the new one goes in at 3, and that is
        // returned.
        const int at = rowCount();
        beginInsertRows({}, at, at);
        rows_.push_back(std::move(row));
        endInsertRows();
        return at;
    }
    void removeLastRow() {
        // An empty table would otherwise announce the removal of row -1.
        if (rows_.empty())
            return;
        const int at = rowCount() - 1;
        beginRemoveRows({}, at, at);
        rows_.pop_back();
        endRemoveRows();
    }
    const std::vector<Row>& rows() const { return rows_; }
    // Throws std::out_of_range for a row that does not exist, negative ones included, so check
    // with hasRow first. The reference holds only until the rows change.
    const Row& row(int r) const { return rows_.at(static_cast<std::size_t>(r)); }
    bool hasRow(int r) const { return r >= 0 && r < rowCount(); }
    // The first row that matches, or -1.
    int find(const std::function<bool(const Row&)>& match) const {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (match(rows_[i]))
                return static_cast<int>(i);
        }
        return -1;
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // The table is flat, so a valid parent, which is a cell, has no rows beneath it.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(columns_.size());
    }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        // Turns away indexes that are invalid, out of range or from another model before they
        // reach the vectors.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const Row& r = row(index.row());
        const GridColumn<Row>& c = columns_.at(static_cast<std::size_t>(index.column()));
        switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole:
                return c.display ? c.display(r) : QVariant();
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(c.alignment);
            case Qt::CheckStateRole:
                // An invalid variant draws no box at all, whereas Unchecked draws an empty one.
                return c.ticked ? QVariant(c.ticked(r) ? Qt::Checked : Qt::Unchecked) : QVariant();
            case Qt::BackgroundRole:
                // The brush functions see the row and not the column, so a row is painted in one
                // colour throughout.
                return background_ ? background_(r) : QVariant();
            case Qt::ForegroundRole:
                return foreground_ ? foreground_(r) : QVariant();
            default:
                return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override {
        // Row headers get nothing, and captions answer the display role alone.
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return {};
        if (section < 0 || section >= columnCount())
            return {};
        return columns_.at(static_cast<std::size_t>(section)).caption;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // Leaving out the editable and user-checkable flags is what keeps cells and ticks from
        // being changed in a view.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                               : Qt::NoItemFlags;
    }

  private:
    std::vector<GridColumn<Row>> columns_;
    std::vector<Row> rows_;
    std::function<QVariant(const Row&)> background_;
    std::function<QVariant(const Row&)> foreground_;
};
