/*
 * Runs a dialog that edits saved search conditions and runs the one in the command box. Saved
 * searches are read into searches_, whose order is also the row order of the list; adding,
 * updating and deleting go to the database first and then through reload(), which rebuilds both. A
 * search runs inside search() on the dialog's own thread and calls searchCancelled() back, which
 * lets waiting events through so that a click on Cancel can set cancelRequested_. setBusy()
 * brackets the run and switches the controls over.
 */
#include "masters/ui/PropertySearchForm.h"

#include "data/Refusal.h"
#include "data/Session.h"
#include "masters/PropertySearch.h"
#include "masters/ui/PropertySearchHelp.h"
#include "ui/AppContext.h"
#include "ui/FormButton.h"
#include "ui/GridKeys.h"
#include "ui/Guarded.h"
#include "ui/Hourglass.h"
#include "ui/MessageService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kReady = QStringLiteral("Ready");
// How often a running search lets the form see a click on Cancel.
constexpr qint64 kEventsEveryMs = 50;

}  // namespace

PropertySearchForm::PropertySearchForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      propertyTable_(ctx.session.tables(), QStringLiteral("property")),
      searchTable_(ctx.session.tables(), QStringLiteral("srchcmd")),
      fieldTable_(ctx.session.tables(), QStringLiteral("srchfld")) {
    setWindowTitle(QStringLiteral("Search Properties"));
    build();
    // Guarded, so a database error while loading does not escape the constructor. searches_ is
    // then still empty, and the fields get the same starting name and script as with no saved
    // searches.
    runGuarded(ctx_, [this] { reload(std::nullopt); });
    if (searches_.empty()) {
        name_->setText(saved_searches::kNewName);
        command_->setPlainText(saved_searches::kNewScript);
    }
}

void PropertySearchForm::build() {
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("scripts"));
    // The key handler calls runGuarded itself, because deleteSearch() lets database errors
    // through.
    setGridKeys(list_, {.remove = [this] { runGuarded(ctx_, [this] { deleteSearch(); }); }});
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("name"));
    name_->setMaxLength(50);
    command_ = new QPlainTextEdit(this);
    command_->setObjectName(QStringLiteral("command"));
    // Tab moves on to the next control instead of putting a tab character into the condition.
    command_->setTabChangesFocus(true);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { showSearch(row); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { command_->setFocus(); });

    auto* scriptsLabel = new QLabel(QStringLiteral("S&cripts:"), this);
    scriptsLabel->setBuddy(list_);
    auto* left = new QVBoxLayout;
    left->addWidget(scriptsLabel);
    left->addWidget(list_);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Na&me:"), name_);
    auto* commandLabel = new QLabel(QStringLiteral("C&ommand For Search:"), this);
    commandLabel->setBuddy(command_);
    fields->addRow(commandLabel);
    fields->addRow(command_);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(fields, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton(QStringLiteral("&Search"), "search", &PropertySearchForm::search));
    buttons->addWidget(addButton(QStringLiteral("&Add"), "add", &PropertySearchForm::addSearch));
    buttons->addWidget(
        addButton(QStringLiteral("&Update"), "update", &PropertySearchForm::updateSearch));
    buttons->addWidget(
        addButton(QStringLiteral("De&lete"), "delete", &PropertySearchForm::deleteSearch));
    buttons->addWidget(addButton(QStringLiteral("&Help"), "help", &PropertySearchForm::showHelp));
    buttons->addStretch();
    QPushButton* close = makeButton(this, QStringLiteral("Close"), "close");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    // Close is disabled with the other buttons during a search. Cancel stays out of buttons_
    // because setBusy() switches it the opposite way.
    buttons_.push_back(close);
    cancel_ = makeButton(this, QStringLiteral("Ca&ncel"), "cancel");
    cancel_->setEnabled(false);
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelRequested_ = true; });
    buttons->addWidget(cancel_);

    status_ = new QLabel(kReady, this);
    status_->setObjectName(QStringLiteral("status"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(status_, 1);
    statusRow->addWidget(progress_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addLayout(statusRow);
    resize(640, 360);
}

// Makes a button that calls the given member function on this form, and enters it in buttons_ so
// that setBusy() disables it during a search.
QPushButton* PropertySearchForm::addButton(const QString& text, const char* name,
                                           void (PropertySearchForm::*act)()) {
    QPushButton* button = makeActionButton(this, ctx_, text, name, [this, act] { (this->*act)(); });
    buttons_.push_back(button);
    return button;
}

// Reads the searches again and selects the one with the given record, or the first if none is
// given or found. With records 4, 7 and 9, selecting 7 gives row 1; an empty list gives row -1.
void PropertySearchForm::reload(std::optional<qint64> select) {
    searches_ = saved_searches::list(ctx_.session.db());
    // Clearing, filling and selecting would otherwise emit currentRowChanged while the rows are
    // incomplete. The signal is blocked to the end of the method, so showSearch() is called
    // directly below.
    const QSignalBlocker quiet(list_);
    list_->clear();
    int row = searches_.empty() ? -1 : 0;
    for (std::size_t i = 0; i < searches_.size(); ++i) {
        list_->addItem(searches_[i].name);
        if (select && searches_[i].record == *select)
            row = static_cast<int>(i);
    }
    list_->setCurrentRow(row);
    showSearch(row);
}

// A row outside searches_, such as -1 for an empty list, leaves the name and command as they are.
void PropertySearchForm::showSearch(int row) {
    if (row < 0 || row >= static_cast<int>(searches_.size()))
        return;
    const saved_searches::Search& s = searches_[static_cast<std::size_t>(row)];
    name_->setText(s.name);
    command_->setPlainText(s.script);
}

// Gives the record of the selected row, or nothing without a selection; updateSearch() passes that
// on as it is, while deleteSearch() stops there.
std::optional<qint64> PropertySearchForm::currentSearch() const {
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(searches_.size()))
        return std::nullopt;
    return searches_[static_cast<std::size_t>(row)].record;
}

// Everything but Cancel waits while a search runs.
void PropertySearchForm::setBusy(bool busy) {
    searching_ = busy;
    // Reset at both the start and the end of a run, so an earlier request cannot cancel the next
    // search.
    cancelRequested_ = false;
    for (QPushButton* b : buttons_)
        b->setEnabled(!busy);
    for (QWidget* w : std::initializer_list<QWidget*>{list_, name_, command_})
        w->setEnabled(!busy);
    cancel_->setEnabled(busy);
    // A range of 0 to 0 makes the bar show activity without a percentage, as the length of a
    // search is not known.
    progress_->setRange(0, busy ? 0 : 100);
}

// Called again and again by the running search. Events are processed once at least 50 ms have
// passed since the last time: with calls at 20, 40 and 60 ms, the third one processes them. The
// other calls just return the flag, which keeps frequent calls cheap.
bool PropertySearchForm::searchCancelled() {
    if (sinceEvents_.elapsed() >= kEventsEveryMs) {
        QApplication::processEvents();
        sinceEvents_.restart();
    }
    return cancelRequested_;
}

// Escape and the window's close button arrive here too, possibly from within processEvents(). The
// dialog has to stay open then, because search() is still on the stack and goes on using its
// widgets.
void PropertySearchForm::reject() {
    if (searching_) {
        cancelRequested_ = true;
        return;
    }
    QDialog::reject();
}

// Painted at once, since a normal update would wait for the event loop, which search() holds up.
void PropertySearchForm::report(const QString& status) {
    status_->setText(status);
    status_->repaint();
}

// Runs the trimmed condition; an empty one does nothing. There are two ways to fail: an error
// caught by runGuarded leaves ran false, while a search that ends without success returns an
// outcome whose ok is false and whose message is shown as a warning.
void PropertySearchForm::search() {
    const QString condition = command_->toPlainText().trimmed();
    if (condition.isEmpty())
        return;
    property_search::Outcome outcome;
    bool ran = false;
    {
        // The inner block ends the hourglass before the outcome's message is shown.
        Hourglass busy;
        setBusy(true);
        report(QStringLiteral("Resetting..."));
        progress_->setValue(0);
        report(QStringLiteral("Searching..."));
        property_search::Limits limits;
        limits.cancelled = [this] { return searchCancelled(); };
        // Started before the run, since searchCancelled() measures its interval from here.
        sinceEvents_.start();
        ran = runGuarded(
            ctx_, [&] { outcome = property_search::run(ctx_.session.db(), condition, limits); });
        // Restores the range of 0 to 100 first, so that the value of 100 set next fits it.
        setBusy(false);
        progress_->setValue(100);
        if (!ran)
            report(QStringLiteral("Error"));
    }
    if (!ran) {
        // The error has been shown already.
    } else if (outcome.ok) {
        report(QStringLiteral("Completed"));
        ctx_.messages.information(outcome.message());
    } else {
        report(QStringLiteral("Error"));
        ctx_.messages.warning(outcome.message());
    }
    progress_->setValue(0);
    report(kReady);
    command_->setFocus();
}

// A refused name is a warning here, as it always was on this form.
void PropertySearchForm::saveSearch(const std::function<qint64()>& store) {
    try {
        // The store runs before the reload, which then selects the record it returned. A refusal
        // skips the reload, so the typed name and command stay for correction.
        reload(store());
    } catch (const Refusal& refused) {
        ctx_.messages.warning(refused.message());
    }
}

void PropertySearchForm::addSearch() {
    saveSearch([this] {
        return saved_searches::add(ctx_.session.db(), name_->text(), command_->toPlainText());
    });
}

void PropertySearchForm::updateSearch() {
    saveSearch([this] {
        return saved_searches::update(ctx_.session.db(), currentSearch(), name_->text(),
                                      command_->toPlainText());
    });
}

// Deletes the selected search after a confirmation and selects its neighbour. Removing the last
// one leaves its text in the fields, since showSearch() ignores row -1.
void PropertySearchForm::deleteSearch() {
    const std::optional<qint64> current = currentSearch();
    if (!current)
        return;
    if (!ctx_.messages.confirm(QStringLiteral("Are you sure you want to DELETE this record?")))
        return;
    // Remembered before reload(), which moves the selection to the first row.
    const int row = list_->currentRow();
    saved_searches::remove(ctx_.session.db(), *current);
    reload(std::nullopt);
    if (!searches_.empty()) {
        // The search that moved up into the deleted row is taken, or the new last one. Deleting
        // row 2 of three leaves two, so min(2, 1) selects row 1.
        const int next = std::min(row, static_cast<int>(searches_.size()) - 1);
        list_->setCurrentRow(next);
    }
}

void PropertySearchForm::showHelp() {
    // The fields are read from the database each time the help is opened.
    PropertySearchHelp help(saved_searches::fields(ctx_.session.db()), this);
    help.exec();
}
