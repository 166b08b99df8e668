#pragma once
// The program's own business helpers: parameter, VAT and access-right
// readers, the access check with supervisor over-ride, the end-of-day check,
// lock timer and shared business rules.
#include <QString>

class QTableWidget;

namespace qor {
// "Y" while a day-end run started by this workstation is in progress.
extern QString xDayEndRunning;
// The title lines every slip prints at its top (su_Get_Slip_Titles).
extern QString xSlipSource, xSlipName, xSlipCOName, xSlipAddress1, xSlipAddress2, xSlipAddress3, xSlipAddress4,
    xSlipTel, xSlipFax, xSlipEMail, xSlipImageCode;
// Hidden work grids of the main window (sfqor_CreateWorkGrids).
extern QTableWidget* xGridCCY;
extern QTableWidget* xGridTrigStats;
} // namespace qor

// The value in force of parameter No of owner Code ("CO", "BRANCH", "USER"
// or a module code; without regard to case), or empty text when there is none.
QString sfqor_GetParamValue(const QString& code, int no);

// The VAT rate in percent of a tax code on a date ("yyyy/mm/dd"; blank for
// the business date); 0 when none applies.
double sfqor_GetVATRate(const QString& taxCode, const QString& date);
// "I": exclusive to inclusive, "E": inclusive to exclusive, to 2 decimals;
// any other kind answers 0.
double sfqor_CalcVATAmount(const QString& kind, double rate, double amount);

// The value in force of a right (module code compared exactly), or empty
// text when the list has no such right.
QString sfqor_GetAccessValue(const QString& modCode, int accessNo);

// Whether the logged-in user may go on: "Y" passes, "S"/"F"/"G" ask one
// supervisor, "D"/"W"/"V" two; everything else refuses, showing the
// security-access screen when showMsg is "Y".
bool sfqor_CheckUserAccess(const QString& modCode, int accessNo, const QString& showMsg);
bool sfqor_ShowSupervisorOverride(const QString& modCode, int accessNo);
bool sfqor_ShowDoubleOverride(const QString& modCode, int accessNo);
// Shows the technical reference of a screen (its notes, access codes,
// parameters and shortcut keys), modally, through the dialog seam.
void sfqor_ShowParamMaintenance(const QString& formCode);

// ---- end of day and idle lock

// Starts the end-of-day run of the previous business day when no workstation
// has: writes its log row and starts "qorEOD" with company and branch. False
// only when the row could not be written.
bool End_Of_Day_Check();
// Whether a run started by this workstation has not finished.
bool sfqor_Check_DayEnd_Progress();
// Idle minutes before the program locks; 0 for no lock.
int sfqor_Get_LockAppTimer(const QString& pgmName);

// ---- shared business helpers

void su_Get_Slip_Titles();
int su_SumMemberPoints(int vipNo);
QString sfqor_Get_VIPMember_Level(int vipNo);
bool sfqor_Check_OTL_Group();
QString sfqor_MakeUniqueCode(const QString& text);
QString sfqor_GetColDesc(const QString& table, const QString& column);
void sfqor_CreateWorkGrids();
