#pragma once
// Creditor look-up: reads one creditor of the log-in company under the
// shared creditor branch (xSHCRD) with a query object of its own.
#include <QString>

// Name of the creditor, blank when there is none; every slot is cleared
// first. Slots: S[1] VATNumber, S[2] HaldenAccNo, S[3] GRVProcess,
// S[4] CrossOrder, S[5] OrderMandatory, S[6] DCSupplier, S[7] Trade,
// S[8] Status, S[9] Consolidate, S[10] Transporter. A failed read raises
// EDatabaseError "[SysCrd.crd_GetCreditorName] SQL Error reading object
// \"CRDMaster\".\r<server text>".
void crd_GetCreditorName(const QString& account, QString& name);
