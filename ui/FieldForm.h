#pragma once

#include "data/Money.h"
#include "ui/FieldDef.h"
#include "ui/ModeCaption.h"

#include <QDate>
#include <QDialog>
#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>
#include <vector>

struct AppContext;
class FieldMarker;
class QFormLayout;
class QHBoxLayout;
class QPushButton;
class QTabWidget;

// A dialog built from a table of fields: it creates and lays out the widgets
// (on tabbed pages when there are several), sets the tab order, runs each
// field's check when the operator leaves it and marks the field with the
// reason, re-runs every check on Save, and keeps errors of the work it runs
// inside the form's messages.
class FieldForm : public QDialog {
    Q_OBJECT
  public:
    FieldForm(AppContext& ctx, std::span<const FieldDef> fields, const QStringList& pages = {},
              QWidget* parent = nullptr);

    QWidget* widget(const char* name) const;
    template <typename T>
    T* widgetAs(const char* name) const {
        return qobject_cast<T*>(widget(name));
    }

    QString text(const char* name) const;
    void setText(const char* name, const QString& text);
    // The typed amount; nothing when the text is no amount.
    std::optional<Money> money(const char* name) const;
    void setMoney(const char* name, Money amount);
    // Invalid when blank or no real date in the allowed years.
    QDate date(const char* name) const;
    void setDate(const char* name, QDate date);
    bool checked(const char* name) const;
    void setChecked(const char* name, bool on);
    int number(const char* name) const;
    void setNumber(const char* name, int value);
    int choice(const char* name) const;
    void setChoice(const char* name, int index);
    void setChoices(const char* name, const QStringList& choices);

    // The check run when the operator leaves the field and again on Save: it
    // returns the reason the value is wrong, or nothing when it is right.
    void setCheck(const char* name, std::function<QString()> check);
    // Runs one field's check and marks or clears the field.
    bool checkField(const char* name);
    // Runs every check in field order; when any field stays marked, the focus
    // goes to the first marked field and the answer is false.
    bool checkAll();
    FieldMarker& marker() const { return *marker_; }

    // Moves the focus without running the check of the field it leaves: the
    // form moving the operator is no operator leaving a field.
    void moveFocus(QWidget* target);
    void focusFirstField();
    // Makes the fields editable as the mode allows.
    void applyMode(EditMode mode);

    AppContext& context() const { return ctx_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The layout of a page, for forms that add widgets of their own.
    QFormLayout* pageLayout(int page) const;
    QHBoxLayout* buttonRow() const { return buttons_; }

    // Runs work so that an error becomes the form's message; true when it finished.
    bool run(const std::function<void()>& work);

  protected:
    // Save was pressed and every field is right.
    virtual void save() = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Field {
        FieldDef def;
        QWidget* widget = nullptr;
        std::function<QString()> check;
    };
    QWidget* createWidget(const FieldDef& def);
    void layOut(const QStringList& pages);
    Field* find(const char* name);
    const Field* find(const char* name) const;
    Field& require(const char* name) const;
    bool isEditable(const Field& field) const;
    void pickCode(Field& field);
    void pressSave();

    AppContext& ctx_;
    std::vector<Field> fields_;
    QHash<QWidget*, std::size_t> byWidget_;
    FieldMarker* marker_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::vector<QFormLayout*> pageLayouts_;
    QHBoxLayout* buttons_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    int suspended_ = 0;
    EditMode mode_ = EditMode::Add;
};
