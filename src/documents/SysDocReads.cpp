/*
 * Puts SQL text and parameters on a query the caller owns; nothing is opened here, so the caller
 * also deals with a failed read. Reads by RecID carry no company or branch condition, while the
 * list reads take both from the session.
 */
#include "SysDocReads.h"

#include "DataQuery.h"
#include "SysFuncGlobal.h"
#include "SysSession.h"

using namespace qor;

void doc_PrepareCheque(TQuery& q, int recId)
{
    q.SQL = QStringList{QStringLiteral("SELECT * FROM POSCheqMst WHERE RecID = $1")};
    q.Params = {QString::number(recId)};
}

void doc_PrepareSalesBatches(TQuery& q)
{
    q.SQL = QStringList{QStringLiteral("SELECT * FROM POSSalesBatch WHERE CO = $1 AND Branch = $2 ORDER BY BatchDate DESC, "
                                       "RecID DESC")};
    q.Params = {xCO, xBranch};
}

void doc_PrepareSalesBatch(TQuery& q, int recId)
{
    q.SQL = QStringList{QStringLiteral("SELECT * FROM POSSalesBatch WHERE RecID = $1 ORDER BY RecID")};
    q.Params = {QString::number(recId)};
}

void doc_PrepareStockUnits(TQuery& q, const QString& stockCode)
{
    // COALESCE turns a null StockType or Status into blank, so those rows stay in; a bare <>
    // against null would drop them.
    q.SQL = QStringList{QStringLiteral("SELECT RecID, StockCode, LinkCode, Description1, Units, Barcode, "),
                        QStringLiteral(" SuppCode, Variant, Singles FROM STKMaster"),
                        QStringLiteral(" WHERE CO = $1 AND Branch = $2 AND StockCode = $3"),
                        QStringLiteral(" AND COALESCE(StockType, '') <> 'P' AND COALESCE(Status, '') <> 'X'"),
                        QStringLiteral(" ORDER BY Units DESC, LinkCode")};
    q.Params = {xCO, xSHSTK, stockCode};
}
