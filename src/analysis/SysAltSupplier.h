#pragma once
// Alternate suppliers of a stock item (no widgets): one STKAltSuppliers row
// read, the last goods received from a supplier, the checks before a save,
// and the save: the row's statement, its audit row and, where the branch
// runs offline tills (branch parameter 134 "Y"), one trigger per offline
// till of the stock branch, all in one batch. Rows are kept under the stock
// branch (xSHSTK) and the item's link code, where the enquiry and the item
// find read them.
#include <QString>

struct TAltSupplierData {
    QString Account, Name, SuppCode;
    double Units = 0;
    QString PackSize;
    double PackCase = 0, CasePall = 0;
    QString ReOrderType, PinRuleCode, SupplierStatus, StatusReason;
    double BuyCostExcl = 0, BuyCostIncl = 0;
    QString CCYCode;
    double CCYBuyCost = 0;
    // the last goods received from the supplier
    QString GRVDate;
    int GRVNo = 0;
    double GRVCostExcl = 0, GRVCostIncl = 0;
    QString GRVCCYCode;
    double GRVCCYCost = 0;
};

// What the caller hands over: the mode (1 add, 2 update, 3 delete), the
// row, and the item with its main supplier.
struct TAltSupplierCall {
    int Function = 2;
    int RecID = 0;
    QString StockCode, LinkCode, Description1, MstAccount, MstSuppCode;
};

// The row by RecID; false when there is none. Raises EQorError on a failed read.
bool asp_ReadRow(int recId, TAltSupplierData& out);

// The newest goods-received or returned line of the item from the supplier
// in the stock branch. Raises EQorError on a failed read.
struct TAltLastGRV {
    bool Found = false;
    QString Date;
    int GRVNo = 0;
    double CostIncl = 0;   // line total incl. over the quantity received; 0 when none was received
    double CostExcl = 0;
};
TAltLastGRV asp_LastGRV(const QString& stockCode, const QString& account);

// A refused save: the text, where it shows (the status bar, or the error
// screen with its number) and the field to focus.
struct TAltSupplierCheck {
    QString Refusal;
    QString Focus;          // "edSuppCode" or "edAccount"
    QString ErrorNo;        // set when the refusal goes to the error screen
    bool Ok() const { return Refusal.isEmpty(); }
};
// The checks of an add or update, in order; the first failing one answers.
// A failed read answers its error number and text.
TAltSupplierCheck asp_Validate(const TAltSupplierCall& call, const TAltSupplierData& data);

// The statement of the mode.
QString asp_Statement(const TAltSupplierCall& call, const TAltSupplierData& data);

// Runs the mode's statement, its audit row and (parameter 134 "Y") the
// offline-till triggers in one batch. False when the audit or trigger rows
// cannot be built (the reason in Error) or the batch fails (reported by the
// data module); nothing is then written.
bool asp_Save(const TAltSupplierCall& call, const TAltSupplierData& data, QString* error);

// The delete question.
QString asp_DeleteQuestion(const QString& account);
