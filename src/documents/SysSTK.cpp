/*
 * Fills a combo box with the linked items of one stock code, read from STKMaster for the session's
 * company and stock branch. The combo is touched last, so a null combo, a failed read or an empty
 * result returns early without changing it.
 */
#include "SysSTK.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysSession.h"

#include <QComboBox>
#include <QStandardItemModel>

using namespace qor;

void sk_LoadLinkCodeCombo(const QString& stockCode, QComboBox* combo)
{
    if (!combo)
        return;
    TQuery q(QStringLiteral("vLoadQuery1"), qData ? &qData->Corvane : nullptr);
    q.SQL << QStringLiteral("SELECT LinkCode, Units, QTYDecimal ") << QStringLiteral(" FROM STKMaster")
          << QStringLiteral(" WHERE CO = $1 AND Branch = $2 AND StockCode = $3 AND StockType = 'C'")
          << QStringLiteral(" ORDER BY Units DESC, LinkCode");
    q.Params = {xCO, xSHSTK, stockCode.trimmed()};
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("200022"), "SQL Error on Table: STKMASTER :-\r" + e.Message,
                     QStringLiteral("SysSTK"), QStringLiteral("sk_LoadLinkCodeCombo"));
        return;
    }
    if (q.IsEmpty())
        return;
    auto* model = new QStandardItemModel(0, 2, combo);
    model->appendRow({new QStandardItem(QStringLiteral("*ALL*")), new QStandardItem(QStringLiteral("Parent Item"))});
    // Rows keep the query's order, so below "*ALL*" come, for example, the items with 24, 12 and 6
    // units.
    for (q.First(); !q.Eof(); q.Next())
        model->appendRow({new QStandardItem(q.FieldByName(QStringLiteral("LinkCode")).AsString()),
                          new QStandardItem(QString::number(q.FieldByName(QStringLiteral("Units")).AsInteger()))});
    combo->clear();
    combo->setModel(model);   // a previous model the combo owned is freed by it
    combo->setModelColumn(0);
    // Preselects the "*ALL*" row, which is in first place because it was appended before the loop.
    combo->setCurrentIndex(0);
}
