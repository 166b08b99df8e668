#pragma once
// What the document screens read: each function sets a query's SQL text
// and parameters for the screen to open and walk.
#include <QString>

class TQuery;

// One cheque by its RecID.
void doc_PrepareCheque(TQuery& q, int recId);
// The branch's sales batches, newest first; one batch by its RecID.
void doc_PrepareSalesBatches(TQuery& q);
void doc_PrepareSalesBatch(TQuery& q, int recId);
// The sizes of one stock code (stock items that are not packs and not
// closed), the largest unit first.
void doc_PrepareStockUnits(TQuery& q, const QString& stockCode);
