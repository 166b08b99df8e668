#include "vtColumns.h"

#include "SysFuncGlobal.h"

using namespace qor;

QString vt_StampDate() { return sg_GetDate(0); }

QString vt_StampTime() { return sg_GetTime(); }

// Cut to the widths of the stamp columns, since some record classes write
// their texts whole.
QString vt_StampUser(const QString& nobody) { return vt_Blank(xUserCode) ? nobody : xUserCode.left(10); }

QString vt_StampMacID(const QString& nobody) { return vt_Blank(xComputerName) ? nobody : xComputerName.left(20); }
