/*
 * Finds the layout for a form code and loads the document that the layout prints. Layout entries
 * take no arguments, so prt_ReadDocument has to fill the shared data sets before prt_PrintSlipForm
 * runs.
 */
#include "SysPrtSlipForms.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysSession.h"
#include "slips/SysPrtSlip01.h"
#include "slips/SysPrtSlip02.h"
#include "slips/SysPrtSlip03.h"
#include "slips/SysPrtSlip04.h"
#include "slips/SysPrtSlip05.h"
#include "slips/SysPrtSlip06.h"
#include "slips/SysPrtSlip07.h"
#include "slips/SysPrtSlip08.h"
#include "slips/SysPrtSlip09.h"
#include "slips/SysPrtSlip12.h"
#include "slips/SysPrtSlip20.h"

namespace qor {
int xPrtRePrintMark = 0;
QString xPrtMessageText;
}

namespace {
// The code must be in capitals, because prt_FindSlipForm raises only the requested code: " slip1 "
// finds SLIP1.
struct TSlipForm {
    const char* code;
    TSlipLayoutEntry entry;
};
// One row per layout.
const TSlipForm k_forms[] = {
    {"SLIP1", &sps1_PrintSlip},
    {"SLIP2", &sps2_PrintSlip},
    {"SLIP3", &sps3_PrintSlip},
    {"SLIP4", &sps4_PrintSlip},
    {"SLIP5", &sps5_PrintSlip},
    {"SLIP6", &sps6_PrintSlip},
    {"SLIP7", &sps7_PrintSlip},
    {"SLIP8", &sps8_PrintSlip},
    {"SLIP9", &sps9_PrintSlip},
    {"SLIP12", &sps12_PrintSlip},
    {"SLIP20", &sps20_PrintSlip},
};
} // namespace

TSlipLayoutEntry prt_FindSlipForm(const QString& formCode)
{
    const QString code = formCode.trimmed().toUpper();
    for (const TSlipForm& f : k_forms)
        if (code == QLatin1String(f.code))
            return f.entry;
    return nullptr;
}

bool prt_PrintSlipForm(const QString& formCode)
{
    const TSlipLayoutEntry entry = prt_FindSlipForm(formCode);
    // The null test comes first, so an unknown code answers false instead of calling through a
    // null pointer.
    return entry && entry();
}

bool prt_ReadDocument(const QString& branch, const QString& txTp, const QString& docNo)
{
    using namespace qor;
    TQuery& h = qData->vQuery1;
    h.Close();
    // The values are quoted into the statement itself, so parameters left by an earlier use of
    // this data set must go.
    h.Params.clear();
    h.SQL = QStringList{"SELECT * FROM DOCHeader", " WHERE CO = " + sql_Quote(xCO), "   AND Branch = " + sql_Quote(branch),
                        "   AND TxTp = " + sql_Quote(txTp), "   AND DocNo = " + sql_Quote(docNo)};
    h.Open();
    TQuery& l = qData->vQuery2;
    l.Close();
    l.Params.clear();
    // The left join keeps a line whose stock item is not found, with KitPrint and QtyDecimal null.
    // RecID settles the order of lines that share a LineNo.
    l.SQL = QStringList{"SELECT T0.*, T1.KitPrint, T1.QtyDecimal", "  FROM DOCDetails T0",
                        "  LEFT JOIN STKMaster T1", "    ON T1.CO = T0.CO", "   AND T1.Branch = " + sql_Quote(xSHSTK),
                        "   AND T1.StockCode = T0.StockCode", "   AND T1.LinkCode = T0.LinkCode",
                        " WHERE T0.CO = " + sql_Quote(xCO), "   AND T0.Branch = " + sql_Quote(branch),
                        "   AND T0.TxTp = " + sql_Quote(txTp), "   AND T0.DocNo = " + sql_Quote(docNo),
                        " ORDER BY T0.LineNo, T0.RecID"};
    l.Open();
    // Only the header decides: a document without lines still answers true. Both data sets stay
    // open for the layout.
    return !h.IsEmpty();
}
