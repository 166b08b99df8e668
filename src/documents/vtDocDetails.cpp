/*
 * Builds the INSERT for one document line, aimed at one of five detail tables that share a single
 * column list. zDocTable holds a short code; TableName turns it into the table, both when
 * ValidateFields checks the code and when BuildInsertSQL renders the statement. GenerateSQL runs
 * those two in that order and returns "0" or a refusal. The caller fills the fields after Prepare,
 * reads zReturnSQL and runs it, since nothing here touches the database.
 */
#include "vtDocDetails.h"

namespace {
// The number after a text field is its cut, applied when the literal is rendered: a zTxTp of
// "ABCDEFG" is written as "ABCDEF", while the field itself keeps all seven characters. No check
// refuses a text for being too long. Texts without a number, or with 0, are written whole. The
// same list serves each table TableName can return, so a column added or renamed here must exist
// in all five of them.
const TRecordColumn<TDocDetails> kColumns[] = {
    vt_Col("CO", &TDocDetails::zCO, 10),
    vt_Col("Branch", &TDocDetails::zBranch, 10),
    vt_Col("TxTp", &TDocDetails::zTxTp, 6),
    vt_Col("TillNo", &TDocDetails::zTillNo, 5),
    vt_Col("DocNo", &TDocDetails::zDocNo, 15),
    vt_Col("Account", &TDocDetails::zAccount, 20),
    vt_Col("TranDate", &TDocDetails::zTranDate, 10),
    vt_Col("LineNo", &TDocDetails::zLineNo),
    vt_Col("StockCode", &TDocDetails::zStockCode, 25),
    vt_Col("LinkCode", &TDocDetails::zLinkCode, 25),
    vt_Col("Description1", &TDocDetails::zDescription1, 50),
    vt_Col("Description2", &TDocDetails::zDescription2, 50),
    vt_Col("Quantity", &TDocDetails::zQuantity),
    vt_Col("Price", &TDocDetails::zPrice),
    vt_Col("PriceExcl", &TDocDetails::zPriceExcl),
    vt_Col("PriceIncl", &TDocDetails::zPriceIncl),
    vt_Col("DiscountType", &TDocDetails::zDiscountType, 1),
    vt_Col("DiscountValue", &TDocDetails::zDiscountValue),
    vt_Col("LineDiscount", &TDocDetails::zLineDiscount),
    vt_Col("LineVAT", &TDocDetails::zLineVAT),
    vt_Col("LineTotal", &TDocDetails::zLineTotal),
    vt_Col("LineTotalExcl", &TDocDetails::zLineTotalExcl),
    vt_Col("LineTotalIncl", &TDocDetails::zLineTotalIncl),
    vt_Col("LinkQty", &TDocDetails::zLinkQty),
    vt_Col("VATCode", &TDocDetails::zVATCode, 2),
    vt_Col("VATRate", &TDocDetails::zVATRate),
    vt_Col("VATIndicator", &TDocDetails::zVATIndicator, 1),
    vt_Col("CostExcl", &TDocDetails::zCostExcl),
    vt_Col("CostIncl", &TDocDetails::zCostIncl),
    vt_Col("TotalCostExcl", &TDocDetails::zTotalCostExcl),
    vt_Col("TotalCostIncl", &TDocDetails::zTotalCostIncl),
    vt_Col("Profit", &TDocDetails::zProfit),
    vt_Col("Wh", &TDocDetails::zWh, 5),
    vt_Col("SalesRep", &TDocDetails::zSalesRep, 10),
    vt_Col("Dept", &TDocDetails::zDept, 10),
    vt_Col("SubDept", &TDocDetails::zSubDept, 10),
    vt_Col("Units", &TDocDetails::zUnits),
    vt_Col("Weight", &TDocDetails::zWeight),
    vt_Col("StockType", &TDocDetails::zStockType, 1),
    vt_Col("AP", &TDocDetails::zAP),
    vt_Col("Text1", &TDocDetails::zText1, 40),
    vt_Col("Text2", &TDocDetails::zText2, 40),
    vt_Col("PriceCode", &TDocDetails::zPriceCode, 5),
    vt_Col("Promotion", &TDocDetails::zPromotion, 1),
    vt_Col("PromotionType", &TDocDetails::zPromotionType, 1),
    vt_Col("PromotionCode", &TDocDetails::zPromotionCode, 5),
    vt_Col("AuthoriseCode", &TDocDetails::zAuthoriseCode, 10),
    vt_Col("PackSize", &TDocDetails::zPackSize, 10),
    vt_Col("SerialTrack", &TDocDetails::zSerialTrack, 1),
    vt_Col("SerialCount", &TDocDetails::zSerialCount),
    vt_Col("OldPrice", &TDocDetails::zOldPrice),
    vt_Col("SqmBox", &TDocDetails::zSqmBox),
    vt_Col("TileSize", &TDocDetails::zTileSize, 20),
    vt_Col("TileGrade", &TDocDetails::zTileGrade, 20),
    vt_Col("NoOfBox", &TDocDetails::zNoOfBox),
    vt_Col("Cases", &TDocDetails::zCases),
    vt_Col("Palettes", &TDocDetails::zPalettes),
    vt_Col("DispatchQty", &TDocDetails::zDispatchQty),
    vt_Col("DispatchReturns", &TDocDetails::zDispatchReturns),
    vt_Col("DispatchBalance", &TDocDetails::zDispatchBalance),
    vt_Col("Status", &TDocDetails::zStatus, 1),
    vt_Col("BaseType", &TDocDetails::zBaseType, 6),
    vt_Col("BaseRef", &TDocDetails::zBaseRef, 20),
    vt_Col("BaseLine", &TDocDetails::zBaseLine),
    vt_Col("RebAmnt", &TDocDetails::zRebAmnt),
    vt_Col("FreeLineInd", &TDocDetails::zFreeLineInd, 1),
    vt_Col("CreditNoteReason", &TDocDetails::zCreditNoteReason, 50),
    vt_Col("BarCode", &TDocDetails::zBarCode, 25),
    vt_Col("EODDate", &TDocDetails::zEODDate, 10),
    vt_Col("Supervisor", &TDocDetails::zSupervisor, 10),
    vt_Col("SapDocNo", &TDocDetails::zSapDocNo, 20),
    vt_Col("QtyInvoice", &TDocDetails::zQtyInvoice),
    vt_Col("QtyReturned", &TDocDetails::zQtyReturned),
    vt_Col("QtyBalance", &TDocDetails::zQtyBalance),
    vt_Col("BaseDocAmnt", &TDocDetails::zBaseDocAmnt),
    vt_Col("BaseDocBal", &TDocDetails::zBaseDocBal),
    vt_Col("BasePayamnt", &TDocDetails::zBasePayamnt),
    vt_Col("BasePayDisc", &TDocDetails::zBasePayDisc),
    vt_Col("Dimensions", &TDocDetails::zDimensions),
    vt_Col("DrCr", &TDocDetails::zDrCr, 1),
    vt_Col("TotalDiscount", &TDocDetails::zTotalDiscount),
    vt_Col("FinalTotal", &TDocDetails::zFinalTotal),
    vt_Col("ManProfit", &TDocDetails::zManProfit),
    vt_Col("ManDiscount", &TDocDetails::zManDiscount),
    vt_Col("ManVAT", &TDocDetails::zManVAT),
    vt_Col("ManTotal", &TDocDetails::zManTotal),
    vt_Col("Onhand", &TDocDetails::zOnhand),
    vt_Col("AvgWeekSale", &TDocDetails::zAvgWeekSale),
    vt_Col("AvgCostExcl", &TDocDetails::zAvgCostExcl),
    vt_Col("AvgCostIncl", &TDocDetails::zAvgCostIncl),
    vt_Col("Supervisor2", &TDocDetails::zSupervisor2, 10),
    vt_Col("RebAvgAmnt", &TDocDetails::zRebAvgAmnt),
    vt_Col("Variant", &TDocDetails::zVariant, 10),
    vt_Col("SourceBranch", &TDocDetails::zSourceBranch, 10),
    vt_Col("BasePrice", &TDocDetails::zBasePrice),
    vt_Col("BasePriceCode", &TDocDetails::zBasePriceCode, 5),
    vt_Col("PriceChange", &TDocDetails::zPriceChange, 1),
    vt_Col("SaleGroup", &TDocDetails::zSaleGroup, 1),
    vt_Col("ManQty", &TDocDetails::zManQty),
    vt_Col("ManPrice", &TDocDetails::zManPrice),
    vt_Col("DispatchBranch", &TDocDetails::zDispatchBranch, 10),
    vt_Col("DispatchBox", &TDocDetails::zDispatchBox),
    vt_Col("SplitCode", &TDocDetails::zSplitCode),
    vt_Col("SplitQty", &TDocDetails::zSplitQty),
    vt_Col("SplitUnits", &TDocDetails::zSplitUnits),
    vt_Col("SplitPriceExcl", &TDocDetails::zSplitPriceExcl),
    vt_Col("SplitPriceIncl", &TDocDetails::zSplitPriceIncl),
    vt_Col("LoyaltyPnts", &TDocDetails::zLoyaltyPnts),
    vt_Col("PickQty", &TDocDetails::zPickQty),
    vt_Col("PickBox", &TDocDetails::zPickBox),
    vt_Col("SizeItem", &TDocDetails::zSizeItem, 1),
    vt_Col("SizeCode", &TDocDetails::zSizeCode, 20),
    vt_Col("FabricItem", &TDocDetails::zFabricItem, 1),
    vt_Col("DelMthd", &TDocDetails::zDelMthd, 10),
    vt_Col("CCYCode", &TDocDetails::zCCYCode, 5),
    vt_Col("CCYRateDate", &TDocDetails::zCCYRateDate, 10),
    vt_Col("CCYRate", &TDocDetails::zCCYRate),
    vt_Col("CCYPriceExcl", &TDocDetails::zCCYPriceExcl),
    vt_Col("CCYPriceIncl", &TDocDetails::zCCYPriceIncl),
    vt_Col("CCYTotalExcl", &TDocDetails::zCCYTotalExcl),
    vt_Col("CCYTotalIncl", &TDocDetails::zCCYTotalIncl),
    vt_Col("CCYTax", &TDocDetails::zCCYTax),
    vt_Col("Text3", &TDocDetails::zText3, 100),
    vt_Col("Text4", &TDocDetails::zText4, 100),
    vt_Col("ImportTxTp", &TDocDetails::zImportTxTp, 6),
    vt_Col("ImportDocNo", &TDocDetails::zImportDocNo, 20),
    vt_Col("ImportRecID", &TDocDetails::zImportRecID),
    vt_Col("DispatchID", &TDocDetails::zDispatchID),
    vt_Col("PembaDiscExcl", &TDocDetails::zPembaDiscExcl),
    vt_Col("PembaDiscIncl", &TDocDetails::zPembaDiscIncl),
    vt_Col("LineNotes", &TDocDetails::zLineNotes),
    vt_Col("DispatchItem", &TDocDetails::zDispatchItem, 0, "N"),
    vt_Col("PORequest", &TDocDetails::zPORequest),
    vt_Col("POReqNo", &TDocDetails::zPOReqNo),
    vt_Col("POReqQty", &TDocDetails::zPOReqQty),
};
} // namespace

// The span refers to the static array and copies nothing, so it stays valid for as long as the
// program runs.
std::span<const TRecordColumn<TDocDetails>> TDocDetails::Columns() { return kColumns; }

// Maps a document table code to its detail table. The match is exact and case-sensitive: "ORD"
// gives ORDDetails, while "ord" gives an empty string. A new code needs only a branch here,
// because ValidateFields accepts whatever this method can resolve.
QString TDocDetails::TableName(const QString& docTable)
{
    if (docTable == QLatin1String("DOC"))
        return QStringLiteral("DOCDetails");
    if (docTable == QLatin1String("ORD"))
        return QStringLiteral("ORDDetails");
    if (docTable == QLatin1String("TMP"))
        return QStringLiteral("TempDetails");
    if (docTable == QLatin1String("PRK"))
        return QStringLiteral("POSParkDetails");
    if (docTable == QLatin1String("PLB"))
        return QStringLiteral("POSLBDetail");
    // The empty result is the signal for an unknown code; ValidateFields turns it into refusal 6,
    // so returning a default table here would disable that check.
    return QString();
}

// A new record starts in the same state that Prepare leaves, with the table code already set.
TDocDetails::TDocDetails() { ResetFields(); }

void TDocDetails::Prepare() { ResetFields(); }

// Clears the last statement and the record, but not the error pair, which GenerateSQL resets at
// the start of each call.
void TDocDetails::ResetFields()
{
    zReturnSQL.clear();
    zFoundRecID = 0;
    // The code is not a column, so it has to be reset by hand. Set another code after Prepare, or
    // the line goes to DOCDetails.
    zDocTable = QStringLiteral("DOC");
    vt_ResetColumns(Columns(), *this);
}

// Can be called again after a refusal once the fields are corrected, because the error pair is
// cleared first and the checks change none of the record fields.
QString TDocDetails::GenerateSQL()
{
    zErrorCode = QStringLiteral("0");
    zErrorMessage.clear();
    if (!ValidateFields())
        return vt_Refusal(zErrorCode, zErrorMessage);
    // Reached only with a code that TableName knows, so the statement has a table name.
    zReturnSQL = BuildInsertSQL();
    return QStringLiteral("0");
}

// Only checks, and fills in no defaults: a blank date or other text that is not tested here is
// written as it stands. The conditions passed to Check and Blank describe the failure, so a true
// one refuses the record.
bool TDocDetails::ValidateFields()
{
    // In this mode the order of the calls ranks the failures, so moving a line can change which
    // code a caller sees for a record with several faults.
    TRecordChecks c(zErrorCode, zErrorMessage, TRecordChecks::StopAtFirst);
    // Tested apart from the unknown code below, since an empty code would also resolve to no table
    // and be reported as 6.
    c.Blank(zDocTable, "3", "[vtDocDetails]-Document Table Code is Blank");
    c.Blank(zCO, "1", "[vtDocDetails]-Company Code is Blank");
    c.Blank(zBranch, "2", "[vtDocDetails]-Branch Code is Blank");
    c.Blank(zTxTp, "3", "[vtDocDetails]-TxTp is Blank");
    c.Blank(zDocNo, "4", "[vtDocDetails]-Document Number is Blank");
    c.Blank(zAccount, "5", "[vtDocDetails]-Account is Blank");
    // A code the class does not know has no table to write to.
    c.Check(TableName(zDocTable).isEmpty(), "6", "[vtDocDetails]-Document Table Code is Invalid");
    // Covers the columns bound to double fields and refuses NaN and infinity with code 90 and the
    // column's name. Zero and negative amounts pass, so a line may carry no price or a negative
    // quantity.
    vt_CheckAmounts(Columns(), *this, c);
    return c.Passed();
}

// Call it only after ValidateFields has passed: the table is looked up again from zDocTable, and
// an unknown code would leave the INSERT without a table name. With "TMP" the line goes to
// TempDetails, with the same columns in the same order as for "DOC".
QString TDocDetails::BuildInsertSQL() const { return vt_InsertSQL(TableName(zDocTable), Columns(), *this); }
