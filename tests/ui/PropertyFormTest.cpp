/*
 * Exercises the property and property type forms from typed input to the stored row. A test opens
 * a form through the fixture, retypes fields by name, clicks Save and reads the columns back with
 * SQL, so that conversions such as price to cents are checked in the database and not just on
 * screen. The forms share the fixture's store and its message recorder, whose answers must be
 * queued before the step that asks.
 */
#include "data/Money.h"
#include "masters/CodeBrowser.h"
#include "masters/PropertyStore.h"
#include "masters/PropertyTypes.h"
#include "masters/ui/PropertyForm.h"
#include "masters/ui/PropertyPicture.h"
#include "masters/ui/PropertyTypeForm.h"
#include "tests/ui/FormTest.h"
#include "tests/ui/UiFixture.h"
#include "ui/FieldMarker.h"

#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>

namespace {

using form_test::field;

class PropertyFormTest : public UiFixture {
  protected:
    // The program date is placed inside the period written to prefer. It is also the date that a
    // new property is expected to show as its listing date.
    void SetUp() override {
        UiFixture::SetUp();
        session().state().programDate = QDate(2024, 3, 1);
        db().execute(QStringLiteral("UPDATE prefer SET date1='2024-01-01', date2='2024-12-31'"));
    }
    // Keeps the form in form_ through its base class but returns it as its own type, so tests can
    // call members such as takePicture without a cast. Moving the pointer does not move the form,
    // so the reference stays good until the next open() replaces it.
    template <class Form>
    Form& open(EditMode mode, qint64 record = 0) {
        auto form = std::make_unique<Form>(context(), mode, record);
        Form& shown = *form;
        form_ = std::move(form);
        form_test::showForm(form_.get());
        form_->focusFirstField();
        return shown;
    }
    void retype(const char* name, const QString& text) {
        form_test::retype(form_.get(), name, text);
    }
    void save() { QTest::mouseClick(field<QPushButton>(form_.get(), "save"), Qt::LeftButton); }
    // Fills the fields with valid values so that a test can then spoil or check one of them. The
    // price 850000.50 must come back from the store as 85000050 cents.
    void fillRequired(const QString& code) {
        retype("code", code);
        retype("name", QStringLiteral("Villa Kasturi"));
        retype("location", QStringLiteral("Puchong"));
        retype("landarea", QStringLiteral("12000"));
        retype("builduparea", QStringLiteral("4500"));
        retype("price", QStringLiteral("850000.50"));
        retype("owner", QStringLiteral("James"));
        retype("tel", QStringLiteral("012-3456789"));
    }
    // A column name cannot be bound as a parameter, so it is spliced into the statement and has to
    // be a plain column of property. The code is bound as usual.
    QVariant stored(const QString& column, const QString& code) {
        return db().scalar(QStringLiteral("SELECT %1 FROM property WHERE code=:code").arg(column),
                           {{":code", code}});
    }

    std::unique_ptr<RecordForm> form_;
};

TEST_F(PropertyFormTest, AddsAPropertyWithATypeTypedIntoTheDropDown) {
    auto& form = open<PropertyForm>(EditMode::Add);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Adding Properties (Count: 1)"));
    EXPECT_EQ(form.date("listed"), QDate(2024, 3, 1));
    fillRequired(QStringLiteral("P100"));
    // Rooms is left blank on purpose: the row is expected to hold 1 for it.
    retype("rooms", QString());
    // The Yes is queued first because the question comes up while the type field is being retyped.
    // It serves the Chalet question alone, so the later question about Igloo does not get a Yes.
    messages().answer(Answer::Yes);
    retype("type", QStringLiteral("Chalet"));
    EXPECT_EQ(messages().questions, QStringList{property_types::kAddQuestion});
    const std::optional<qint64> chalet = property_types::find(db(), QStringLiteral("Chalet"));
    ASSERT_TRUE(chalet.has_value());

    // Answering No refuses a name: the type chosen before comes back.
    retype("type", QStringLiteral("Igloo"));
    EXPECT_EQ(form.text("type"), QStringLiteral("Chalet"));
    EXPECT_FALSE(property_types::find(db(), QStringLiteral("Igloo")).has_value());

    // Choice 1 of the availability list is stored as the letter R, not as its index.
    form.setChoice("availability", 1);
    save();
    EXPECT_EQ(messages().texts(), QStringList());
    EXPECT_EQ(stored("typerecno", "P100").toLongLong(), *chalet);
    EXPECT_EQ(stored("proptype", "P100").toString(), QStringLiteral("Chalet"));
    EXPECT_EQ(stored("price", "P100").toLongLong(), 85000050);
    EXPECT_EQ(stored("landarea", "P100").toInt(), 12000);
    EXPECT_EQ(stored("rooms", "P100").toInt(), 1);
    EXPECT_EQ(stored("availability", "P100").toString(), QStringLiteral("R"));
    EXPECT_EQ(stored("listed", "P100").toString(), QStringLiteral("2024-03-01"));

    // The next property starts afresh on the first page, counted in the caption.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Adding Properties (Count: 2)"));
    EXPECT_EQ(field<QTabWidget>(&form, "pages")->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), form.widget("code"));
    // P100 was stored by the save above, so entering it again for the second property must be
    // caught as a duplicate before any save.
    retype("code", QStringLiteral("P100"));
    EXPECT_EQ(form.widget("code")->toolTip(), QStringLiteral("Duplicate code found"));
    retype("price", QStringLiteral("0"));
    EXPECT_EQ(form.widget("price")->toolTip(), QStringLiteral("Field must be more than 0.00"));
    EXPECT_FALSE(form.saveButton()->isEnabled());
}

// The picture is taken from a file under the data directory, so its name is stored relative to
// that directory, as propimg/front.png. The price of 100000 cents is never touched and must
// survive the save unchanged.
TEST_F(PropertyFormTest, ChangeWritesOnlyWhatTheOperatorEditedAndKeepsThePicture) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(QDir(dataDir()).mkpath(QStringLiteral("propimg")));
    const QString file = dataDir() + QStringLiteral("/propimg/front.png");
    ASSERT_TRUE(image.save(file));

    QVariantMap values = property_store::newProperty(db(), QDate(2024, 2, 1));
    values.insert(QStringLiteral("code"), QStringLiteral("P7"));
    values.insert(QStringLiteral("price"), QVariant::fromValue(Money::fromCents(100000)));
    const qint64 record = property_store::insert(db(), values);
    auto& form = open<PropertyForm>(EditMode::Change, record);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Changing Properties"));
    // Changes the owner behind the open form, which has already loaded the old value. A save that
    // wrote all the fields would put the old owner back, so finding the new one afterwards proves
    // that only edited columns are written.
    db().execute(QStringLiteral("UPDATE property SET owner='Other workstation'"));

    retype("name", QStringLiteral("Renamed"));
    form.takePicture(file);
    EXPECT_TRUE(form.picture()->hasPicture());
    save();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(stored("name", "P7").toString(), QStringLiteral("Renamed"));
    EXPECT_EQ(stored("owner", "P7").toString(), QStringLiteral("Other workstation"));
    EXPECT_EQ(stored("picname", "P7").toString(), QStringLiteral("propimg/front.png"));
    EXPECT_EQ(stored("price", "P7").toLongLong(), 100000);
}

// A property holds the name of its type in proptype as well as the link in typerecno, so a rename
// has to be carried over to it. Saving the form only sets the changed flag on the type, and
// applyPropertyTypeRenames then copies the new name.
TEST_F(PropertyFormTest, RenamedTypeIsMarkedSoThePropertiesTakeTheNewName) {
    const std::optional<qint64> type = property_types::find(db(), QStringLiteral("Townhouse"));
    ASSERT_TRUE(type.has_value());
    QVariantMap values = property_store::newProperty(db(), QDate(2024, 2, 1));
    values.insert(QStringLiteral("code"), QStringLiteral("T1"));
    values.insert(QStringLiteral("typerecno"), *type);
    property_store::insert(db(), values);

    auto& form = open<PropertyTypeForm>(EditMode::Change, *type);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Changing Property Types"));
    // This name already belongs to another type, so the field is marked. The next retype replaces
    // it with a free name, which makes the save possible.
    retype("name", QStringLiteral("Link (single storey)"));
    EXPECT_EQ(form.widget("name")->toolTip(), QStringLiteral("Duplicate name found"));
    retype("name", QStringLiteral("Town house"));
    save();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT changed FROM proptype WHERE record=:r"), {{":r", *type}})
            .toInt(),
        1);
    applyPropertyTypeRenames(db());
    EXPECT_EQ(stored("proptype", "T1").toString(), QStringLiteral("Town house"));
}

}  // namespace
