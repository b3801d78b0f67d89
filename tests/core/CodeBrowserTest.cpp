/*
 * Checks the rules behind the browsers for master codes: their columns and buttons, which actions
 * may go ahead, how rows are ordered and found, and what is brought up to date in the property
 * data. The cases call free functions that take a MasterTable mode, most of them on a seeded data
 * directory. A check answers with a proceed flag and a warning, and the warning may be empty even
 * when the action is refused.
 */
#include "DataDirFixture.h"

#include "data/ModuleCodes.h"
#include "masters/CodeBrowser.h"
#include "masters/MasterMessages.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using namespace master_msg;

class CodeBrowserTest : public DataDirFixture {};

// Each case starts from the module number that opens a browser and follows it to the mode, its
// captions and its buttons. The numbers of the actions are tied to that one: Add is 5 above it,
// and 10 above it means Change. Renumbering a module therefore has to keep these distances.
TEST_F(CodeBrowserTest, ModesHaveTheirCaptionsColumnsAndButtons) {
    struct Case {
        qint64 manage;
        QString caption;
        QStringList columns;
        bool display;
        bool search;
    };
    const std::vector<Case> cases = {
        {module::kManageClients,
         QStringLiteral("Manage Client Codes"),
         {"Code", "Name"},
         true,
         false},
        {module::kManageDebtors,
         QStringLiteral("Manage Debtor Codes"),
         {"Code", "Name", "Client Name"},
         true,
         false},
        {module::kManageAccounts,
         QStringLiteral("Manage Account Codes"),
         {"Code", "Name"},
         true,
         false},
        {module::kManageBillItems,
         QStringLiteral("Manage Bill Items"),
         {"Code", "Name"},
         true,
         false},
        {module::kManageAdjustmentTypes,
         QStringLiteral("Manage Adjustment Types"),
         {"Code", "Name"},
         false,
         false},
        {module::kManageProperties,
         QStringLiteral("Manage Properties"),
         {"Code", "Name", "Found"},
         true,
         true},
        {module::kManagePropertyTypes,
         QStringLiteral("Manage Property Types"),
         {"Name"},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        const std::optional<MasterTable> mode = browserModeOf(c.manage);
        // The mode is dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(mode.has_value());
        const BrowserModeInfo& info = browserModeInfo(*mode);
        EXPECT_EQ(info.caption, c.caption);
        QStringList captions;
        for (const BrowserColumnInfo& column : info.columns)
            captions << column.caption;
        EXPECT_EQ(captions, c.columns);
        EXPECT_EQ(browserHasButton(*mode, BrowserAction::Display), c.display);
        EXPECT_EQ(browserHasButton(*mode, BrowserAction::Search), c.search);
        EXPECT_EQ(browserActionModule(*mode, BrowserAction::Add), c.manage + 5);
        EXPECT_EQ(browserEditMode(*mode, c.manage + 10), EditMode::Change);
    }
    EXPECT_EQ(browserActionModule(MasterTable::AdjustmentTypes, BrowserAction::Delete), 8000115);
    // The number for adding clients is not one that opens a browser, so it yields no mode.
    EXPECT_FALSE(browserModeOf(module::kAddClients).has_value());
}

TEST_F(CodeBrowserTest, DebtorsNeedAClientAndListWithTheirClientsNames) {
    // No client has been added yet, so a debtor would have nobody to belong to. Adding a client
    // has no such condition, and record 0 does not stop it.
    EXPECT_EQ(checkBrowserAction(db(), MasterTable::Debtors, BrowserAction::Add, 0).warning,
              kClientsFirst);
    EXPECT_TRUE(checkBrowserAction(db(), MasterTable::Clients, BrowserAction::Add, 0).proceed);
    // Change needs a row to work on. With record 0 it is refused without any warning text, so a
    // caller must look at proceed and not at the warning.
    const BrowserCheck emptyChange =
        checkBrowserAction(db(), MasterTable::Clients, BrowserAction::Change, 0);
    EXPECT_FALSE(emptyChange.proceed);
    EXPECT_EQ(emptyChange.warning, QString());

    const qint64 client = addClient(QStringLiteral("OWN"));
    const qint64 zed = addDebtor(client, QStringLiteral("ZED"), QStringLiteral("Zed"));
    addDebtor(client, QStringLiteral("ABE"), QStringLiteral("Abe"));
    // No client has record 999. The debtor must still be listed, with an empty client name, so the
    // listing may not drop rows whose client is not found.
    addDebtor(999, QStringLiteral("MID"), QStringLiteral("Orphan"));
    EXPECT_TRUE(
        checkBrowserAction(db(), MasterTable::Debtors, BrowserAction::Display, zed).proceed);

    const std::vector<BrowserRow> rows = browserRows(db(), MasterTable::Debtors);
    ASSERT_EQ(rows.size(), 3u);
    // Rows come back in code order, ABE, MID, ZED, although ZED was stored first. Joining code and
    // client name checks both at once.
    EXPECT_EQ(rows[0].code + rows[0].clientName, QStringLiteral("ABEOWN Estates"));
    EXPECT_EQ(rows[1].code + rows[1].clientName, QStringLiteral("MID"));
    EXPECT_EQ(browserRowOfRecord(rows, zed), 2);
    // Part of a code in lower case is enough: "mi" finds MID at index 1. "Q" would sort between
    // MID and ZED but gives -1, so the search does not settle for the nearest row.
    EXPECT_EQ(browserRowForSearch(rows, MasterTable::Debtors, QStringLiteral("mi")), 1);
    EXPECT_EQ(browserRowForSearch(rows, MasterTable::Debtors, QStringLiteral("Q")), -1);
}

TEST_F(CodeBrowserTest, DeletingARecordInUseIsRefused) {
    const qint64 rent = account(QStringLiteral("RENT"));  // a seeded bill item posts to it
    const BrowserCheck used = checkBrowserDelete(db(), MasterTable::Accounts, rent);
    EXPECT_FALSE(used.proceed);
    EXPECT_EQ(used.warning, kInUse);
    // Deleting refuses a record in use by itself, even if the caller ignores the check before it.
    // The count then shows that the row is still there.
    EXPECT_FALSE(deleteBrowserRecord(db(), MasterTable::Accounts, rent));
    EXPECT_EQ(
        integer(QStringLiteral("SELECT count(*) FROM account WHERE record=:r"), {{":r", rent}}), 1);

    // Nothing in the seeded data uses this account, so the same two calls now succeed and the row
    // is gone.
    const qint64 free = account(QStringLiteral("INTE"));
    EXPECT_TRUE(checkBrowserDelete(db(), MasterTable::Accounts, free).proceed);
    EXPECT_TRUE(deleteBrowserRecord(db(), MasterTable::Accounts, free));
    EXPECT_EQ(
        integer(QStringLiteral("SELECT count(*) FROM account WHERE record=:r"), {{":r", free}}), 0);

    const qint64 adjustment =
        insert(QStringLiteral("INSERT INTO adjtype (code, name) VALUES ('W', 'Waiver')"), {});
    EXPECT_TRUE(checkBrowserDelete(db(), MasterTable::AdjustmentTypes, adjustment).proceed);
    // Record 0 stands for no selection here, so there is nothing to delete.
    EXPECT_FALSE(checkBrowserDelete(db(), MasterTable::AdjustmentTypes, 0).proceed);
    EXPECT_EQ(kDeleteQuestion, QStringLiteral("Are you sure you want to DELETE this record?"));
}

TEST_F(CodeBrowserTest, ClosingThePropertyTypeBrowserRenamesTheirProperties) {
    // A property keeps a copy of its type's name in proptype next to the link in typerecno. The
    // type is stored with changed set and a name that differs from the copy, as after a rename.
    // Applying the renames follows typerecno to turn SHOP into SHOPHOUSE and then clears the flag,
    // so the same rename is not pending again.
    const qint64 type =
        insert(QStringLiteral("INSERT INTO proptype (name, changed) VALUES ('SHOPHOUSE', 1)"), {});
    insert(QStringLiteral(
               "INSERT INTO property (code, typerecno, proptype) VALUES ('P1', :t, 'SHOP')"),
           {{":t", type}});
    applyPropertyTypeRenames(db());
    EXPECT_EQ(text(QStringLiteral("SELECT proptype FROM property WHERE code='P1'")), "SHOPHOUSE");
    EXPECT_EQ(integer(QStringLiteral("SELECT count(*) FROM proptype WHERE changed<>0")), 0);
}

TEST_F(CodeBrowserTest, ThePropertyBrowserMakesItsPictureFolderOrSaysItCannot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An empty result means the folder is ready. The second call finds propimg already there and
    // must succeed as well.
    EXPECT_EQ(preparePropertyImageFolder(dir.path()), QString());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("propimg"))).isDir());
    EXPECT_EQ(preparePropertyImageFolder(dir.path()), QString());

    // A file of that name stands where the folder should be.
    QTemporaryDir blocked;
    QFile file(blocked.filePath(QStringLiteral("propimg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(preparePropertyImageFolder(blocked.path()), kNoImageFolder);
}

}  // namespace
