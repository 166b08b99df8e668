#pragma once
// Reference data from the company database: document numbers, accounting
// periods and the look-ups every screen calls. Each routine makes one read
// and leaves further columns of the row it found in the result slots
// (xRetStr, xRetInt, ...), which the caller copies right after the call.
#include <QString>

#include <vector>

class TUnitOfWork;

// The next number of the sequence of company, branch, module and
// transaction type into docNo; "0" when no sequence is defined. Raises
// EQorError on invalid arguments and on failure.
void sld_GenerateDocNo(const QString& CO, const QString& BRANCH, const QString& MODCODE, const QString& TXTP,
                       QString& docNo);
// A block of count consecutive numbers of that sequence drawn in one call
// (count from 1): firstNo is the first of them, "0" when no sequence is
// defined. Raises EQorError as sld_GenerateDocNo does, and for a count
// below 1.
void sld_GenerateDocNos(const QString& CO, const QString& BRANCH, const QString& MODCODE, const QString& TXTP,
                        int count, QString& firstNo);

// Accounting periods of the session's company (xCO).
bool sld_ValidAP(const QString& date);
int sld_GetPeriod(const QString& date);
bool sld_GetAP(int AP);
int sld_GetPrevAP(int AP, int steps);

// ---------------------------------------------------------------- combo loaders
//
// A loader fills a drop-down list from the object table of its unit: each
// object name knows its table, columns, filter and order. Items are code +
// " - " + description; a screen takes the code back with sg_TextBefore.

class QComboBox;

// Where a filter value comes from.
enum class TComboSource {
    None,
    Company,         // xLookupCO
    Branch,          // xLookupBranch
    SessionCO,       // xCO
    SessionBranch,   // xBranch
    SHSTK,           // the branch whose stock this branch shares
    Suite,           // xSuite
    Key1,
    Key2,
    Key3,
};

// When a condition on a key is added: always, when the key is not blank
// after trimming, or when the key as passed is not empty.
enum class TComboWhen { Always, Given, NotEmpty };

// A key value and the condition it stands for.
struct TComboChoice {
    const char* key;
    const char* condition;
};

// One condition of an object's WHERE clause: a column compared with a value,
// a fixed condition, or a condition chosen by a key's value.
struct TComboCondition {
    const char* column = nullptr;
    TComboSource source = TComboSource::None;
    TComboWhen when = TComboWhen::Always;
    TComboSource otherwise = TComboSource::None;   // the value when the key is not given
    const char* otherwiseCondition = nullptr;      // or this condition when it is not given
    bool numeric = false;                          // an integer column
    const char* fixed = nullptr;
    std::vector<TComboChoice> choices;             // matched on the key as passed
};

enum class TComboFormat {
    CodeDesc,       // first column - second column
    Tax,            // TaxCode - TaxDesc (TaxRate)
    CashBookTxTp,   // TxTp - Description (DrCr)
    Calendar,       // GLYear as an integer - Period
};

struct TComboKeys {
    QString key1, key2, key3;
};

// One entry of an object table.
struct TComboObject {
    const char* name;
    bool exactCase;                // the name must match letter for letter
    const char* select;            // "SELECT ... FROM ..."
    std::vector<TComboCondition> where;
    const char* orderBy;           // without "ORDER BY"; "" for none
    TComboFormat format = TComboFormat::CodeDesc;
    bool callerOrder = false;      // Key3, when given, is the caller's own ORDER BY clause
    QString (*build)(const TComboKeys&) = nullptr;   // builds the whole statement itself
};

// The object tables of the company and of the common loader.
const std::vector<TComboObject>& sld_ComboObjects();
// The entry of an object name, nullptr when none matches.
const TComboObject* sld_FindComboObject(const std::vector<TComboObject>& table, const QString& name);
// The statement of an entry for the given keys. Raises EQorError when Key3 of
// an entry that takes the caller's order is not a plain ORDER BY list of
// column names.
QString sld_ComboStatement(const TComboObject& entry, const TComboKeys& keys);
// Clears the combo and adds the first item chosen by FirstItem: "N" none,
// "*BLANK*" a blank item, "*NEW*" a blank item and "<Add New>", anything
// else "*ALL* - " + FirstItem.
void sld_AddFirstItem(QComboBox* combo, const QString& firstItem);

// Fills a look-up combo with the rows of an object of the company database.
// An unknown object name leaves the combo untouched. Raises on a failed read.
void sld_LoadCombo(const QString& object, QComboBox* combo, const QString& firstItem, const QString& key1,
                   const QString& key2, const QString& key3);
// Fills a three-column combo (tax code, description, rate) with the VAT
// rates valid on the business date. AddBlank "Y" adds a blank first row;
// Usage "I", "O", "B" or "" chooses the rates.
void sld_LoadVATColCombo(QComboBox* combo, const QString& addBlank, const QString& usage);
// True when the caller's SELECT statement returns a row. Object names the
// table in the error message. Only a single SELECT statement is accepted.
bool sld_CheckDuplicates(const QString& sql, const QString& object);
// The same check inside the unit of work that saves the key: checks of the
// table wait for it until it ends, so two saves of one key cannot both pass.
bool sld_CheckDuplicates(TUnitOfWork& uow, const QString& sql, const QString& object);

// ---------------------------------------------------------------- name look-ups
void sld_GetTxDesc(const QString& txTp, QString& desc);
void sld_GetBranchName(const QString& CO, const QString& branch, QString& name);
void sld_GetSalesRep(const QString& branch, const QString& repCode, QString& name);
void sld_GetSalesrepEmail(const QString& branch, const QString& repCode, QString& eMail);
void sld_GetSalesRepTelephone(const QString& branch, const QString& repCode, QString& telephone);
// The cashier of a till: on a cash-up date other than the business date
// from the till's history, else its current cashier.
void sld_GetCashierName(const QString& branch, const QString& tillNo, const QString& cashupDate, QString& name);
void sld_GetCOFCashierName(const QString& branch, const QString& cofTillNo, QString& name);
// A blank CO means the session's company, a blank branch the branch whose
// stock this branch shares.
void sld_GetWHName(const QString& WH, const QString& branch, const QString& CO, QString& name);
void sld_PrintMessage(const QString& modCode, const QString& msgCode, QString& text);
bool sld_GetBudgetAP(const QString& modCode, const QString& budYear);
void sld_GetTenderDesc(const QString& tenderType, QString& desc);
bool sld_GetCodeMaster(const QString& codeType, const QString& code);

// ---------------------------------------------------------------- pictures, currencies, check digit
// Load a picture into xMemStream; true when it exists and holds data.
bool sld_LoadSmallImage(const QString& imageCode);
bool sld_Load_DOCSignatures(const QString& CO, const QString& branch, const QString& txTp, const QString& docNo);
// The latest rate of a currency, 0 when it has none.
double sld_GetCCYRate(const QString& ccyCode);
void sld_GetCCYName(const QString& ccyCode, QString& name);
// The EAN-13 / GTIN check digit of a digit string (the check digit itself
// not included); 0 for an empty text. Raises EConvertError when the text
// holds anything but the digits 0 to 9.
int sld_GetCheckDigit(const QString& digits);
