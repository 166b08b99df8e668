/*
 * Turns the fields of one document header into an INSERT statement, which is handed back as text
 * and not run here. A caller fills the row after Prepare and calls GenerateSQL, which checks the
 * fields, may look the document up in DOCHeader and only then builds the statement. One column
 * table drives the reset, the amount check and the statement, so the three work from the same
 * list. The outcome is left in zErrorCode and zErrorMessage as well as in the returned text.
 * Fields keep their values between calls, so Prepare belongs before each new row.
 */
#include "vtDocHeader.h"

#include <iterator>

namespace {
// Each entry ties a column name to the member that fills it. A record field without an entry is
// neither reset by ResetFields nor written, so a new field needs a line here as well as in the
// class. Where a number other than 0 follows the member it is the width of the text column, 50 for
// Name. Version and ExportDoc also give a text of their own and pass 0 in the place of the width
// to reach that argument.
const TRecordColumn<TDocHeader> kColumns[] = {
    vt_Col("CO", &TDocHeader::zCO),
    vt_Col("Branch", &TDocHeader::zBranch),
    vt_Col("TxTp", &TDocHeader::zTxTp),
    vt_Col("TillNo", &TDocHeader::zTillNo),
    vt_Col("DocNo", &TDocHeader::zDocNo),
    vt_Col("Account", &TDocHeader::zAccount),
    vt_Col("TranDate", &TDocHeader::zTranDate),
    vt_Col("TranTime", &TDocHeader::zTranTime),
    vt_Col("Name", &TDocHeader::zName, 50),
    vt_Col("Address1", &TDocHeader::zAddress1, 40),
    vt_Col("Address2", &TDocHeader::zAddress2, 40),
    vt_Col("Address3", &TDocHeader::zAddress3, 40),
    vt_Col("Address4", &TDocHeader::zAddress4, 40),
    vt_Col("Contact", &TDocHeader::zContact, 20),
    vt_Col("Telephone", &TDocHeader::zTelephone, 40),
    vt_Col("Fax", &TDocHeader::zFax, 20),
    vt_Col("VATNumber", &TDocHeader::zVATNumber, 20),
    vt_Col("SalesRep", &TDocHeader::zSalesRep, 10),
    vt_Col("Reference", &TDocHeader::zReference, 20),
    vt_Col("BaseType", &TDocHeader::zBaseType, 6),
    vt_Col("BaseRef", &TDocHeader::zBaseRef, 20),
    vt_Col("VATIndicator", &TDocHeader::zVATIndicator),
    vt_Col("DocDiscount", &TDocHeader::zDocDiscount),
    vt_Col("TotalVAT", &TDocHeader::zTotalVAT),
    vt_Col("TotalExcl", &TDocHeader::zTotalExcl),
    vt_Col("TotalIncl", &TDocHeader::zTotalIncl),
    vt_Col("TotalTaxable", &TDocHeader::zTotalTaxable),
    vt_Col("TotalExempt", &TDocHeader::zTotalExempt),
    vt_Col("TotalCostExcl", &TDocHeader::zTotalCostExcl),
    vt_Col("TotalCostIncl", &TDocHeader::zTotalCostIncl),
    vt_Col("Profit", &TDocHeader::zProfit),
    vt_Col("AP", &TDocHeader::zAP),
    vt_Col("WH", &TDocHeader::zWH, 5),
    vt_Col("PaymentDate", &TDocHeader::zPaymentDate),
    vt_Col("Details", &TDocHeader::zDetails, 250),
    vt_Col("Notes", &TDocHeader::zNotes, 250),
    vt_Col("DeliveryMethod", &TDocHeader::zDeliveryMethod, 10),
    vt_Col("DeliveryDate", &TDocHeader::zDeliveryDate),
    vt_Col("Dispatch", &TDocHeader::zDispatch),
    vt_Col("Cash", &TDocHeader::zCash),
    vt_Col("Cheques", &TDocHeader::zCheques),
    vt_Col("CreditCards", &TDocHeader::zCreditCards),
    vt_Col("Vouchers", &TDocHeader::zVouchers),
    vt_Col("Transfers", &TDocHeader::zTransfers),
    vt_Col("TenderAmount1", &TDocHeader::zTenderAmount1),
    vt_Col("TenderAmount2", &TDocHeader::zTenderAmount2),
    vt_Col("TenderAmount3", &TDocHeader::zTenderAmount3),
    vt_Col("TenderAmount4", &TDocHeader::zTenderAmount4),
    vt_Col("Tendered", &TDocHeader::zTendered),
    vt_Col("TenderChange", &TDocHeader::zTenderChange),
    vt_Col("RoundingDown", &TDocHeader::zRoundingDown),
    vt_Col("RoundingUp", &TDocHeader::zRoundingUp),
    vt_Col("DTODate", &TDocHeader::zDTODate),
    vt_Col("DTOTime", &TDocHeader::zDTOTime),
    vt_Col("DTOUser", &TDocHeader::zDTOUser),
    vt_Col("DTOMacID", &TDocHeader::zDTOMacID),
    vt_Col("CashUpnumber", &TDocHeader::zCashUpnumber),
    vt_Col("CashUpdate", &TDocHeader::zCashUpdate),
    vt_Col("CashUptime", &TDocHeader::zCashUptime),
    vt_Col("UField1", &TDocHeader::zUField1, 250),
    vt_Col("UField2", &TDocHeader::zUField2, 250),
    vt_Col("UField3", &TDocHeader::zUField3, 250),
    vt_Col("UField4", &TDocHeader::zUField4, 250),
    vt_Col("UnAllocated", &TDocHeader::zUnAllocated),
    vt_Col("ReturnInvoice", &TDocHeader::zReturnInvoice),
    vt_Col("Deposit", &TDocHeader::zDeposit),
    vt_Col("Paid", &TDocHeader::zPaid),
    vt_Col("Balance", &TDocHeader::zBalance),
    vt_Col("RefInv", &TDocHeader::zRefInv),
    vt_Col("OrderBy", &TDocHeader::zOrderBy),
    vt_Col("PurchaseOrder", &TDocHeader::zPurchaseOrder),
    vt_Col("TermDays", &TDocHeader::zTermDays),
    vt_Col("Status", &TDocHeader::zStatus),
    vt_Col("PrintCount", &TDocHeader::zPrintCount),
    vt_Col("SBO_TimeStamp", &TDocHeader::zSBO_TimeStamp, 30),
    vt_Col("DeliveryAddress1", &TDocHeader::zDeliveryAddress1, 40),
    vt_Col("DeliveryAddress2", &TDocHeader::zDeliveryAddress2, 40),
    vt_Col("DeliveryAddress3", &TDocHeader::zDeliveryAddress3, 40),
    vt_Col("DeliveryAddress4", &TDocHeader::zDeliveryAddress4, 40),
    vt_Col("EODDate", &TDocHeader::zEODDate),
    vt_Col("Supervisor", &TDocHeader::zSupervisor),
    vt_Col("SAPDocNo", &TDocHeader::zSAPDocNo, 20),
    vt_Col("ServerStatus", &TDocHeader::zServerStatus),
    vt_Col("ServerDate", &TDocHeader::zServerDate),
    vt_Col("ServerTime", &TDocHeader::zServerTime),
    vt_Col("DCurr", &TDocHeader::zDCurr),
    vt_Col("D030", &TDocHeader::zD030),
    vt_Col("D060", &TDocHeader::zD060),
    vt_Col("D090", &TDocHeader::zD090),
    vt_Col("D120", &TDocHeader::zD120),
    vt_Col("D150", &TDocHeader::zD150),
    vt_Col("D180", &TDocHeader::zD180),
    vt_Col("DOver", &TDocHeader::zDOver),
    vt_Col("TotalLineDisc", &TDocHeader::zTotalLineDisc),
    vt_Col("TotalRebAmnt", &TDocHeader::zTotalRebAmnt),
    vt_Col("Weight", &TDocHeader::zWeight),
    vt_Col("Cases", &TDocHeader::zCases),
    vt_Col("Pallets", &TDocHeader::zPallets),
    vt_Col("Dimensions", &TDocHeader::zDimensions),
    vt_Col("DrCr", &TDocHeader::zDrCr),
    vt_Col("DetailLines", &TDocHeader::zDetailLines),
    vt_Col("TotalDiscount", &TDocHeader::zTotalDiscount),
    vt_Col("FinalTotal", &TDocHeader::zFinalTotal),
    vt_Col("ManProfit", &TDocHeader::zManProfit),
    vt_Col("ManDiscount", &TDocHeader::zManDiscount),
    vt_Col("ManVAT", &TDocHeader::zManVAT),
    vt_Col("ManTotal", &TDocHeader::zManTotal),
    vt_Col("Version", &TDocHeader::zVersion, 0, "0.0.0.0"),
    vt_Col("ScanUser", &TDocHeader::zScanUser),
    vt_Col("ScanDate", &TDocHeader::zScanDate),
    vt_Col("ScanTime", &TDocHeader::zScanTime),
    vt_Col("SourceBranch", &TDocHeader::zSourceBranch),
    vt_Col("InUse", &TDocHeader::zInUse),
    vt_Col("CellPhone", &TDocHeader::zCellPhone),
    vt_Col("DocDiscVAT", &TDocHeader::zDocDiscVAT),
    vt_Col("DropSafe", &TDocHeader::zDropSafe),
    vt_Col("DispatchBranch", &TDocHeader::zDispatchBranch),
    vt_Col("OnlineAccount", &TDocHeader::zOnlineAccount),
    vt_Col("Wallets", &TDocHeader::zWallets),
    vt_Col("LoyaltyPnts", &TDocHeader::zLoyaltyPnts),
    vt_Col("LicenseNo", &TDocHeader::zLicenseNo),
    vt_Col("LicenseExpDate", &TDocHeader::zLicenseExpDate),
    vt_Col("CashierID", &TDocHeader::zCashierID),
    vt_Col("CCYSale", &TDocHeader::zCCYSale, 1),
    vt_Col("ExportDoc", &TDocHeader::zExportDoc, 0, "N"),
    vt_Col("Transport", &TDocHeader::zTransport),
    vt_Col("RegNo", &TDocHeader::zRegNo, 20),
    vt_Col("PembaDiscExcl", &TDocHeader::zPembaDiscExcl),
    vt_Col("PembaDiscIncl", &TDocHeader::zPembaDiscIncl),
    vt_Col("PembaDiscVAT", &TDocHeader::zPembaDiscVAT),
    vt_Col("InUsePick", &TDocHeader::zInUsePick, 25),
    vt_Col("DocOrigin", &TDocHeader::zDocOrigin, 10),
    vt_Col("DocOriginRef", &TDocHeader::zDocOriginRef, 255),
    vt_Col("EMail", &TDocHeader::zEMail, 100),
};
} // namespace

// The span is a view on the static array above: nothing is copied, and it stays valid for as long
// as the program runs.
std::span<const TRecordColumn<TDocHeader>> TDocHeader::Columns() { return kColumns; }

// The whole code is compared, with case: "ORD" gives ORDHeader, while "ord" gives a blank name.
// ValidateFields turns that blank into a refusal, so a new table code needs only a branch here to
// be accepted.
QString TDocHeader::TableName(const QString& docTable)
{
    if (docTable == QLatin1String("DOC"))
        return QStringLiteral("DOCHeader");
    if (docTable == QLatin1String("ORD"))
        return QStringLiteral("ORDHeader");
    if (docTable == QLatin1String("TMP"))
        return QStringLiteral("TempHeader");
    if (docTable == QLatin1String("PRK"))
        return QStringLiteral("POSParkHeader");
    return QString();
}

// The pointer is kept and also given to the look-up query, so the connection must still exist when
// GenerateSQL checks for duplicates. The reset lets a new object be filled without a call to
// Prepare first.
TDocHeader::TDocHeader(TDBConnection* xDatabase)
    : zDatabase(xDatabase), zQuery(QStringLiteral("qryDocHeaderDups"), xDatabase)
{
    ResetFields();
}

void TDocHeader::Prepare() { ResetFields(); }

// The steering fields go back to their defaults too, so a caller that wants ORDHeader, or no
// look-up, must set zDocTable and zCheckDups after each Prepare and not before it. The error
// fields are left alone; GenerateSQL sets them on entry.
void TDocHeader::ResetFields()
{
    zReturnSQL.clear();
    zCheckDups = QStringLiteral("Y");
    zDocTable = QStringLiteral("DOC");
    vt_ResetColumns(Columns(), *this);
}

// A refusal reads like "1 - Company Code is Blank" and leaves zReturnSQL as it was, which may be
// the statement of an earlier call. Use zReturnSQL only when the result is "0".
QString TDocHeader::GenerateSQL()
{
    zErrorCode = QStringLiteral("0");
    zErrorMessage.clear();
    if (!ValidateFields())
        return vt_Refusal(zErrorCode, zErrorMessage);
    // The look-up comes after the field checks, so a row refused by them costs no database read.
    // Only an exact "Y" asks for it.
    if (zCheckDups == QLatin1String("Y") && !CheckDuplicate())
        return vt_Refusal(zErrorCode, zErrorMessage);
    zReturnSQL = BuildInsertSQL();
    return QStringLiteral("0");
}

// The first failure is the one kept, so the order of the lines is the order of importance. An
// empty zDocTable is both blank and unknown, yet gives code 3 and not 4.
bool TDocHeader::ValidateFields()
{
    TRecordChecks c(zErrorCode, zErrorMessage, TRecordChecks::StopAtFirst);
    c.Blank(zCO, "1", "Company Code is Blank");
    c.Blank(zBranch, "2", "Branch Code is Blank");
    c.Blank(zDocTable, "3", "Document Table Code is Blank");
    c.Check(TableName(zDocTable).isEmpty(), "4", "Document Table Code is Invalid");
    // Amounts come last: a failure here is reported only when company, branch and table code have
    // passed.
    vt_CheckAmounts(Columns(), *this, c);
    return c.Passed();
}

// False means refuse, with the error fields already set: 98 for a row found, 99 for a failed read.
// A failed read stops the document too, since it cannot show that the number is free.
bool TDocHeader::CheckDuplicate()
{
    // The query reads DOCHeader alone, so a row for another table passes without a read even when
    // zCheckDups is "Y".
    if (zDocTable != QLatin1String("DOC"))
        return true;
    // The same query object serves each look-up and is left open after a successful one, so it is
    // closed before its text and parameters change.
    zQuery.Close();
    // Company, branch, type and number together identify a document: number 1001 under two types
    // is no duplicate. The till number plays no part.
    zQuery.SQL = QStringList{QStringLiteral("SELECT RecID FROM DOCHeader"), QStringLiteral(" WHERE CO = $1"),
                             QStringLiteral("   AND Branch = $2"), QStringLiteral("   AND TxTp = $3"),
                             QStringLiteral("   AND DocNo = $4")};
    // The list is matched by position, zCO to $1 through zDocNo to $4, so its order must follow
    // the conditions above.
    zQuery.Params = QStringList{zCO, zBranch, zTxTp, zDocNo};
    try {
        zQuery.Open();
    } catch (const std::exception& e) {
        // The pointer form of the cast gives null for another exception type instead of throwing;
        // the message then falls back on what(), read in the local 8-bit encoding.
        const auto* qe = dynamic_cast<const EQorError*>(&e);
        zErrorCode = QStringLiteral("99");
        zErrorMessage = "SQL Error Reading DOCHEADER. - " + (qe ? qe->Message : QString::fromLocal8Bit(e.what()));
        return false;
    }
    // Finding one row is enough to refuse, so RecID itself is not read.
    if (!zQuery.Eof()) {
        zErrorCode = QStringLiteral("98");
        zErrorMessage = "Duplicate Document Found. Doc.No : " + zDocNo + "  [" + zTxTp + "]";
        return false;
    }
    return true;
}

QString TDocHeader::BuildInsertSQL() const { return vt_InsertSQL(TableName(zDocTable), Columns(), *this); }
