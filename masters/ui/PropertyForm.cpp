/*
 * Edits one property record on two tabbed pages. Values travel as a map keyed by column name:
 * showValues spreads it over the fields and valuesFromFields gathers it again. In change mode
 * store() compares that map with shown_, the snapshot taken when the record was shown or last
 * saved, and writes just the differences. The type list and the picture have state of their own: a
 * type can be added to the database while its field is checked, whereas a picture is held in
 * pictureName_ until Save.
 */
#include "masters/ui/PropertyForm.h"

#include "data/FileUtil.h"
#include "data/NumberText.h"
#include "data/Session.h"
#include "masters/PropertyPictures.h"
#include "masters/PropertyRules.h"
#include "masters/PropertyStore.h"
#include "masters/PropertyTypes.h"
#include "masters/ui/PropertyColumns.h"
#include "masters/ui/PropertyPicture.h"
#include "ui/AppContext.h"
#include "ui/MessageService.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Counted in rows of the first page. With one row per field, code is row 0, levels row 13 and
// units row 14, the first on the right. Adding or removing a field above units shifts the break.
constexpr int kSecondColumnFrom = 14;

// The names serve as keys for the field calls and mostly as column names in the value map; "type"
// differs, being kept as "typerecno". The order here is also the Tab order set in arrange().
const FieldDef kFields[] = {
    {.name = "code", .label = "&Code:", .width = 10},
    {.name = "listed", .label = "Listed:", .kind = FieldKind::Date},
    {.name = "name", .label = "N&ame:", .width = 50},
    {.name = "type", .label = "T&ype:", .kind = FieldKind::Choice},
    {.name = "location", .label = "&Location:", .width = 50},
    {.name = "landarea", .label = "Land Area:", .width = 10},
    {.name = "builduparea", .label = "&Built-Up Area:", .width = 10},
    {.name = "landstatus", .label = "Land Stat&us:", .kind = FieldKind::Choice},
    {.name = "furnished", .label = "&Furnished:", .kind = FieldKind::Choice},
    {.name = "occupancy", .label = "&Occupancy:", .kind = FieldKind::Choice},
    {.name = "rooms", .label = "&Rooms:", .kind = FieldKind::Number, .minimum = 1, .maximum = 999},
    {.name = "bathrooms",
     .label = "Ba&throoms:",
     .kind = FieldKind::Number,
     .minimum = 0,
     .maximum = 999},
    {.name = "storeys",
     .label = "Store&ys:",
     .kind = FieldKind::Number,
     .minimum = 1,
     .maximum = 999},
    {.name = "levels", .label = "Levels:", .kind = FieldKind::Number, .minimum = 1, .maximum = 999},
    {.name = "units", .label = "Units:", .kind = FieldKind::Number, .minimum = 1, .maximum = 999},
    {.name = "price", .label = "Price:", .kind = FieldKind::Money},
    {.name = "pricestatus", .label = "Price Status:", .kind = FieldKind::Choice},
    {.name = "condition", .label = "Condition:", .kind = FieldKind::Choice},
    {.name = "priceper", .label = "Price Per:", .kind = FieldKind::Choice},
    {.name = "pricecurrency", .label = "Currency:", .width = 20},
    {.name = "availability", .label = "Availability:", .kind = FieldKind::Choice},
    {.name = "situation", .label = "Situation:", .width = 30},
    {.name = "orientation", .label = "Orientation:", .kind = FieldKind::Choice},
    {.name = "views", .label = "Views:", .width = 30},
    {.name = "picharge", .label = "PIChar&ge:", .width = 15},
    {.name = "owner", .label = "O&wner:", .width = 50},
    {.name = "tel", .label = "Telephone:", .width = 30},
    {.name = "add1", .label = "&Address:", .width = 50, .page = 1},
    {.name = "add2", .label = "", .width = 50, .page = 1},
    {.name = "add3", .label = "", .width = 50, .page = 1},
    {.name = "remarks", .label = "&Remarks:", .kind = FieldKind::Memo, .page = 1},
};

// Text kept as typed, and list fields kept as shown.
const char* const kTextColumns[] = {"code",        "name",       "location",  "pricecurrency",
                                    "situation",   "views",      "picharge",  "owner",
                                    "tel",         "add1",       "add2",      "add3",
                                    "remarks",     "landstatus", "furnished", "occupancy",
                                    "pricestatus", "condition",  "priceper",  "orientation"};

// The number fields stored as plain integers. The lowest value repeats the minimum given in
// kFields, so the two must be changed together. "storeys" is left out because it is stored in
// hundredths.
struct Spin {
    const char* name;
    int lowest;
};
const Spin kSpins[] = {{"rooms", 1}, {"bathrooms", 0}, {"levels", 1}, {"units", 1}};

// Apart from "availability", which is converted to a code, the chosen text itself goes into the
// value map, so rewording a choice changes what is saved.
const struct {
    const char* name;
    QStringList choices;
} kLists[] = {
    {"landstatus", {"Freehold", "Leasehold"}},
    {"furnished", {"Not", "Fully", "Partly"}},
    {"occupancy", {"Empty", "Owner-Occupied", "Rented"}},
    {"pricestatus", {"Negotiable", "Firm", "Minimum", "Maximum"}},
    {"condition", {"New", "First-Hand", "Second-Hand"}},
    {"priceper", {"Unit", "Sq. Ft."}},
    {"availability", {"Sale", "Rent"}},
    {"orientation",
     {"North", "East", "South", "West", "North-East", "North-West", "South-East", "South-West"}},
};

// Two Money values are compared as Money; any other pair, including Money against another type, is
// left to QVariant's own comparison.
bool sameValue(const QVariant& a, const QVariant& b) {
    const QMetaType money = QMetaType::fromType<Money>();
    if (a.metaType() == money && b.metaType() == money)
        return a.value<Money>() == b.value<Money>();
    return a == b;
}

}  // namespace

// The order matters: choices and types must be in their lists before start() shows a record, since
// showValues looks the type up by its record number.
PropertyForm::PropertyForm(AppContext& ctx, EditMode mode, qint64 record, QWidget* parent)
    : RecordForm(ctx, mode, QStringLiteral("Properties"), kFields,
                 {QStringLiteral("Details "), QStringLiteral("Address / Remarks ")}, parent),
      propertyTable_(ctx.session.tables(), QStringLiteral("property")),
      typeTable_(ctx.session.tables(), QStringLiteral("proptype")) {
    for (const auto& list : kLists)
        setChoices(list.name, list.choices);
    auto* type = widgetAs<QComboBox>("type");
    type->setEditable(true);
    type->setInsertPolicy(QComboBox::NoInsert);
    // A new name that starts like a listed one must stay as typed.
    type->setCompleter(nullptr);
    arrange();
    wireChecks();
    run([this] { loadTypes(); });
    start(record);
}

void PropertyForm::arrange() {
    // Needed before the currentChanged connection below and by nextPage().
    pages_ = findChild<QTabWidget*>(QStringLiteral("pages"));
    picture_ = new PropertyPicture(this);
    picture_->setObjectName(QStringLiteral("picture"));
    connect(picture_, &PropertyPicture::doubleClicked, this, [this] { choosePicture(); });
    const QString sqFt = QStringLiteral("sq. ft.");
    arrangeInColumns(pageLayout(0), kSecondColumnFrom, picture_,
                     {{widget("landarea"), sqFt}, {widget("builduparea"), sqFt}});
    pageLayout(1)->addRow(QString(), new QLabel(QStringLiteral("(Tab to exit)"), this));
    auto* nextTab = new QPushButton(QStringLiteral("&Next Tab"), this);
    nextTab->setObjectName(QStringLiteral("nextTab"));
    nextTab->setAutoDefault(false);
    buttonRow()->insertWidget(buttonRow()->indexOf(saveButton()), nextTab);
    connect(nextTab, &QPushButton::clicked, this, [this] { nextPage(); });
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) { pageShown(page); });
    // Moving the fields into columns must not change the order Tab follows.
    QWidget* previous = nullptr;
    // Chains each field to the one before it across both pages, then goes on to Next Tab, Save and
    // Cancel.
    for (const FieldDef& def : kFields) {
        if (previous)
            setTabOrder(previous, widget(def.name));
        previous = widget(def.name);
    }
    setTabOrder(previous, nextTab);
    setTabOrder(nextTab, saveButton());
    setTabOrder(saveButton(), cancelButton());
}

// Each check returns the problem to show, or an empty string when the entry is accepted. The
// number checks never refuse: they write the value from spinValue back into the field.
void PropertyForm::wireChecks() {
    for (const char* name : {"name", "location", "owner", "tel", "picharge", "pricecurrency"})
        setCheck(name, [this, name] { return property_rules::blankProblem(text(name)); });
    setCheck("code", [this] {
        return property_rules::codeProblem(
            context().session.db(), text("code"),
            mode() == EditMode::Add ? std::nullopt : std::optional(current()));
    });
    setCheck("listed", [this] {
        return property_rules::listedProblem(context().session.db(), date("listed"));
    });
    setCheck("type", [this] { return typeCheck(); });
    for (const char* name : {"landarea", "builduparea"})
        setCheck(name, [this, name] { return property_rules::areaProblem(text(name)); });
    setCheck("price", [this] { return property_rules::priceProblem(text("price")); });
    for (const Spin& spin : kSpins) {
        setCheck(spin.name, [this, spin] {
            setNumber(spin.name, property_rules::spinValue(text(spin.name), spin.lowest));
            return QString();
        });
    }
    setCheck("storeys", [this] {
        setNumber("storeys", property_rules::spinValue(text("storeys"), 1));
        return QString();
    });
}

void PropertyForm::loadTypes() {
    auto* type = widgetAs<QComboBox>("type");
    type->clear();
    for (const property_types::Type& t : property_types::list(context().session.db()))
        type->addItem(t.name, t.record);
}

// Brings the typed text and the combo box's current index together. valuesFromFields saves the
// data of the current index, not the text, so an accepted name must end up as the selected item.
QString PropertyForm::typeCheck() {
    auto* type = widgetAs<QComboBox>("type");
    const QString typed = type->currentText().trimmed();
    if (typed.isEmpty())
        return property_rules::blankProblem(typed);
    // Spaces around the name are dropped but case counts: "House " finds "House", while "house"
    // leads to the question about adding a type.
    const int listed = type->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (listed >= 0) {
        type->setCurrentIndex(listed);
        return {};
    }
    if (!context().messages.confirm(property_types::kAddQuestion)) {
        // The entry is refused: the type chosen before comes back.
        type->setEditText(type->itemText(type->currentIndex()));
        return property_rules::blankProblem(type->currentText());
    }
    QString problem;
    // The new type is written at once, so it stays in the table even if the property is then
    // cancelled.
    const std::optional<qint64> added =
        property_types::save(context().session.db(), std::nullopt, typed, problem);
    if (!added)
        return problem;
    // The item is appended, so its index is the last one: with 5 types listed before, the count
    // becomes 6 and index 5 is selected. The list isn't sorted again here.
    type->addItem(typed, *added);
    type->setCurrentIndex(type->count() - 1);
    return {};
}

// Columns missing from the map show as empty text, zero or no date, subject to the field's own
// limits. Clearing for a new record relies on this for the picture name.
void PropertyForm::showValues(const QVariantMap& v) {
    for (const char* name : kTextColumns)
        setText(name, v.value(QString::fromLatin1(name)).toString());
    setText("availability", property_rules::availabilityText(v.value("availability").toString()));
    setDate("listed", v.value("listed").toDate());
    for (const char* name : {"landarea", "builduparea"})
        setText(name, QString::number(v.value(QString::fromLatin1(name)).toLongLong()));
    for (const Spin& spin : kSpins)
        setNumber(spin.name, v.value(QString::fromLatin1(spin.name)).toInt());
    // Stored in hundredths: 300 shows as 3. The division drops a fraction, so 250 shows as 2.
    setNumber("storeys", static_cast<int>(v.value("storeys").toLongLong() / 100));
    setMoney("price", Money::fromCents(v.value("price").toLongLong()));
    auto* type = widgetAs<QComboBox>("type");
    const int at = type->findData(v.value("typerecno").toLongLong());
    type->setCurrentIndex(at);
    // For a type that isn't in the list the stored name is shown instead. This must follow
    // setCurrentIndex(-1), which clears the edit text.
    if (at < 0)
        type->setEditText(v.value("proptype").toString());
    pictureName_ = v.value("picname").toString();
    showPicture();
}

// Must produce the same keys and value types on each call, because store() compares two of its
// results key by key.
QVariantMap PropertyForm::valuesFromFields() const {
    QVariantMap v;
    for (const char* name : kTextColumns)
        v.insert(QString::fromLatin1(name), text(name));
    v.insert("availability", property_rules::availabilityCode(text("availability")));
    v.insert("listed", date("listed"));
    for (const char* name : {"landarea", "builduparea"})
        v.insert(QString::fromLatin1(name), textToInteger(text(name)));
    for (const Spin& spin : kSpins) {
        v.insert(QString::fromLatin1(spin.name),
                 property_rules::spinValue(text(spin.name), spin.lowest));
    }
    const int storeys = property_rules::spinValue(text("storeys"), 1);
    // The reverse of showValues: 3 storeys become 300 hundredths, carried as Money.
    v.insert("storeys", QVariant::fromValue(Money::fromCents(qint64(storeys) * 100)));
    // A price that can't be read as an amount is taken as the default Money value.
    v.insert("price", QVariant::fromValue(money("price").value_or(Money())));
    v.insert("typerecno", widgetAs<QComboBox>("type")->currentData());
    v.insert("picname", pictureName_);
    return v;
}

void PropertyForm::clearForNew() {
    Database& db = context().session.db();
    QVariantMap values = property_store::columnDefaults();
    // Inserting a map replaces keys already present, so the values for a new property win over the
    // column defaults.
    values.insert(property_store::newProperty(db, context().session.state().programDate));
    // Without the key, showValues sets an empty picture name, and the previous record's picture
    // isn't carried over.
    values.remove(QStringLiteral("picname"));
    showValues(values);
}

void PropertyForm::showRecord(qint64 record) {
    showValues(property_store::load(context().session.db(), record));
    // The snapshot is read back from the fields, not taken from the loaded map, so rounding done
    // for display doesn't count as an edit. Storeys stored as 250 show as 2 and read back as 200
    // both now and on Save, and the stored 250 is left alone.
    shown_ = valuesFromFields();
}

qint64 PropertyForm::store() {
    Database& db = context().session.db();
    const QVariantMap values = valuesFromFields();
    if (mode() == EditMode::Add)
        return property_store::insert(db, values);
    QVariantMap edited;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!sameValue(it.value(), shown_.value(it.key())))
            edited.insert(it.key(), it.value());
    }
    property_store::update(db, current(), edited);
    // Set only after the update has returned, so that if it throws, the next Save still sees the
    // same differences. A second Save then compares with what was just written.
    shown_ = values;
    return current();
}

void PropertyForm::choosePicture() {
    if (mode() == EditMode::Display)
        return;
    const QString dataDirectory = context().session.state().dataDirectory;
    // Comes before the dialog, which opens in that folder.
    property_pictures::ensureFolder(dataDirectory);
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Select Picture"), property_pictures::folder(dataDirectory),
        QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.gif);;All files (*)"));
    // Runs before the test for an empty name, so it also happens when the operator cancels the
    // dialog.
    restoreDataDirectory(dataDirectory);
    if (!file.isEmpty())
        takePicture(file);
}

// The path is checked in the form in which it would be stored. A refused picture leaves
// pictureName_ and the one on display unchanged.
void PropertyForm::takePicture(const QString& file) {
    const QString dataDirectory = context().session.state().dataDirectory;
    const QString kept = property_pictures::storedPath(dataDirectory, file);
    if (const QString problem = property_pictures::pathProblem(kept); !problem.isEmpty()) {
        context().messages.warning(problem);
        return;
    }
    pictureName_ = kept;
    showPicture();
}

void PropertyForm::showPicture() {
    picture_->showFile(
        property_pictures::filePath(context().session.state().dataDirectory, pictureName_));
}

void PropertyForm::nextPage() {
    // The remainder wraps round: from page 1 of 2, (1 + 1) % 2 gives page 0.
    pages_->setCurrentIndex((pages_->currentIndex() + 1) % pages_->count());
}

// Runs for a click on a tab as well as for Next Tab, putting the cursor in the page's first field;
// display mode leaves the focus where it is.
void PropertyForm::pageShown(int page) {
    if (mode() != EditMode::Display)
        moveFocus(widget(page == 0 ? "code" : "add1"));
}
