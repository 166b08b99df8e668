#pragma once
// TDocDetails: the record class of one document line, written to the lines
// table of the family zDocTable names (DOCDetails, ORDDetails, TempDetails,
// POSParkDetails, POSLBDetail). It follows the contract of vtRecord.h; the
// checks stop at the first failure and read nothing. Quantities and amounts
// are not checked: a line of no quantity or value is accepted.
#include "vtColumns.h"

class TDocDetails {
public:
    TDocDetails();

    // ---- result fields
    QString zErrorCode;
    QString zErrorMessage;
    QString zReturnSQL;

    int zFoundRecID = 0;   // set to 0 by Prepare; nothing else reads it

    // ---- steering field
    QString zDocTable;   // "DOC", "ORD", "TMP", "PRK" or "PLB"

    // ---- record fields
    QString zCO, zBranch, zTxTp, zTillNo, zDocNo, zAccount, zTranDate, zStockCode, zLinkCode, zDescription1,
        zDescription2, zDiscountType, zVATCode, zVATIndicator, zWh, zSalesRep, zDept, zSubDept, zStockType, zText1,
        zText2, zPriceCode, zPromotion, zPromotionType, zPromotionCode, zAuthoriseCode, zPackSize, zSerialTrack,
        zTileSize, zTileGrade, zStatus, zBaseType, zBaseRef, zFreeLineInd, zCreditNoteReason, zBarCode, zEODDate,
        zSupervisor, zSapDocNo, zDrCr, zSupervisor2, zVariant, zSourceBranch, zBasePriceCode, zPriceChange,
        zSaleGroup, zDispatchBranch, zSizeItem, zSizeCode, zFabricItem, zDelMthd, zCCYCode, zCCYRateDate, zText3,
        zText4, zImportTxTp, zImportDocNo, zLineNotes, zDispatchItem, zPORequest;
    // amounts and quantities
    double zQuantity = 0, zPrice = 0, zPriceExcl = 0, zPriceIncl = 0, zDiscountValue = 0, zLineDiscount = 0,
        zLineVAT = 0, zLineTotal = 0, zLineTotalExcl = 0, zLineTotalIncl = 0, zLinkQty = 0, zVATRate = 0,
        zCostExcl = 0, zCostIncl = 0, zTotalCostExcl = 0, zTotalCostIncl = 0, zProfit = 0, zWeight = 0,
        zOldPrice = 0, zSqmBox = 0, zCases = 0, zPalettes = 0, zDispatchQty = 0, zDispatchReturns = 0,
        zDispatchBalance = 0, zRebAmnt = 0, zQtyInvoice = 0, zQtyReturned = 0, zQtyBalance = 0, zBaseDocAmnt = 0,
        zBaseDocBal = 0, zBasePayamnt = 0, zBasePayDisc = 0, zDimensions = 0, zTotalDiscount = 0, zFinalTotal = 0,
        zManProfit = 0, zManDiscount = 0, zManVAT = 0, zManTotal = 0, zOnhand = 0, zAvgWeekSale = 0,
        zAvgCostExcl = 0, zAvgCostIncl = 0, zRebAvgAmnt = 0, zBasePrice = 0, zManQty = 0, zManPrice = 0,
        zSplitPriceExcl = 0, zSplitPriceIncl = 0, zPickQty = 0, zCCYRate = 0, zCCYPriceExcl = 0, zCCYPriceIncl = 0,
        zCCYTotalExcl = 0, zCCYTotalIncl = 0, zCCYTax = 0, zPembaDiscExcl = 0, zPembaDiscIncl = 0, zPOReqQty = 0;
    // integers
    int zLineNo = 0, zUnits = 0, zAP = 0, zSerialCount = 0, zNoOfBox = 0, zBaseLine = 0, zDispatchBox = 0,
        zSplitCode = 0, zSplitQty = 0, zSplitUnits = 0, zLoyaltyPnts = 0, zPickBox = 0, zImportRecID = 0,
        zDispatchID = 0, zPOReqNo = 0;

    void Prepare();
    QString GenerateSQL();

    static std::span<const TRecordColumn<TDocDetails>> Columns();
    // The table a table code writes, blank for a code it does not know.
    static QString TableName(const QString& docTable);

private:
    void ResetFields();
    bool ValidateFields();
    QString BuildInsertSQL() const;
};
