#include "app/ui/TodoModel.h"

#include "data/DateUtil.h"

#include <QColor>

namespace {

QColor colourOf(TodoColour colour) {
    switch (colour) {
        case TodoColour::Aqua:
            return QColor(0, 255, 255);
        case TodoColour::Yellow:
            return QColor(255, 255, 0);
        case TodoColour::Orange:
            return QColor(255, 144, 33);
        case TodoColour::Lime:
            return QColor(0, 255, 0);
        case TodoColour::White:
            return QColor(255, 255, 255);
        case TodoColour::Normal:
            break;
    }
    return {};
}

QVariant background(const TodoRow& row) {
    // An undated open item cannot be near or past its due date; an archived
    // one is painted as archived whatever its dates.
    if (!row.daysDue && !row.item.archived)
        return {};
    // Only an archived row can get here without daysDue, and the 0 then just fills the parameter.
    const QColor colour =
        colourOf(todoRowColour(row.graceDaysText, row.daysDue.value_or(0), row.item.archived));
    // A QBrush built from an invalid colour would still be a solid brush, so an empty QVariant is
    // returned instead.
    return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
}

constexpr Qt::Alignment kCentred = Qt::AlignCenter;
// AlignRight alone leaves the vertical position open, so centring is added to it.
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

std::vector<GridColumn<TodoRow>> columns() {
    return {
        {QStringLiteral("Entry Date"),
         [](const TodoRow& r) { return displayDate(r.item.entryDate); }, kCentred},
        {QStringLiteral("Description"), [](const TodoRow& r) { return r.item.description; }},
        {QStringLiteral("Grace Days"), [](const TodoRow& r) { return r.graceDaysText; }, kRight},
        {QStringLiteral("Due Date"), [](const TodoRow& r) { return displayDate(r.item.dueDate); },
         kCentred},
        {QStringLiteral("Days Due"),
         [](const TodoRow& r) { return r.daysDue ? QVariant(*r.daysDue) : QVariant(); }, kRight},
        {QStringLiteral("Raised By"), [](const TodoRow& r) { return r.item.raisedBy; }},
        {QStringLiteral("To Do By"), [](const TodoRow& r) { return r.item.toDoBy; }},
        {QStringLiteral("Archived"),
         {},
         Qt::AlignLeft | Qt::AlignVCenter,
         [](const TodoRow& r) { return r.item.archived; }},
    };
}

}  // namespace

TodoModel::TodoModel(QObject* parent) : RowTableModel<TodoRow>(columns(), parent) {
    setRowBrushes(background, [](const TodoRow&) { return QVariant(QBrush(Qt::black)); });
}
