/*
 * Names the numeric codes as compile-time constants and gathers the same constants in one array,
 * kAll, in the order they are declared. Codes are grouped by section and mostly five apart, but
 * offsets and ranges have exceptions, so use the names and do not compute one code from another. A
 * new command needs a constant, an entry in kAll and a larger array size. Left out of kAll it
 * still compiles; an entry beyond the size does not, and a size larger than the list leaves a 0 at
 * the end.
 */
#pragma once

#include <QtGlobal>
#include <array>

// Every guarded command of the program by its module code, named after its
// row in the seeded module list (the access levels are kept per code).
namespace module {
// A-CLIENTS
inline constexpr qint64 kManageClients = 1000000;
// A table's commands usually start with Manage on a round number, then Add, Change, Display and
// Delete at +5, +10, +15 and +20, as here from 1000000 to 1000020. Because access levels are kept
// per code, a command given another number would leave its stored level behind under the old one.
inline constexpr qint64 kAddClients = 1000005;
inline constexpr qint64 kChangeClients = 1000010;
inline constexpr qint64 kDisplayClients = 1000015;
inline constexpr qint64 kDeleteClients = 1000020;
// The second table of the section starts a hundred further on with the same offsets: 1000110
// changes a transaction where 1000010 changes a client. Printing its list follows at +25.
inline constexpr qint64 kManageClientTransactions = 1000100;
inline constexpr qint64 kAddClientTransactions = 1000105;
inline constexpr qint64 kChangeClientTransactions = 1000110;
inline constexpr qint64 kDisplayClientTransactions = 1000115;
inline constexpr qint64 kDeleteClientTransactions = 1000120;
inline constexpr qint64 kPrintClientTransactionList = 1000125;
// The reports have no Manage code in front; the first takes the round number itself and the rest
// follow up to 1000220.
inline constexpr qint64 kPrintClientsList = 1000200;
inline constexpr qint64 kPrintClientsLedger = 1000205;
inline constexpr qint64 kPrintOutstandingAccounts = 1000210;
inline constexpr qint64 kPrintClientsStatementOfAccounts = 1000215;
inline constexpr qint64 kPrintIncomeAndExpensesReport = 1000220;
// The numbers from 1000250 to 1000295, between the reports above and this block, belong to the
// property commands below. A further client report has 1000225 to 1000245 before it runs into
// them.
inline constexpr qint64 kManageClientOpeningBalances = 1000300;
inline constexpr qint64 kAddClientOpeningBalances = 1000305;
inline constexpr qint64 kChangeClientOpeningBalances = 1000310;
inline constexpr qint64 kDisplayClientOpeningBalances = 1000315;
inline constexpr qint64 kDeleteClientOpeningBalances = 1000320;
// A-REALEST
inline constexpr qint64 kManageProperties = 1000250;
// These codes lie inside the span of the client commands, so a range test from 1000000 to 1000320
// would catch both sections. They also leave the list unsorted, as 1000250 comes after 1000320
// here and in kAll, which rules out a binary search of the array.
inline constexpr qint64 kAddProperties = 1000255;
inline constexpr qint64 kChangeProperties = 1000260;
inline constexpr qint64 kDisplayProperties = 1000265;
inline constexpr qint64 kDeleteProperties = 1000270;
// The offset +25 is a search here but a list print among the client transactions.
inline constexpr qint64 kSearchProperties = 1000275;
// Property types have no Display code, so Delete sits at +15. Taking the usual +20 from 1000280
// would give 1000300, which is kManageClientOpeningBalances.
inline constexpr qint64 kManagePropertyTypes = 1000280;
inline constexpr qint64 kAddPropertyTypes = 1000285;
inline constexpr qint64 kChangePropertyTypes = 1000290;
inline constexpr qint64 kDeletePropertyTypes = 1000295;
// B-DEBTORS
inline constexpr qint64 kManageDebtors = 2000000;
inline constexpr qint64 kAddDebtors = 2000005;
inline constexpr qint64 kChangeDebtors = 2000010;
inline constexpr qint64 kDisplayDebtors = 2000015;
inline constexpr qint64 kDeleteDebtors = 2000020;
// The items of a debtor's bill continue the debtor block and have no Manage or Display code of
// their own.
inline constexpr qint64 kAddItemsToBill = 2000025;
inline constexpr qint64 kChangeItemsToBill = 2000030;
inline constexpr qint64 kDeleteItemsToBill = 2000035;
// This block starts at +50 instead of on a new hundred, with the usual offsets from there.
inline constexpr qint64 kManageDebtorOpeningBalances = 2000050;
inline constexpr qint64 kAddDebtorOpeningBalances = 2000055;
inline constexpr qint64 kChangeDebtorOpeningBalances = 2000060;
inline constexpr qint64 kDisplayDebtorOpeningBalances = 2000065;
inline constexpr qint64 kDeleteDebtorOpeningBalances = 2000070;
inline constexpr qint64 kManageBills = 2000100;
// Processing takes +5, which moves Add to +10 and the commands after it five further than in the
// client block: 2000120 displays bills, whereas 1000120 deletes client transactions.
inline constexpr qint64 kProcessBills = 2000105;
inline constexpr qint64 kAddBills = 2000110;
inline constexpr qint64 kChangeBills = 2000115;
inline constexpr qint64 kDisplayBills = 2000120;
inline constexpr qint64 kDeleteBills = 2000125;
// Changing a document and changing its details are separate codes, so each can have its own access
// level.
inline constexpr qint64 kAddBillDetails = 2000130;
inline constexpr qint64 kChangeBillDetails = 2000135;
inline constexpr qint64 kDisplayBillDetails = 2000140;
inline constexpr qint64 kDeleteBillDetails = 2000145;
// Deleting a range has its own code beside kDeleteBills, so a level set for one does not cover the
// other.
inline constexpr qint64 kDeleteRangeOfUnassignedBills = 2000150;
inline constexpr qint64 kAssignBillNumbers = 2000155;
inline constexpr qint64 kPrintBillList = 2000160;
inline constexpr qint64 kPrintBills = 2000165;
inline constexpr qint64 kManageDebtorReceipts = 2000200;
inline constexpr qint64 kAddDebtorReceipts = 2000205;
inline constexpr qint64 kChangeDebtorReceipts = 2000210;
inline constexpr qint64 kDisplayDebtorReceipts = 2000215;
inline constexpr qint64 kDeleteDebtorReceipts = 2000220;
// Selecting bills takes +25, so the detail commands of receipts start at +30.
inline constexpr qint64 kSelectBillsForReceipts = 2000225;
inline constexpr qint64 kAddReceiptDetails = 2000230;
inline constexpr qint64 kChangeReceiptDetails = 2000235;
inline constexpr qint64 kDisplayReceiptDetails = 2000240;
inline constexpr qint64 kDeleteReceiptDetails = 2000245;
inline constexpr qint64 kPrintListOfDebtorReceipts = 2000250;
inline constexpr qint64 kPrintDebtorReceipts = 2000255;
// This block repeats the receipt block exactly one hundred higher, from 2000200 and 2000300 up to
// 2000255 and 2000355. A command added to one of them should keep the two in step.
inline constexpr qint64 kManageCreditNotes = 2000300;
inline constexpr qint64 kAddCreditNotes = 2000305;
inline constexpr qint64 kChangeCreditNotes = 2000310;
inline constexpr qint64 kDisplayCreditNotes = 2000315;
inline constexpr qint64 kDeleteCreditNotes = 2000320;
inline constexpr qint64 kSelectBillsForCreditNotes = 2000325;
inline constexpr qint64 kAddCreditNoteDetails = 2000330;
inline constexpr qint64 kChangeCreditNoteDetails = 2000335;
inline constexpr qint64 kDisplayCreditNoteDetails = 2000340;
inline constexpr qint64 kDeleteCreditNoteDetails = 2000345;
inline constexpr qint64 kPrintCreditNoteList = 2000350;
inline constexpr qint64 kPrintCreditNotes = 2000355;
// Stands alone just below the debit notes and belongs to neither neighbouring block.
inline constexpr qint64 kComputeInterest = 2000390;
inline constexpr qint64 kManageDebitNotes = 2000400;
inline constexpr qint64 kAddDebitNotes = 2000405;
inline constexpr qint64 kChangeDebitNotes = 2000410;
inline constexpr qint64 kDisplayDebitNotes = 2000415;
inline constexpr qint64 kDeleteDebitNotes = 2000420;
// Debit notes have no command for selecting bills, so their details start at +25. The parallel
// with credit notes ends here: 2000330 adds a credit note detail, but 2000430 changes a debit note
// detail.
inline constexpr qint64 kAddDebitNoteDetails = 2000425;
inline constexpr qint64 kChangeDebitNoteDetails = 2000430;
inline constexpr qint64 kDisplayDebitNoteDetails = 2000435;
inline constexpr qint64 kDeleteDebitNoteDetails = 2000440;
inline constexpr qint64 kPrintDebitNoteList = 2000445;
inline constexpr qint64 kPrintDebitNotes = 2000450;
// The source data has a block of its own, apart from the debit notes at 2000400, with the usual
// five codes and the list print at +25.
inline constexpr qint64 kManageDebitNoteSourceData = 2000500;
inline constexpr qint64 kAddDebitNoteSourceData = 2000505;
inline constexpr qint64 kChangeDebitNoteSourceData = 2000510;
inline constexpr qint64 kDisplayDebitNoteSourceData = 2000515;
inline constexpr qint64 kDeleteDebitNoteSourceData = 2000520;
inline constexpr qint64 kPrintDebitNoteSourceDataList = 2000525;
inline constexpr qint64 kAddDebitNoteSourceDataReadings = 2000530;
inline constexpr qint64 kConvertDebitNoteSource = 2000535;
// Numbering debit notes is placed with their source data, whereas numbering bills is inside the
// bill block at 2000155.
inline constexpr qint64 kAssignDebitNoteNumbers = 2000540;
// Follows the bill block at a distance of 500, code for code: 2000105 processes bills and 2000605
// interest charges, and 2000165 prints bills where 2000665 prints the debit notes.
inline constexpr qint64 kManageInterestCharges = 2000600;
inline constexpr qint64 kProcessInterestCharges = 2000605;
inline constexpr qint64 kAddInterestCharges = 2000610;
inline constexpr qint64 kChangeInterestCharges = 2000615;
inline constexpr qint64 kDisplayInterestCharges = 2000620;
inline constexpr qint64 kDeleteInterestCharges = 2000625;
inline constexpr qint64 kAddInterestDetails = 2000630;
inline constexpr qint64 kChangeInterestDetails = 2000635;
inline constexpr qint64 kDisplayInterestDetails = 2000640;
inline constexpr qint64 kDeleteInterestDetails = 2000645;
inline constexpr qint64 kDeleteRangeOfInterestCharges = 2000650;
inline constexpr qint64 kAssignDebitNotesToInterestCharges = 2000655;
inline constexpr qint64 kPrintListOfInterestCharges = 2000660;
inline constexpr qint64 kPrintDebitNotesForInterestCharges = 2000665;
// Ten reports run from here to 2000845 in steps of five, again without a Manage code.
inline constexpr qint64 kPrintDebtorsList = 2000800;
inline constexpr qint64 kPrintDebtorsLedger = 2000805;
inline constexpr qint64 kPrintReminderLettersCirculars = 2000810;
inline constexpr qint64 kPrintAgeingAnalysisReport = 2000815;
inline constexpr qint64 kPrintLedgerAnalysis = 2000820;
inline constexpr qint64 kPrintDebtorStatementOfAccounts = 2000825;
inline constexpr qint64 kPrintOutstandingBillsList = 2000830;
inline constexpr qint64 kPrintMonthlyDebitNoteList = 2000835;
inline constexpr qint64 kPrintMonthlyCreditNoteList = 2000840;
inline constexpr qint64 kPrintMonthlyCashCollectionReport = 2000845;
// Belongs to the debtors' section although its number lies far outside the two millions, directly
// after the to-do codes. Finding a section from the first digit of a code would therefore misplace
// it, and a new code in the common section must not reuse 9999945.
inline constexpr qint64 kManageReminderLetterTypesAndCirculars = 9999945;
// C-CONTRACT
inline constexpr qint64 kManageContractors = 3000000;
// Contractors use the same offsets as clients, two million higher.
inline constexpr qint64 kAddContractors = 3000005;
inline constexpr qint64 kChangeContractors = 3000010;
inline constexpr qint64 kDisplayContractors = 3000015;
inline constexpr qint64 kDeleteContractors = 3000020;
// The codes up to +25 match those of client transactions; the payment vouchers at +30 have no
// counterpart there.
inline constexpr qint64 kManageContractorInvoices = 3000100;
inline constexpr qint64 kAddContractorInvoices = 3000105;
inline constexpr qint64 kChangeContractorInvoices = 3000110;
inline constexpr qint64 kDisplayContractorInvoices = 3000115;
inline constexpr qint64 kDeleteContractorInvoices = 3000120;
inline constexpr qint64 kPrintContractorInvoicesList = 3000125;
inline constexpr qint64 kPrintPaymentVouchers = 3000130;
// The contractor reports start on their own hundred, as the client reports do.
inline constexpr qint64 kPrintContractorsList = 3000200;
inline constexpr qint64 kPrintContractorsLedger = 3000205;
inline constexpr qint64 kPrintAgeingReport = 3000210;
inline constexpr qint64 kPrintOutstandingInvoicesList = 3000215;
inline constexpr qint64 kPrintPaidContractorsInvoicesList = 3000220;
// D-ACCOUNTS
inline constexpr qint64 kManageAccounts = 4000000;
inline constexpr qint64 kAddAccounts = 4000005;
inline constexpr qint64 kChangeAccounts = 4000010;
inline constexpr qint64 kDisplayAccounts = 4000015;
inline constexpr qint64 kDeleteAccounts = 4000020;
// Matches the client transactions three million higher, from Manage at +0 to the list print at
// +25.
inline constexpr qint64 kManageAccountTransactions = 4000100;
inline constexpr qint64 kAddAccountTransactions = 4000105;
inline constexpr qint64 kChangeAccountTransactions = 4000110;
inline constexpr qint64 kDisplayAccountTransactions = 4000115;
inline constexpr qint64 kDeleteAccountTransactions = 4000120;
inline constexpr qint64 kPrintAccountTransactionsList = 4000125;
inline constexpr qint64 kPrintAccountsList = 4000200;
inline constexpr qint64 kPrintAccountsLedger = 4000205;
// H-HOUSEKEEP
inline constexpr qint64 kChangePreferences = 8000000;
// Like the property types, adjustment types have no Display code, so Delete is 8000115.
inline constexpr qint64 kManageAdjustmentTypes = 8000100;
inline constexpr qint64 kAddAdjustmentTypes = 8000105;
inline constexpr qint64 kChangeAdjustmentTypes = 8000110;
inline constexpr qint64 kDeleteAdjustmentTypes = 8000115;
// This table does have a Display code, at 8000215, so the offset that deletes an adjustment type
// only displays a computation method.
inline constexpr qint64 kManageInterestComputationMethods = 8000200;
inline constexpr qint64 kAddInterestComputationMethods = 8000205;
inline constexpr qint64 kChangeInterestComputationMethods = 8000210;
inline constexpr qint64 kDisplayInterestComputationMethods = 8000215;
inline constexpr qint64 kDeleteInterestComputationMethods = 8000220;
// Year-end processing and the ledger check below are single commands, each on its own hundred with
// no further codes after it.
inline constexpr qint64 kPerformYearEndProcessing = 8000300;
inline constexpr qint64 kVerifyRebuildLedgers = 8000400;
// Bill items start a full thousand above the section's first code, not on the next free hundred,
// and then keep the usual offsets.
inline constexpr qint64 kManageBillItems = 8001000;
inline constexpr qint64 kAddBillItems = 8001005;
inline constexpr qint64 kChangeBillItems = 8001010;
inline constexpr qint64 kDisplayBillItems = 8001015;
inline constexpr qint64 kDeleteBillItems = 8001020;
// X-SECURITY
inline constexpr qint64 kManageUsersAndPasswords = 9000000;
// By the usual offsets +5 would be an Add code; here it is a second, independent Manage command.
inline constexpr qint64 kManageModuleAccessLevels = 9000005;
// The log has no Add, Change or Display code; printing and clearing follow directly at +5 and +10.
inline constexpr qint64 kManageUserLogs = 9000100;
inline constexpr qint64 kPrintUserLogList = 9000105;
inline constexpr qint64 kClearUserLogs = 9000110;
// Z-COMMON
inline constexpr qint64 kAccessProgram = 9999900;
// Backup and restore are separate codes, so the right to one does not bring the right to the
// other.
inline constexpr qint64 kBackupDataFiles = 9999905;
inline constexpr qint64 kRestoreDataFiles = 9999910;
// From here the steps are uneven: the numbers jump by ten to 9999920 and again to 9999930, then go
// on in fives.
inline constexpr qint64 kToggleToDoDisplay = 9999920;
inline constexpr qint64 kAddToDoItems = 9999930;
inline constexpr qint64 kChangeToDoItems = 9999935;
// The next step of five, 9999945, is already taken by the reminder letter types in the debtors'
// section. The compiler does not report two constants with the same value, and two commands
// sharing one would also share an access level.
inline constexpr qint64 kDeleteToDoItems = 9999940;

// Every code above, so that each can be held against the seeded module list.
inline constexpr std::array<qint64, 187> kAll = {
    kManageClients,
    kAddClients,
    kChangeClients,
    kDisplayClients,
    kDeleteClients,
    kManageClientTransactions,
    kAddClientTransactions,
    kChangeClientTransactions,
    kDisplayClientTransactions,
    kDeleteClientTransactions,
    kPrintClientTransactionList,
    kPrintClientsList,
    kPrintClientsLedger,
    kPrintOutstandingAccounts,
    kPrintClientsStatementOfAccounts,
    kPrintIncomeAndExpensesReport,
    kManageClientOpeningBalances,
    kAddClientOpeningBalances,
    kChangeClientOpeningBalances,
    kDisplayClientOpeningBalances,
    kDeleteClientOpeningBalances,
    kManageProperties,
    kAddProperties,
    kChangeProperties,
    kDisplayProperties,
    kDeleteProperties,
    kSearchProperties,
    kManagePropertyTypes,
    kAddPropertyTypes,
    kChangePropertyTypes,
    kDeletePropertyTypes,
    kManageDebtors,
    kAddDebtors,
    kChangeDebtors,
    kDisplayDebtors,
    kDeleteDebtors,
    kAddItemsToBill,
    kChangeItemsToBill,
    kDeleteItemsToBill,
    kManageDebtorOpeningBalances,
    kAddDebtorOpeningBalances,
    kChangeDebtorOpeningBalances,
    kDisplayDebtorOpeningBalances,
    kDeleteDebtorOpeningBalances,
    kManageBills,
    kProcessBills,
    kAddBills,
    kChangeBills,
    kDisplayBills,
    kDeleteBills,
    kAddBillDetails,
    kChangeBillDetails,
    kDisplayBillDetails,
    kDeleteBillDetails,
    kDeleteRangeOfUnassignedBills,
    kAssignBillNumbers,
    kPrintBillList,
    kPrintBills,
    kManageDebtorReceipts,
    kAddDebtorReceipts,
    kChangeDebtorReceipts,
    kDisplayDebtorReceipts,
    kDeleteDebtorReceipts,
    kSelectBillsForReceipts,
    kAddReceiptDetails,
    kChangeReceiptDetails,
    kDisplayReceiptDetails,
    kDeleteReceiptDetails,
    kPrintListOfDebtorReceipts,
    kPrintDebtorReceipts,
    kManageCreditNotes,
    kAddCreditNotes,
    kChangeCreditNotes,
    kDisplayCreditNotes,
    kDeleteCreditNotes,
    kSelectBillsForCreditNotes,
    kAddCreditNoteDetails,
    kChangeCreditNoteDetails,
    kDisplayCreditNoteDetails,
    kDeleteCreditNoteDetails,
    kPrintCreditNoteList,
    kPrintCreditNotes,
    kComputeInterest,
    kManageDebitNotes,
    kAddDebitNotes,
    kChangeDebitNotes,
    kDisplayDebitNotes,
    kDeleteDebitNotes,
    kAddDebitNoteDetails,
    kChangeDebitNoteDetails,
    kDisplayDebitNoteDetails,
    kDeleteDebitNoteDetails,
    kPrintDebitNoteList,
    kPrintDebitNotes,
    kManageDebitNoteSourceData,
    kAddDebitNoteSourceData,
    kChangeDebitNoteSourceData,
    kDisplayDebitNoteSourceData,
    kDeleteDebitNoteSourceData,
    kPrintDebitNoteSourceDataList,
    kAddDebitNoteSourceDataReadings,
    kConvertDebitNoteSource,
    kAssignDebitNoteNumbers,
    kManageInterestCharges,
    kProcessInterestCharges,
    kAddInterestCharges,
    kChangeInterestCharges,
    kDisplayInterestCharges,
    kDeleteInterestCharges,
    kAddInterestDetails,
    kChangeInterestDetails,
    kDisplayInterestDetails,
    kDeleteInterestDetails,
    kDeleteRangeOfInterestCharges,
    kAssignDebitNotesToInterestCharges,
    kPrintListOfInterestCharges,
    kPrintDebitNotesForInterestCharges,
    kPrintDebtorsList,
    kPrintDebtorsLedger,
    kPrintReminderLettersCirculars,
    kPrintAgeingAnalysisReport,
    kPrintLedgerAnalysis,
    kPrintDebtorStatementOfAccounts,
    kPrintOutstandingBillsList,
    kPrintMonthlyDebitNoteList,
    kPrintMonthlyCreditNoteList,
    kPrintMonthlyCashCollectionReport,
    kManageReminderLetterTypesAndCirculars,
    kManageContractors,
    kAddContractors,
    kChangeContractors,
    kDisplayContractors,
    kDeleteContractors,
    kManageContractorInvoices,
    kAddContractorInvoices,
    kChangeContractorInvoices,
    kDisplayContractorInvoices,
    kDeleteContractorInvoices,
    kPrintContractorInvoicesList,
    kPrintPaymentVouchers,
    kPrintContractorsList,
    kPrintContractorsLedger,
    kPrintAgeingReport,
    kPrintOutstandingInvoicesList,
    kPrintPaidContractorsInvoicesList,
    kManageAccounts,
    kAddAccounts,
    kChangeAccounts,
    kDisplayAccounts,
    kDeleteAccounts,
    kManageAccountTransactions,
    kAddAccountTransactions,
    kChangeAccountTransactions,
    kDisplayAccountTransactions,
    kDeleteAccountTransactions,
    kPrintAccountTransactionsList,
    kPrintAccountsList,
    kPrintAccountsLedger,
    kChangePreferences,
    kManageAdjustmentTypes,
    kAddAdjustmentTypes,
    kChangeAdjustmentTypes,
    kDeleteAdjustmentTypes,
    kManageInterestComputationMethods,
    kAddInterestComputationMethods,
    kChangeInterestComputationMethods,
    kDisplayInterestComputationMethods,
    kDeleteInterestComputationMethods,
    kPerformYearEndProcessing,
    kVerifyRebuildLedgers,
    kManageBillItems,
    kAddBillItems,
    kChangeBillItems,
    kDisplayBillItems,
    kDeleteBillItems,
    kManageUsersAndPasswords,
    kManageModuleAccessLevels,
    kManageUserLogs,
    kPrintUserLogList,
    kClearUserLogs,
    kAccessProgram,
    kBackupDataFiles,
    kRestoreDataFiles,
    kToggleToDoDisplay,
    kAddToDoItems,
    kChangeToDoItems,
    kDeleteToDoItems,
};
}  // namespace module
