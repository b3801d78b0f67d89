#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QPointer>

class QAbstractButton;
class QWidget;

// Marks invalid fields yellow with the reason as their hint, and keeps the
// form's Save/Start/Print buttons disabled while any field is marked.
class FieldMarker : public QObject {
    Q_OBJECT
  public:
    explicit FieldMarker(QObject* parent = nullptr);

    void addButton(QAbstractButton* button);
    // An empty reason clears the mark.
    void set(QWidget* field, const QString& reason);
    void mark(QWidget* field, const QString& reason) { set(field, reason); }
    void clear(QWidget* field) { set(field, QString()); }
    void clearAll();

    // The look of a marked field, also worn by a value that must always
    // catch the eye (a document's unbalanced difference).
    static void paintMarked(QWidget* widget);

    bool isMarked(QWidget* field) const { return marks_.contains(field); }
    QString reason(QWidget* field) const { return marks_.value(field).reason; }
    int count() const { return static_cast<int>(marks_.size()); }

  signals:
    void countChanged(int count);

  private:
    struct Mark {
        QString reason;
        QPalette palette;
        QString toolTip;
    };
    void updateButtons();

    QHash<QWidget*, Mark> marks_;
    QList<QPointer<QAbstractButton>> buttons_;
};
