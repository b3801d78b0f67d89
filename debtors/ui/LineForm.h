#pragma once

#include "data/Money.h"
#include "debtors/DocumentKinds.h"
#include "masters/LookupKinds.h"
#include "ui/RecordForm.h"

#include <QDate>

class Database;
class QLabel;

// What the three line forms share: they work on the document's working lines
// (a line's record here is its position from 1), check an account code that
// must not be a control account, and read amounts with blank meaning a default.
class LineForm : public RecordForm {
    Q_OBJECT
  public:
    // The income or contra account every kind of line carries.
    static constexpr FieldDef kAccountField{.name = "account",
                                            .label = "&Account (F2):",
                                            .width = 10,
                                            .upperCase = true,
                                            .lookup = static_cast<int>(LookupList::Accounts)};

  protected:
    LineForm(AppContext& ctx, EditMode mode, const QString& noun, std::span<const FieldDef> fields,
             QWidget* parent);

    // "Bill Details", "Receipt Details", ...: what a line form's caption names.
    static QString lineNoun(DocumentKind kind);
    static std::size_t indexOf(qint64 record) { return static_cast<std::size_t>(record - 1); }
    static qint64 recordAt(std::size_t index) { return static_cast<qint64>(index) + 1; }

    Database& db() const;
    QDate programDate() const;

    // A "Name:" row under the field, showing what its code names.
    QLabel* addNameRow(const char* field, const char* objectName);
    // The account field's check; entering the field clears its mark when asked.
    void wireAccount(bool clearOnEntry);
    void showAccount(qint64 acrecno);
    qint64 typedAccount();

    // Blank is `blank`; text that is no amount counts as 0.
    Money typedMoney(const char* field, Money blank);
    // A line amount: blank is 1.00, it must be above 0.
    QString lineAmountCheck(const char* field);
    // Blank is 0, never below 0.
    QString notNegativeCheck(const char* field);

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLabel* accountName_ = nullptr;
    bool clearAccountOnEntry_ = false;
};
