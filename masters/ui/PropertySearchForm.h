/*
 * Declares the search dialog and the two kinds of state it keeps: the loaded searches with the
 * widgets that show them, and the flags and timer of a running search. The flags matter because
 * events are handled in the middle of a search, so reject() can be entered while search() has not
 * returned.
 */
#pragma once

#include "data/TableServices.h"
#include "masters/SavedSearches.h"

#include <QDialog>
#include <QElapsedTimer>
#include <functional>
#include <optional>
#include <vector>

struct AppContext;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// "Search Properties": marks the properties that match a condition, and keeps
// conditions under names for later searches.
class PropertySearchForm : public QDialog {
    Q_OBJECT
  public:
    explicit PropertySearchForm(AppContext& ctx, QWidget* parent = nullptr);

    void search();
    void addSearch();
    void updateSearch();
    void deleteSearch();
    void showHelp();

  public slots:
    // While a search runs, closing the form cancels the search instead.
    void reject() override;

  private:
    void build();
    QPushButton* addButton(const QString& text, const char* name,
                           void (PropertySearchForm::*act)());
    void reload(std::optional<qint64> select);
    void saveSearch(const std::function<qint64()>& store);
    void showSearch(int row);
    std::optional<qint64> currentSearch() const;
    void setBusy(bool busy);
    void report(const QString& status);
    bool searchCancelled();

    AppContext& ctx_;
    // These three are held for as long as the form lives.
    TableUse propertyTable_;
    TableUse searchTable_;
    TableUse fieldTable_;
    // Index i belongs to row i of list_; reload() changes both together.
    std::vector<saved_searches::Search> searches_;
    QListWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* command_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    // The buttons disabled during a search; cancel_ is not among them.
    std::vector<QPushButton*> buttons_;
    QPushButton* cancel_ = nullptr;
    bool searching_ = false;
    // Set by Cancel or reject(), read by searchCancelled().
    bool cancelRequested_ = false;
    QElapsedTimer sinceEvents_;
};
