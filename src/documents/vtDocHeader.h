#pragma once
// TDocHeader: the record class of one document header row, written to
// DOCHeader or to one of the three tables of the same layout (ORDHeader,
// TempHeader, POSParkHeader) as zDocTable says. It follows the contract of
// vtRecord.h; the checks stop at the first failure, and with zCheckDups "Y"
// a DOCHeader row is first looked up on the company connection so that a
// document number already stored is refused (code 98) before the batch
// runs. The table's unique key refuses the same document should two
// workstations pass that look-up at once: the later batch then fails whole.
#include "DataQuery.h"
#include "vtColumns.h"

class TDocHeader {
public:
    // The connection is the company database's and is not owned.
    explicit TDocHeader(TDBConnection* xDatabase);

    TDBConnection* zDatabase;
    TQuery zQuery;   // the duplicate look-up

    // ---- result fields
    QString zErrorCode;
    QString zErrorMessage;
    QString zReturnSQL;

    // ---- steering fields
    QString zCheckDups;   // "Y": refuse a number already in DOCHeader
    QString zDocTable;    // "DOC", "ORD", "TMP" or "PRK"

    // ---- record fields
    QString zCO, zBranch, zTxTp, zTillNo, zDocNo, zAccount, zTranDate, zTranTime, zName, zAddress1, zAddress2,
        zAddress3, zAddress4, zContact, zTelephone, zFax, zVATNumber, zSalesRep, zReference, zBaseType, zBaseRef,
        zVATIndicator, zWH, zPaymentDate, zDetails, zNotes, zDeliveryMethod, zDeliveryDate, zDispatch, zDTODate,
        zDTOTime, zDTOUser, zDTOMacID, zCashUpdate, zCashUptime, zUField1, zUField2, zUField3, zUField4,
        zUnAllocated, zReturnInvoice, zRefInv, zOrderBy, zPurchaseOrder, zStatus, zSBO_TimeStamp,
        zDeliveryAddress1, zDeliveryAddress2, zDeliveryAddress3, zDeliveryAddress4, zEODDate, zSupervisor,
        zSAPDocNo, zServerStatus, zServerDate, zServerTime, zDrCr, zVersion, zScanUser, zScanDate, zScanTime,
        zSourceBranch, zInUse, zCellPhone, zCCYSale, zDispatchBranch, zOnlineAccount, zLicenseNo, zLicenseExpDate,
        zCashierID, zExportDoc, zRegNo, zInUsePick, zDocOrigin, zDocOriginRef, zEMail;
    // amounts and quantities
    double zDocDiscount = 0, zTotalVAT = 0, zTotalExcl = 0, zTotalIncl = 0, zTotalTaxable = 0, zTotalExempt = 0,
        zTotalCostExcl = 0, zTotalCostIncl = 0, zProfit = 0, zCash = 0, zCheques = 0, zCreditCards = 0,
        zVouchers = 0, zTransfers = 0, zTenderAmount1 = 0, zTenderAmount2 = 0, zTenderAmount3 = 0,
        zTenderAmount4 = 0, zTendered = 0, zTenderChange = 0, zRoundingDown = 0, zRoundingUp = 0, zDeposit = 0,
        zPaid = 0, zBalance = 0, zDCurr = 0, zD030 = 0, zD060 = 0, zD090 = 0, zD120 = 0, zD150 = 0, zD180 = 0,
        zDOver = 0, zTotalLineDisc = 0, zTotalRebAmnt = 0, zWeight = 0, zCases = 0, zPallets = 0, zDimensions = 0,
        zTotalDiscount = 0, zFinalTotal = 0, zManProfit = 0, zManDiscount = 0, zManVAT = 0, zManTotal = 0,
        zDocDiscVAT = 0, zDropSafe = 0, zWallets = 0, zTransport = 0, zPembaDiscExcl = 0, zPembaDiscIncl = 0,
        zPembaDiscVAT = 0;
    // integers
    int zAP = 0, zCashUpnumber = 0, zTermDays = 0, zPrintCount = 0, zDetailLines = 0, zLoyaltyPnts = 0;

    // Starts a new row: every field to its default, zReturnSQL cleared.
    void Prepare();
    // "0" with the INSERT in zReturnSQL, or code " - " message.
    QString GenerateSQL();

    // The columns in statement order.
    static std::span<const TRecordColumn<TDocHeader>> Columns();
    // The table a table code writes, blank for a code it does not know.
    static QString TableName(const QString& docTable);

private:
    void ResetFields();
    bool ValidateFields();
    bool CheckDuplicate();
    QString BuildInsertSQL() const;
};
