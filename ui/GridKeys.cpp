/*
 * Gives a grid plain-key actions through an event filter that is the grid's own child. A key press
 * is looked up in keys_ and consumed only when an action is set for it; the double click shares
 * the enter action.
 */
#include "ui/GridKeys.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace {

class GridKeyFilter : public QObject {
  public:
    GridKeyFilter(QAbstractItemView* grid, GridKeys keys) : QObject(grid), keys_(std::move(keys)) {
        // setGridKeys finds an installed filter by this name.
        setObjectName(QStringLiteral("gridKeys"));
        connect(grid, &QAbstractItemView::doubleClicked, this, [this] {
            if (keys_.enter)
                keys_.enter();
        });
    }

    void setKeys(GridKeys keys) { keys_ = std::move(keys); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // The number pad's Enter carries KeypadModifier, so that one is let through; with Ctrl,
        // Shift or Alt held the key goes on to the grid.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        const std::function<void()>* action = actionOf(key->key());
        if (!action || !*action)
            return false;
        (*action)();
        return true;
    }

  private:
    const std::function<void()>* actionOf(int key) const {
        switch (key) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                return &keys_.enter;
            case Qt::Key_Insert:
                return &keys_.insert;
            case Qt::Key_Delete:
                return &keys_.remove;
            case Qt::Key_Escape:
                return &keys_.escape;
            default:
                return nullptr;
        }
    }

    GridKeys keys_;
};

}  // namespace

void setGridKeys(QAbstractItemView* grid, GridKeys keys) {
    // The filter class has no Q_OBJECT, so it is looked up as a QObject and cast. Reusing it keeps
    // a second call from installing a second filter that would also act on double clicks.
    auto* set = dynamic_cast<GridKeyFilter*>(
        grid->findChild<QObject*>(QStringLiteral("gridKeys"), Qt::FindDirectChildrenOnly));
    if (set) {
        set->setKeys(std::move(keys));
        return;
    }
    grid->installEventFilter(new GridKeyFilter(grid, std::move(keys)));
}
