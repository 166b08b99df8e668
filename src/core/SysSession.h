#pragma once
// The session identity: who is logged in, to which company and branch, with
// which database entry and accounting period. Set at log-in, read by every
// subsystem; each value keeps its content until the next log-in.
#include <QString>

namespace qor {

// database entry
extern int xDBRecID;
extern QString xDBDisplayName, xDBDBase, xDBHost, xDBUser, xDBPswd, xDBOnAzure;

// user
extern QString xRightsUserCode, xUserName, xUserPswd, xUserGroup, xAllowViewCost, xAllowViewProfit, xPswdExp,
    xPswdDate, xDefWH, xDefAccount, xDefTillNo, xUserEMail, xSupervisor, xSuperCardNo, xAllowCash, xAllowCheques,
    xAllowCreditCards, xAllowVouchers, xAllowTransfers, xAllowTenderType1, xAllowTenderType2, xAllowTenderType3,
    xAllowTenderType4, xTenderType1, xTenderType2, xTenderType3, xTenderType4, xDefaultPrinter, xCOFTillNo,
    xCOFTillName, xServiceUserCode, xServiceCode;
extern int xPswdExpDays;

// look-up scope of the combo loaders
extern QString xLookupCO, xLookupBranch;

// company and branch
extern QString xCOName, xCOBusAddress1, xCOBusAddress2, xCOBusAddress3, xCOBusAddress4, xCOPhone, xCOFax, xCOEMail,
    xCORegNo, xCOVatNo, xCOWebSite, xCOBankName, xCOBranchName, xCOBranchCode, xCOAccNo, xCOAccName;
extern QString xBRName, xBRShortName, xBRBusAddress1, xBRBusAddress2, xBRBusAddress3, xBRBusAddress4, xBRTel, xBRFax,
    xBREmail, xBRWebSite, xBRRegNo, xBRVATNo, xBranchType, xBRBankName, xBRBranchName,
    xBRBranchCode, xBRAccNo, xBRAccName;

// accounting period and shared branches
extern int xAP;
extern QString xSHSTK, xSHCRD, xSHDEB, xSHGLG;

// company settings kept for the session (read at log-in): currency, foreign
// currencies, general-ledger settings
extern QString xCOParm30, xCCYCode, xCCYName, xCCYSymbol, xForeignCCY1, xForeignCCY2, xForeignCCY3, xForeignCCY4,
    xForeignCCY5, xGLGParm28;
extern int xCOParm40, xGLGParm29, xGLGParm30;

} // namespace qor
