/*
 * Turns one server trigger row into INSERT text, either for a single branch or for a list of
 * branches read from SYSBranch. Control runs from Prepare through the filled fields to
 * GenerateSQL, which checks the row, stamps it and builds the text from the column table below.
 * The same table drives the reset, so both steps cover the same columns. The result fields and the
 * branch query live in the object, so each GenerateSQL call overwrites the outcome of the one
 * before.
 */
#include "vtSvrTrig.h"

namespace {
const TRecordColumn<TSvrTrig> kColumns[] = {
    vt_Col("Status", &TSvrTrig::zStatus, 0, "0"),
    vt_Col("CO", &TSvrTrig::zCO),
    vt_Col("Branch", &TSvrTrig::zBranch),
    vt_Col("TxTp", &TSvrTrig::zTxTp),
    vt_Col("StockCode", &TSvrTrig::zStockCode),
    vt_Col("LinkCode", &TSvrTrig::zLinkCode),
    vt_Col("Description1", &TSvrTrig::zDescription1),
    vt_Col("PriceCode", &TSvrTrig::zPriceCode),
    vt_Col("Account", &TSvrTrig::zAccount),
    vt_Col("SubAccount", &TSvrTrig::zSubAccount),
    vt_Col("DocNo", &TSvrTrig::zDocNo),
    vt_Col("TillNo", &TSvrTrig::zTillNo),
    vt_Col("Text1", &TSvrTrig::zText1),
    vt_Col("Text2", &TSvrTrig::zText2),
    vt_Col("Text3", &TSvrTrig::zText3),
    vt_Col("CreateDate", &TSvrTrig::zCreateDate),
    vt_Col("CreateTime", &TSvrTrig::zCreateTime),
    vt_Col("CreateUser", &TSvrTrig::zCreateUser),
    vt_Col("CreateMacID", &TSvrTrig::zCreateMacID),
    vt_Col("ProcessDate", &TSvrTrig::zProcessDate),
    vt_Col("ProcessTime", &TSvrTrig::zProcessTime),
    vt_Col("ProcessUser", &TSvrTrig::zProcessUser),
    vt_Col("ProcessMacID", &TSvrTrig::zProcessMacID),
    vt_Col("ReturnMSG", &TSvrTrig::zReturnMsg),
    vt_Col("RetryCnt", &TSvrTrig::zRetryCnt),
    vt_Col("APIRequest", &TSvrTrig::zAPIRequest),
    vt_Col("APIResponse", &TSvrTrig::zAPIResponse),
};
} // namespace

std::span<const TRecordColumn<TSvrTrig>> TSvrTrig::Columns() { return kColumns; }

TSvrTrig::TSvrTrig(TDBConnection* xDatabase)
    : zDatabase(xDatabase), zQryBranch(QStringLiteral("qryTrigBranches"), xDatabase)
{
    ResetFields();
}

void TSvrTrig::Prepare() { ResetFields(); }

// The error fields are left alone here, because GenerateSQL sets them anew at its start.
void TSvrTrig::ResetFields()
{
    zReturnSQL.clear();
    zFoundRecID = 0;
    zAllBranches = QStringLiteral("N");
    zExcludeBranch.clear();
    vt_ResetColumns(Columns(), *this);
    // zPriority has no entry in the column table, so the reset above cannot reach it.
    zPriority = 9;
}

QString TSvrTrig::GenerateSQL()
{
    zErrorCode = QStringLiteral("0");
    zErrorMessage.clear();
    zReturnSQL.clear();
    if (!ValidateFields())
        return vt_Refusal(zErrorCode, zErrorMessage);
    // Only an exact "N" selects the single row; an empty text or "n" goes on to the branch list.
    if (zAllBranches == QLatin1String("N")) {
        zReturnSQL = BuildInsertSQL(zBranch);
        return QStringLiteral("0");
    }
    if (!BuildBranchesSQL())
        return vt_Refusal(zErrorCode, zErrorMessage);
    return QStringLiteral("0");
}

bool TSvrTrig::ValidateFields()
{
    // A later failure replaces an earlier one: with company and transaction type both blank, the
    // caller gets "3", not "1".
    TRecordChecks c(zErrorCode, zErrorMessage, TRecordChecks::LastFailureWins);
    vt_CheckAmounts(Columns(), *this, c);
    const bool oneBranch = zAllBranches == QLatin1String("N");
    c.Blank(zCO, "1", "Company Code is Blank");
    c.Check(oneBranch && vt_Blank(zBranch), "2", "Branch Code is Blank");
    c.Blank(zTxTp, "3", "Transaction Type is Blank");
    if (oneBranch)
        zExcludeBranch.clear();
    // The stamps are filled whether or not a check failed and stay in the fields, so a second
    // GenerateSQL without Prepare reuses the same date and time.
    if (vt_Blank(zCreateDate))
        zCreateDate = vt_StampDate();
    if (vt_Blank(zCreateTime))
        zCreateTime = vt_StampTime();
    if (vt_Blank(zCreateUser))
        zCreateUser = vt_StampUser(QStringLiteral("GSMUSER"));
    if (vt_Blank(zCreateMacID))
        zCreateMacID = vt_StampMacID(QStringLiteral("00-00-00-00"));
    return c.Passed();
}

bool TSvrTrig::ReadBranches()
{
    zQryBranch.Close();
    zQryBranch.SQL = QStringList{QStringLiteral("SELECT Branch FROM SYSBranch "), QStringLiteral(" WHERE CO = $1"),
                                 QStringLiteral("   AND TradingBranch = 'Y'"),
                                 QStringLiteral("   AND BranchCategory <> 'H'"), QStringLiteral(" ORDER BY Branch")};
    zQryBranch.Params = QStringList{zCO};
    try {
        zQryBranch.Open();
    } catch (const std::exception& e) {
        // EQorError carries its text in Message; for other exceptions there is just what(), read
        // in the local 8-bit encoding.
        const auto* qe = dynamic_cast<const EQorError*>(&e);
        zErrorCode = QStringLiteral("9");
        zErrorMessage = "SQL Error on Table: SYSBranch:-\r" + (qe ? qe->Message : QString::fromLocal8Bit(e.what()));
        return false;
    }
    return true;
}

bool TSvrTrig::BuildBranchesSQL()
{
    if (!ReadBranches())
        return false;
    // With branches A, B and C and B excluded, the text becomes the INSERT for A, " ;", the INSERT
    // for C and " ;". When no branch matches, it is empty and the answer is still "0".
    QString text;
    for (zQryBranch.First(); !zQryBranch.Eof(); zQryBranch.Next()) {
        const QString branch = zQryBranch.FieldByName(QStringLiteral("Branch")).AsString();
        // The comparison is exact, so the excluded code must be spelt as SYSBranch holds it.
        if (!vt_Blank(zExcludeBranch) && branch == zExcludeBranch)
            continue;
        text += BuildInsertSQL(branch) + QStringLiteral(" ;");
    }
    zReturnSQL = text;
    return true;
}

QString TSvrTrig::BuildInsertSQL(const QString& branch) const
{
    // The argument takes the place of zBranch, which lets one filled row serve a whole list of
    // branches.
    return vt_InsertSQL(QStringLiteral("SVRTrig"), Columns(), *this, "Branch", vt_Text(branch));
}
