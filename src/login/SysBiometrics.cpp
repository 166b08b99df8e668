/*
 * Finds the user behind a fingerprint and stores new prints. Template rows are loaded first,
 * sb_PrepareMatch then picks the prints the reader can use, and sbVerifyID turns the reader's
 * index back into a row and looks up its user. The outcome travels in the three shared variables
 * below, so a new match overwrites the last one. For BioID templates, sb_UserOfBioID finds the
 * user and answers through its parameters instead.
 */
#include "SysBiometrics.h"

#include "DataUQOR.h"
#include "FingerReader.h"
#include "SysFuncGlobal.h"
#include "SysSQLBuild.h"

namespace qor {
QString sbUserCode, sbUserPswd, sbResult;
} // namespace qor

using namespace qor;

namespace {
const QString kUnit = QStringLiteral("SysBiometrics");

// The query must be open already, and reading starts at its current row. A null print leaves Data
// empty but keeps the row, so the result has one entry for each row read.
QList<TBioTemplate> readTemplates(TQuery& q, const char* keyColumn)
{
    QList<TBioTemplate> rows;
    for (; !q.Eof(); q.Next()) {
        TBioTemplate t;
        t.Key = q.FieldByName(QString::fromLatin1(keyColumn)).AsString();
        const TField f = q.FieldByName(QStringLiteral("FPData"));
        if (!f.IsNull())
            t.Data = f.AsBytes();
        rows << t;
    }
    return rows;
}

// keyLiteral goes into the statement as it is, so the caller passes a finished literal.
// xErrMessage is emptied first, so after a failure it holds this call's error.
bool storeTemplate(const QString& table, const QString& keyColumn, const QString& keyLiteral,
                   const QString& description, int mask, const QByteArray& print)
{
    xErrMessage.clear();
    TInsertSQL ins(table);
    ins.Add(keyColumn, keyLiteral);
    ins.Add(QStringLiteral("FPDescription"), vt_Text(description, 20));
    ins.Add(QStringLiteral("FPMask"), vt_Integer(mask));
    // The bytes travel as hex text that the server decodes: the two bytes 01 and FF are sent as
    // "01ff".
    ins.Add(QStringLiteral("FPData"), "decode(" + vt_Text(QString::fromLatin1(print.toHex())) + ", 'hex')");
    TQuery q(QStringLiteral("StoreTemplate"), &qData->Corvane);
    q.SQL << ins.Text();
    try {
        q.ExecSQL();
    } catch (const EQorError& e) {
        xErrMessage = e.Message;
        return false;
    }
    return true;
}
} // namespace

QList<TBioTemplate> sb_UserTemplates()
{
    TQuery q(QStringLiteral("SYSUserBiometrics"), &qData->Corvane);
    q.SQL << "SELECT * FROM SYSUserBiometrics" << " ORDER BY RecID";
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("SBM-001"), "SQL Error on Table: SYSUserBiometrics\r" + e.Message, kUnit,
                     QStringLiteral("sbVerifyID"));
        // Raising again keeps a database error apart from an empty table, which returns an empty
        // list.
        throw;
    }
    return readTemplates(q, "UserCode");
}

bool sb_BioTemplates(QList<TBioTemplate>& rows, const QString& screen)
{
    // Emptied before the read, so a failure does not leave the caller with rows from an earlier
    // call.
    rows.clear();
    TQuery q(QStringLiteral("SYSBiometricDetl"), &qData->Corvane);
    q.SQL << "SELECT * FROM SYSBiometricDetl" << " ORDER BY RecID";
    try {
        q.Open();
    } catch (const EQorError& e) {
        // The report names the table as it always has.
        sg_ShowError(QStringLiteral("912M-004"), "SQL Error - Writing to Table: SYSUserBiometrics\r" + e.Message, screen,
                     QStringLiteral("GetFPData"));
        return false;
    }
    rows = readTemplates(q, "BioID");
    return true;
}

bool sb_PrepareMatch(const QList<TBioTemplate>& rows, TBioGallery& gallery)
{
    sbUserCode.clear();
    sbUserPswd.clear();
    sbResult = QStringLiteral("START");
    gallery = TBioGallery{};
    gallery.Rows = rows;
    if (rows.isEmpty()) {
        sbResult = QStringLiteral("NO Biometric Data FOUND");
        return false;
    }
    // With three rows of which row 1 is unreadable, Prints holds two entries and Index holds 0 and
    // 2. A match on print 1 therefore leads back to row 2.
    for (int i = 0; i < rows.size(); ++i) {
        // An empty row, or a template of another maker's format, cannot
        // match any finger; it does not keep the others from matching.
        if (!plat::TFingerReader::CanRead(rows[i].Data))
            continue;
        gallery.Prints << rows[i].Data;
        gallery.Index << i;
    }
    if (gallery.Prints.isEmpty()) {
        sbResult = QStringLiteral("Empty Featureset or Template!");
        sg_ShowInformation(sbResult, 0);
        return false;
    }
    return true;
}

bool sbVerifyID(const TBioGallery& gallery, int matched)
{
    // Emptied again, so a miss cannot leave the user of an earlier match in place.
    sbUserCode.clear();
    sbUserPswd.clear();
    if (matched < 0 || matched >= gallery.Index.size()) {
        sbResult = QStringLiteral("No biometric information found on Database");
        return false;
    }
    // The row's key is taken as a user code, so the gallery must come from SYSUserBiometrics rows.
    // If the user is missing, the code stays in sbUserCode while the password stays empty.
    sbUserCode = gallery.Rows[gallery.Index[matched]].Key;
    if (!sbVerifyUser()) {
        sbResult = "User Code NOT FOUND on Database (" + sbUserCode + ")";
        return false;
    }
    sbResult = QStringLiteral("OK");
    return true;
}

bool sbVerifyUser()
{
    TQuery q(QStringLiteral("SysUser"), &qData->Corvane);
    q.SQL << "SELECT UserCode, UserPswd FROM SysUser" << " WHERE UserCode = " + sql_Quote(sbUserCode);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("SBM-003"), "SQL Error on Table: SysUser :-\r" + e.Message, kUnit,
                     QStringLiteral("sbVerifyUser"));
        throw;
    }
    if (q.Eof())
        return false;
    // The code is taken over as the table spells it, together with the password of the same row.
    sbUserCode = q.FieldByName(QStringLiteral("UserCode")).AsString();
    sbUserPswd = q.FieldByName(QStringLiteral("UserPswd")).AsString();
    return true;
}

// The two outputs are written only when a row is found. dbError tells a failed read from a missing
// user, as both answer false.
bool sb_UserOfBioID(int bioID, QString& userCode, QString& userPswd, bool& dbError)
{
    dbError = false;
    TQuery q(QStringLiteral("SysUser"), &qData->Corvane);
    // If several users share a BioID, the order makes the one with the lowest RecID win.
    q.SQL << "SELECT UserCode, UserPswd FROM SysUser" << " WHERE BioID = " + sql_Quote(QString::number(bioID)) + "::integer"
          << " ORDER BY RecID";
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("SBM-003"), "SQL Error on Table: SysUser :-\r" + e.Message, kUnit,
                     QStringLiteral("sbVerifyUser"));
        dbError = true;
        return false;
    }
    if (q.Eof())
        return false;
    userCode = q.FieldByName(QStringLiteral("UserCode")).AsString();
    userPswd = q.FieldByName(QStringLiteral("UserPswd")).AsString();
    return true;
}

bool sb_StoreUserTemplate(const QString& userCode, const QString& description, int mask, const QByteArray& print)
{
    return storeTemplate(QStringLiteral("SYSUserBiometrics"), QStringLiteral("UserCode"), vt_Text(userCode, 10),
                         description, mask, print);
}

bool sb_StoreBioTemplate(int bioID, const QString& description, int mask, const QByteArray& print)
{
    return storeTemplate(QStringLiteral("SYSBiometricDetl"), QStringLiteral("BioID"), vt_Integer(bioID), description,
                         mask, print);
}
