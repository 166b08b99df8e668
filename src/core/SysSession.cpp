/*
 * Defines the one instance of each session variable that the header declares extern. They are
 * plain globals without locking or change notice, so a reader sees whatever was last assigned. A
 * new variable needs both its declaration there and its definition here, or its users do not link.
 */
#include "SysSession.h"

namespace qor {

int xDBRecID = 0;
QString xDBDisplayName, xDBDBase, xDBHost, xDBUser, xDBPswd, xDBOnAzure;
QString xRightsUserCode, xUserName, xUserPswd, xUserGroup, xAllowViewCost, xAllowViewProfit, xPswdExp, xPswdDate,
    xDefWH, xDefAccount, xDefTillNo, xUserEMail, xSupervisor, xSuperCardNo, xAllowCash, xAllowCheques,
    xAllowCreditCards, xAllowVouchers, xAllowTransfers, xAllowTenderType1, xAllowTenderType2, xAllowTenderType3,
    xAllowTenderType4, xTenderType1, xTenderType2, xTenderType3, xTenderType4, xDefaultPrinter, xCOFTillNo,
    xCOFTillName, xServiceUserCode, xServiceCode;
int xPswdExpDays = 0;
QString xLookupCO, xLookupBranch;
QString xCOName, xCOBusAddress1, xCOBusAddress2, xCOBusAddress3, xCOBusAddress4, xCOPhone, xCOFax, xCOEMail, xCORegNo,
    xCOVatNo, xCOWebSite, xCOBankName, xCOBranchName, xCOBranchCode, xCOAccNo, xCOAccName;
QString xBRName, xBRShortName, xBRBusAddress1, xBRBusAddress2, xBRBusAddress3, xBRBusAddress4, xBRTel, xBRFax,
    xBREmail, xBRWebSite, xBRRegNo, xBRVATNo, xBranchType, xBRBankName, xBRBranchName, xBRBranchCode,
    xBRAccNo, xBRAccName;
int xAP = 0;
QString xSHSTK, xSHCRD, xSHDEB, xSHGLG;
QString xCOParm30, xCCYCode, xCCYName, xCCYSymbol, xForeignCCY1, xForeignCCY2, xForeignCCY3, xForeignCCY4,
    xForeignCCY5, xGLGParm28;
// xGLGParm29 is the one number here that does not start at zero: until it is assigned, readers get
// 4.
int xCOParm40 = 0, xGLGParm29 = 4, xGLGParm30 = 0;

} // namespace qor
