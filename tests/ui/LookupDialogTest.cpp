#include "masters/LookupKinds.h"
#include "masters/ui/LookupDialog.h"
#include "masters/ui/LookupGrid.h"
#include "masters/ui/LookupModel.h"
#include "tests/ui/UiFixture.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

class LookupDialogTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        const qint64 alpha = addClient("ALPHA", "Zenith Holdings");
        addClient("BETA", "Beta Trust");
        addClient("GAMMA", "Gamma Estate");
        const qint64 tenant =
            insert("INSERT INTO ardata (clrecno, code, name) VALUES (:c, 'T01', 'Tan Ah Kow')",
                   {{":c", alpha}});
        insert("INSERT INTO bill (arprecno, ref) VALUES (:d, 'BL00001')", {{":d", tenant}});
        insert("INSERT INTO bill (arprecno, ref) VALUES (:d, '?')", {{":d", tenant}});
        insert("INSERT INTO dn (arprecno, ref, \"int\") VALUES (:d, '?', 1)", {{":d", tenant}});
        insert("INSERT INTO dn (arprecno, ref, \"int\") VALUES (:d, 'DN00001', 0)",
               {{":d", tenant}});
        insert("INSERT INTO dn (arprecno, ref, \"int\") VALUES (:d, 'DN00002', 1)",
               {{":d", tenant}});
    }

    qint64 insert(const char* sql, const SqlParams& params) {
        db().execute(QString::fromLatin1(sql), params);
        return db().lastInsertId();
    }

    qint64 addClient(const char* code, const char* name) {
        return insert("INSERT INTO client (code, name) VALUES (:code, :name)",
                      {{":code", QString::fromLatin1(code)}, {":name", QString::fromLatin1(name)}});
    }

    // Runs `act` on the lookup once its modal loop is running.
    static void whenOpen(std::function<void(LookupDialog*)> act) {
        QTimer::singleShot(0, [act = std::move(act)] {
            auto* dialog = qobject_cast<LookupDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "the lookup did not open";
                return;
            }
            act(dialog);
            // A dialog the action failed to close would hang the test run.
            QTimer::singleShot(0, dialog, [dialog] {
                ADD_FAILURE() << "the lookup stayed open";
                dialog->reject();
            });
        });
    }

    static QPushButton* button(LookupDialog* dialog, const QString& text) {
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }

    static std::vector<std::string> keys(LookupModel* model) {
        std::vector<std::string> list;
        for (int r = 0; r < model->rowCount(); ++r)
            list.push_back(model->key(r).toStdString());
        return list;
    }

    static std::string lastClient() {
        return lastLookupPosition(LookupList::Clients).toStdString();
    }
};

TEST_F(LookupDialogTest, StartsOnTheExactKeyOrTheFirstRow) {
    struct Case {
        const char* pick;
        const char* last;
        std::string row;
    };
    const Case cases[] = {
        {"BETA", "", "BETA"},  {"", "GAMMA", "GAMMA"}, {"", "", "ALPHA"},
        {"beta", "", "ALPHA"}, {"BET", "", "ALPHA"},   {"ZULU", "GAMMA", "ALPHA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pick) + "/" + c.last);
        rememberLookupPosition(LookupList::Clients, QString::fromLatin1(c.last));
        LookupDialog dialog(context(), LookupList::Clients, QString::fromLatin1(c.pick));
        EXPECT_EQ(dialog.currentKey().toStdString(), c.row);
    }
}

TEST_F(LookupDialogTest, CloseKeepsTheFieldAndRemembersTheRow) {
    rememberLookupPosition(LookupList::Accounts, QStringLiteral("ALPHA"));
    QLineEdit field;
    field.setText(QStringLiteral("BETA"));
    whenOpen([](LookupDialog* dialog) {
        QTest::keyClick(dialog->grid(), Qt::Key_Down);
        QTest::mouseClick(button(dialog, QStringLiteral("Close")), Qt::LeftButton);
    });
    runLookup(context(), LookupList::Clients, &field);
    EXPECT_EQ(field.text().toStdString(), "BETA");
    EXPECT_EQ(lastClient(), "GAMMA");

    field.clear();
    attachLookup(context(), &field, LookupList::Clients);
    QString openedOn;
    whenOpen([&](LookupDialog* dialog) {
        openedOn = dialog->currentKey();
        QTest::keyClick(dialog->grid(), Qt::Key_Escape);
    });
    QTest::keyClick(&field, Qt::Key_F2);
    EXPECT_EQ(openedOn.toStdString(), "GAMMA");
    EXPECT_EQ(field.text().toStdString(), "");
    EXPECT_EQ(lastLookupPosition(LookupList::Accounts).toStdString(), "ALPHA");
}

TEST_F(LookupDialogTest, ReturnsTheChosenCodeOrNothing) {
    whenOpen([](LookupDialog* dialog) { QTest::keyClick(dialog->grid(), Qt::Key_Return); });
    EXPECT_EQ(chooseFromLookup(context(), LookupList::Clients, QStringLiteral("BETA")),
              std::optional<QString>(QStringLiteral("BETA")));
    whenOpen([](LookupDialog* dialog) { QTest::keyClick(dialog->grid(), Qt::Key_Escape); });
    EXPECT_EQ(chooseFromLookup(context(), LookupList::Clients, QStringLiteral("BETA")),
              std::nullopt);
}

TEST_F(LookupDialogTest, EveryWayOfChoosingHandsTheCodeBack) {
    using Choose = std::function<void(LookupDialog*)>;
    const std::pair<const char*, Choose> ways[] = {
        {"Select",
         [](LookupDialog* d) {
             QTest::mouseClick(button(d, QStringLiteral("&Select")), Qt::LeftButton);
         }},
        {"Enter", [](LookupDialog* d) { QTest::keyClick(d->grid(), Qt::Key_Return); }},
        {"double click",
         [](LookupDialog* d) {
             const QRect cell = d->grid()->visualRect(d->grid()->currentIndex());
             QTest::mouseClick(d->grid()->viewport(), Qt::LeftButton, {}, cell.center());
             QTest::mouseDClick(d->grid()->viewport(), Qt::LeftButton, {}, cell.center());
         }},
    };
    for (const auto& [name, choose] : ways) {
        SCOPED_TRACE(name);
        QLineEdit field;
        rememberLookupPosition(LookupList::Clients, {});
        whenOpen([&choose](LookupDialog* dialog) {
            EXPECT_FALSE(button(dialog, QStringLiteral("&Select"))->isDefault());
            QTest::keyClicks(dialog->grid(), QStringLiteral("g"));
            choose(dialog);
        });
        runLookup(context(), LookupList::Clients, &field);
        EXPECT_EQ(field.text().toStdString(), "GAMMA");
        EXPECT_EQ(lastClient(), "GAMMA");
    }
}

TEST_F(LookupDialogTest, TypingSearchesTheSortedColumn) {
    LookupDialog dialog(context(), LookupList::Clients);
    LookupGrid* grid = dialog.grid();
    QTest::keyClicks(grid, QStringLiteral("be"));
    EXPECT_EQ(dialog.currentKey().toStdString(), "BETA");
    QTest::keyClicks(grid, QStringLiteral("x"));
    EXPECT_EQ(dialog.currentKey().toStdString(), "BETA");

    grid->sortByColumn(1, Qt::AscendingOrder);
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(grid, QStringLiteral("ze"));
    EXPECT_EQ(dialog.currentKey().toStdString(), "ALPHA");
}

TEST_F(LookupDialogTest, EachKindShowsItsList) {
    struct Case {
        LookupList kind;
        std::string caption;
        std::vector<std::string> headers;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {LookupList::Bills, "Selection for Bills", {"Bill Number", "Debtor's Name"}, {"BL00001"}},
        {LookupList::DebitNotes,
         "Selection for Debit Notes",
         {"Debit Note Number", "Debtor's Name"},
         {"DN00001", "DN00002"}},
        {LookupList::InterestDebitNotes,
         "Selection for Interest Debit Notes",
         {"Interest Debit Note Number", "Debtor's Name"},
         {"?", "DN00002"}},
        {LookupList::Debtors, "Selection for Debtors", {"Code", "Name", "Client"}, {"T01"}},
        {LookupList::Clients,
         "Selection for Clients",
         {"Code", "Name"},
         {"ALPHA", "BETA", "GAMMA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        LookupDialog dialog(context(), c.kind);
        EXPECT_EQ(dialog.windowTitle().toStdString(), c.caption);
        std::vector<std::string> headers;
        for (int col = 0; col < dialog.model()->columnCount(); ++col) {
            headers.push_back(
                dialog.model()->headerData(col, Qt::Horizontal).toString().toStdString());
        }
        EXPECT_EQ(headers, c.headers);
        EXPECT_EQ(keys(dialog.model()), c.keys);
        EXPECT_TRUE(dialog.grid()->alternatingRowColors());
    }
    LookupDialog debtors(context(), LookupList::Debtors);
    EXPECT_EQ(debtors.model()->index(0, 2).data().toString().toStdString(), "Zenith Holdings");
    EXPECT_EQ(debtors.model()->index(0, 1).data().toString().toStdString(), "Tan Ah Kow");
}

TEST_F(LookupDialogTest, ModelStaysConsistentWhileSorting) {
    LookupDialog dialog(context(), LookupList::Clients);
    LookupModel* model = dialog.model();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QPersistentModelIndex beta = model->index(model->rowOfKey(QStringLiteral("BETA")), 0);
    model->sort(1, Qt::DescendingOrder);
    EXPECT_EQ(keys(model), (std::vector<std::string>{"ALPHA", "GAMMA", "BETA"}));
    EXPECT_EQ(model->key(beta.row()).toStdString(), "BETA");
    model->sort(0, Qt::AscendingOrder);
    EXPECT_EQ(keys(model), (std::vector<std::string>{"ALPHA", "BETA", "GAMMA"}));
    EXPECT_EQ(model->firstRowStartingWith(1, QStringLiteral("gamma e")), 2);
    EXPECT_EQ(model->rowOfKey(QStringLiteral("gamma")), -1);
}

}  // namespace
