#pragma once
// Display masks of report items: "0.00", "#,##0", ",0.00;-,0.00", with an
// optional negative and zero section. A "," in the mask asks for the
// workstation's thousands separator, a blank, as on the screens' grids;
// "." is the decimal separator. Digits come from the money formatter, so a
// printed amount rounds exactly as every other amount of the program.
#include "SysReportExpr.h"

#include <QString>

// A number through a mask. A value that is no number, and any value under an
// empty mask, prints as it reads.
QString rep_FormatMask(const QString& mask, const TRepValue& value);
QString rep_FormatMask(const QString& mask, double value);
