/*
 * Runs a form through its mode by calling the subclass's hooks. start() leads to clearForNew() in
 * add mode and to showRecord() otherwise; the navigator's signals reach showRecord() through
 * moveTo() and display(). save() calls store(), then closes the form or begins the next record.
 * record_ is the record on show, and position_ is worked out from it.
 */
#include "ui/RecordForm.h"

#include "ui/FieldMarker.h"
#include "ui/RecordNavigator.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <algorithm>

RecordForm::RecordForm(AppContext& ctx, EditMode mode, const QString& noun,
                       std::span<const FieldDef> fields, const QStringList& pages, QWidget* parent)
    : FieldForm(ctx, fields, pages, parent), mode_(mode), noun_(noun) {
    applyMode(mode);
    if (mode == EditMode::Display) {
        saveButton()->hide();
        cancelButton()->setText(QStringLiteral("Close"));
        navigator_ = new RecordNavigator(this);
        navigator_->setObjectName(QStringLiteral("navigator"));
        buttonRow()->insertWidget(0, navigator_);
        connect(navigator_, &RecordNavigator::first, this, [this] { moveTo(0); });
        // position_ is unsigned, so stepping back from 0 would wrap to a huge number.
        connect(navigator_, &RecordNavigator::prior, this,
                [this] { moveTo(position_ > 0 ? position_ - 1 : 0); });
        // May point one past the end; moveTo brings it back to the last record.
        connect(navigator_, &RecordNavigator::next, this, [this] { moveTo(position_ + 1); });
        connect(navigator_, &RecordNavigator::last, this,
                [this] { moveTo(navigation_.empty() ? 0 : navigation_.size() - 1); });
    }
    updateCaption();
}

void RecordForm::setNavigation(std::vector<qint64> records) {
    navigation_ = std::move(records);
    const auto at = std::find(navigation_.begin(), navigation_.end(), record_);
    // A record missing from the list counts as position 0.
    position_ = at == navigation_.end() ? 0 : static_cast<std::size_t>(at - navigation_.begin());
    if (navigator_)
        navigator_->setPosition(static_cast<int>(position_), static_cast<int>(navigation_.size()));
}

void RecordForm::start(qint64 record) {
    if (mode_ == EditMode::Add) {
        startNew();
        return;
    }
    display(record);
    focusFirstField();
}

void RecordForm::startNew() {
    marker().clearAll();
    record_ = 0;
    run([this] { clearForNew(); });
    focusFirstField();
}

void RecordForm::display(qint64 record) {
    marker().clearAll();
    // Set before showRecord, so current() already names the new record inside it.
    record_ = record;
    run([this, record] { showRecord(record); });
    if (navigator_)
        setNavigation(std::move(navigation_));
}

void RecordForm::moveTo(std::size_t position) {
    if (navigation_.empty())
        return;
    // The empty check above must come first, since size() - 1 would wrap on an empty list.
    position = std::min(position, navigation_.size() - 1);
    display(navigation_[position]);
}

void RecordForm::save() {
    // If store() throws, the count, the caption and the fields stay as they were.
    const qint64 saved = store();
    lastSaved_ = saved;
    if (mode_ != EditMode::Add) {
        record_ = saved;
        accept();
        return;
    }
    // The count starts at 1 and so includes the record being entered: after two saves it shows 3.
    ++count_;
    updateCaption();
    startNew();
}

void RecordForm::reject() {
    // Display mode stores nothing, so it has nothing pending to undo.
    if (mode_ != EditMode::Display)
        run([this] { cancelPending(); });
    FieldForm::reject();
}

void RecordForm::updateCaption() {
    setWindowTitle(modeCaption(mode_, noun_, count_));
}
