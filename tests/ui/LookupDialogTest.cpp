/*
 * Checks the lookup window in which a user picks a code from a list: where it opens, how it
 * searches and sorts, what each list contains, and what it hands back. Tests that only look build
 * a LookupDialog directly, while those that choose or cancel call chooseFromLookup and act from a
 * timer inside its modal loop. The remembered position of each list outlives the dialog, so tests
 * that depend on it set it first.
 */
#include "tests/ui/UiFixture.h"
#include "ui/LookupDialog.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>

namespace {

class LookupDialogTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The name is chosen so that the two sort orders differ: by code the rows run ALPHA, BETA,
        // GAMMA, but by name BETA, GAMMA, ALPHA.
        const qint64 alpha = addClient("ALPHA", "Zenith Holdings");
        addClient("BETA", "Beta Trust");
        addClient("GAMMA", "Gamma Estate");
        const qint64 tenant =
            insert("INSERT INTO ardata (clrecno, code, name) VALUES (:c, 'T01', 'Tan Ah Kow')",
                   {{":c", alpha}});
        insert("INSERT INTO bill (arprecno, ref) VALUES (:d, 'BL00001')", {{":d", tenant}});
        // Rows with the reference "?" test the filters. Bills and debit notes leave them out,
        // while the interest list keeps its own. DN00002 has int=1 and appears in both debit note
        // lists; DN00001 has int=0 and appears in just one.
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
                // The dialog is the context object of this timer, so the call is dropped if the
                // dialog has been destroyed by then.
                ADD_FAILURE() << "the lookup stayed open";
                dialog->reject();
            });
        });
    }

    // Compares the whole text including the mnemonic sign, so Select has to be asked for as
    // "&Select". Gives null when no button matches.
    static QPushButton* button(LookupDialog* dialog, const QString& text) {
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }

    // The codes in the order the grid shows them.
    static std::vector<std::string> keys(const LookupDialog& dialog) {
        // Reading the grid's own model rather than the table makes the current sort order visible;
        // column 0 holds the code.
        const QAbstractItemModel* shown = dialog.grid()->model();
        std::vector<std::string> list;
        for (int r = 0; r < shown->rowCount(); ++r)
            list.push_back(shown->index(r, 0).data().toString().toStdString());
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
    // A requested code wins over the remembered one, which is used only when the request is empty.
    // The match is exact, so "beta" and "BET" miss, and a missed request goes to the first row
    // even when a position is remembered, as with ZULU and GAMMA.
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

TEST_F(LookupDialogTest, CloseChoosesNothingAndRemembersTheRow) {
    // Another list gets a position of its own, to show at the end that moving about in Clients
    // leaves it alone.
    rememberLookupPosition(LookupList::Accounts, QStringLiteral("ALPHA"));
    whenOpen([](LookupDialog* dialog) {
        // Down moves from BETA to GAMMA. Closing then returns no code but still stores GAMMA as
        // the position.
        QTest::keyClick(dialog->grid(), Qt::Key_Down);
        QTest::mouseClick(button(dialog, QStringLiteral("Close")), Qt::LeftButton);
    });
    EXPECT_EQ(chooseFromLookup(context(), LookupList::Clients, QStringLiteral("BETA")),
              std::nullopt);
    EXPECT_EQ(lastClient(), "GAMMA");

    QString openedOn;
    whenOpen([&](LookupDialog* dialog) {
        openedOn = dialog->currentKey();
        QTest::keyClick(dialog->grid(), Qt::Key_Escape);
    });
    // With no code requested, the second lookup opens on the row where the first was closed.
    EXPECT_EQ(chooseFromLookup(context(), LookupList::Clients, {}), std::nullopt);
    EXPECT_EQ(openedOn.toStdString(), "GAMMA");
    EXPECT_EQ(lastLookupPosition(LookupList::Accounts).toStdString(), "ALPHA");
}

// An empty optional means cancelled, even though the lookup stood on a valid row.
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
    // Each way acts on the row that is current when it is called, so the loop below can move the
    // row first and expect the same code from all three.
    const std::pair<const char*, Choose> ways[] = {
        {"Select",
         [](LookupDialog* d) {
             QTest::mouseClick(button(d, QStringLiteral("&Select")), Qt::LeftButton);
         }},
        {"Enter", [](LookupDialog* d) { QTest::keyClick(d->grid(), Qt::Key_Return); }},
        {"double click",
         [](LookupDialog* d) {
             // The cell's rectangle is in viewport coordinates, so the clicks must go to the
             // viewport and not to the grid itself.
             const QRect cell = d->grid()->visualRect(d->grid()->currentIndex());
             // A single click comes before the double click, as it does with a real mouse.
             QTest::mouseClick(d->grid()->viewport(), Qt::LeftButton, {}, cell.center());
             QTest::mouseDClick(d->grid()->viewport(), Qt::LeftButton, {}, cell.center());
         }},
    };
    for (const auto& [name, choose] : ways) {
        SCOPED_TRACE(name);
        // Clearing the position makes each round open on ALPHA, so the answer GAMMA can only come
        // from typing "g" and not from the round before.
        rememberLookupPosition(LookupList::Clients, {});
        whenOpen([&choose](LookupDialog* dialog) {
            // Select is not the default button, so the Enter way has to work without that help.
            EXPECT_FALSE(button(dialog, QStringLiteral("&Select"))->isDefault());
            QTest::keyClicks(dialog->grid(), QStringLiteral("g"));
            choose(dialog);
        });
        EXPECT_EQ(chooseFromLookup(context(), LookupList::Clients, {}),
                  std::optional<QString>(QStringLiteral("GAMMA")));
        EXPECT_EQ(lastClient(), "GAMMA");
    }
}

TEST_F(LookupDialogTest, TypingSearchesTheSortedColumn) {
    LookupDialog dialog(context(), LookupList::Clients);
    QTableView* grid = dialog.grid();
    QTest::keyClicks(grid, QStringLiteral("be"));
    EXPECT_EQ(dialog.currentKey().toStdString(), "BETA");
    // The search text is now "bex", which matches nothing, and the current row stays where it was.
    QTest::keyClicks(grid, QStringLiteral("x"));
    EXPECT_EQ(dialog.currentKey().toStdString(), "BETA");

    grid->sortByColumn(1, Qt::AscendingOrder);
    // Keys typed within the input interval are joined into one search text. Waiting a little
    // longer lets "ze" start afresh instead of extending "bex".
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    // Sorted by name, the search runs over the names: "ze" finds Zenith Holdings, whose code is
    // ALPHA.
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
        const QAbstractItemModel* shown = dialog.grid()->model();
        for (int col = 0; col < shown->columnCount(); ++col)
            headers.push_back(shown->headerData(col, Qt::Horizontal).toString().toStdString());
        EXPECT_EQ(headers, c.headers);
        EXPECT_EQ(keys(dialog), c.keys);
        EXPECT_TRUE(dialog.grid()->alternatingRowColors());
    }
    LookupDialog debtors(context(), LookupList::Debtors);
    const QAbstractItemModel* shown = debtors.grid()->model();
    // The third column shows the name of the debtor's client, not its code.
    EXPECT_EQ(shown->index(0, 2).data().toString().toStdString(), "Zenith Holdings");
    EXPECT_EQ(shown->index(0, 1).data().toString().toStdString(), "Tan Ah Kow");
}

TEST_F(LookupDialogTest, SortingByACaptionKeepsTheCurrentRow) {
    LookupDialog dialog(context(), LookupList::Clients, QStringLiteral("BETA"));
    // Watches the model while it is sorted and aborts the run if the model breaks Qt's rules, so
    // it has to exist before the first sort.
    QAbstractItemModelTester tester(dialog.grid()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    // By name descending the order is Zenith, Gamma, Beta. BETA moves from the second row to the
    // last and stays current, and the current column follows the sorted one.
    dialog.grid()->sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(keys(dialog), (std::vector<std::string>{"ALPHA", "GAMMA", "BETA"}));
    EXPECT_EQ(dialog.currentKey().toStdString(), "BETA");
    EXPECT_EQ(dialog.grid()->currentIndex().column(), 1);
    dialog.grid()->sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(keys(dialog), (std::vector<std::string>{"ALPHA", "BETA", "GAMMA"}));
    EXPECT_EQ(dialog.currentKey().toStdString(), "BETA");
}

// Building the dialog is enough to load a list, so a kind without a proper caption or with fewer
// than two columns is found here even if the list has no rows.
TEST_F(LookupDialogTest, EveryListACodeFieldCanNameOpens) {
    const LookupList lists[] = {
        LookupList::Clients,         LookupList::Accounts,
        LookupList::Debtors,         LookupList::BillItems,
        LookupList::AdjustmentTypes, LookupList::Bills,
        LookupList::Receipts,        LookupList::CreditNotes,
        LookupList::DebitNotes,      LookupList::InterestDebitNotes,
    };
    for (LookupList list : lists) {
        SCOPED_TRACE(lookupNumber(list));
        LookupDialog dialog(context(), list);
        EXPECT_TRUE(dialog.windowTitle().startsWith(QStringLiteral("Selection for ")));
        EXPECT_GE(dialog.grid()->model()->columnCount(), 2);
    }
}

}  // namespace
