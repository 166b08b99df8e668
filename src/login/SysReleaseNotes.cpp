/*
 * Copies a suite's published release notes, with their tickets, PDFs and images, from the cloud
 * control database into the common database. rn_RefreshFromCloud takes settings such as
 * rn_CloudSettings reads, opens the remote connection and walks the releases, highest ReleaseID
 * first, with each release's tickets inside that loop. Reads go through qData's remote connection
 * and writes through cData, one statement per run, so a refused write is counted and the copying
 * goes on. The counts gather in one TReleaseRefresh, from which rn_RefreshMessage builds the
 * closing text.
 */
#include "SysReleaseNotes.h"

#include "DataQuery.h"
#include "DataUCMN.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "IniFile.h"
#include "Platform.h"
#include "SysSQLBuild.h"

namespace qor {
int xCustomerID = 0;
} // namespace qor

using namespace qor;

int rn_ReadCustomerID()
{
    const QString text =
        TIniFile(plat::SettingsFilePath()).ReadString(QStringLiteral("System"), QStringLiteral("CustomerID"), QString());
    bool ok = false;
    // toInt clears ok for text that is not wholly a number or does not fit an int: " 120 " gives
    // 120, while "12a" and an empty value give 0.
    const int id = text.trimmed().toInt(&ok);
    return ok ? id : 0;
}

namespace {

// A picture or document counts when it is longer than 100 bytes.
constexpr int kMinBlob = 100;

// Queues the statement as a new batch and runs it at once, so a refusal touches neither earlier
// nor later rows. The tally in r is kept here and in runBlob alone.
bool runOne(const QString& statement, TReleaseRefresh& r)
{
    sg_AddSQL(statement, QStringLiteral("NEW"));
    ++r.Statements;
    const bool ok = cData->cmn_ExecSQL();
    if (!ok)
        ++r.Failed;
    return ok;
}

// Binds the bytes to the $1 of the statement as PostgreSQL's hex text for bytea: the two bytes
// 0x25 0x50 travel as \x2550. A refusal is counted and swallowed, which lets the refresh go on
// with the next row.
bool runBlob(const QString& statement, const QByteArray& blob, TReleaseRefresh& r)
{
    TQuery q(QStringLiteral("vcUpdTemplate"), &cData->CorvaneCommon);
    q.SQL << statement;
    q.Params << "\\x" + QString::fromLatin1(blob.toHex());
    ++r.Statements;
    try {
        q.ExecSQL();
        return true;
    } catch (const EQorError&) {
        ++r.Failed;
        return false;
    }
}

QString q(const QString& v) { return sql_Quote(v); }

} // namespace

// Fills the four connection texts from the control row; Database is not read from it and keeps the
// default of the struct.
TCloudSettings rn_CloudSettings()
{
    TCloudSettings s;
    TQuery& query = cData->vcLoadQuery1;
    query.Close();
    query.Params.clear();
    query.SQL = QStringList{QStringLiteral("SELECT * FROM vcControl "), " WHERE Code = " + sql_Quote("CLOUDSVR")};
    query.Open();
    if (!query.IsEmpty()) {
        s.Connector = query.FieldByName("DBConnector").AsString();
        s.Host = query.FieldByName("Details").AsString();
        s.User = query.FieldByName("DBUser").AsString();
        s.Password = query.FieldByName("DBPswd").AsString();
    }
    query.Close();
    return s;
}

TReleaseRefresh rn_RefreshFromCloud(const TCloudSettings& s)
{
    TReleaseRefresh r;
    try {
        r.Connected = qData->ConnectDB_Remote(s.Connector, s.Host, s.Database, s.User, s.Password, "N");
    } catch (const EQorError& e) {
        r.Error = e.Message;
    }
    // A failed connection can arrive as an exception or as a plain false. Only the first has
    // filled Error by now, so the second takes its reason from xErrMessage.
    if (!r.Connected) {
        if (r.Error.isEmpty())
            r.Error = xErrMessage;
        return r;
    }
    TQuery hdr(QStringLiteral("remQuery1"), &qData->RemoteDB);
    // Only this suite's published releases: another suite's notes are not
    // this program's.
    hdr.SQL << QStringLiteral("SELECT * FROM vcSysUpgradeHdr ") << " WHERE Download = " + q("Y")
            << " AND Suite = " + q(xSuite) << QStringLiteral(" ORDER BY ReleaseID DESC ");
    try {
        hdr.Open();
    } catch (const EQorError& e) {
        r.Error = e.Message;
        // The remote connection is open from here on, so this early exit has to close it just as
        // the normal end does.
        qData->CloseDB_Remote();
        return r;
    }
    for (hdr.First(); !hdr.Eof(); hdr.Next()) {
        ++r.Releases;
        const auto f = [&hdr](const char* name) { return hdr.FieldByName(QString::fromLatin1(name)).AsString(); };
        // The number is turned into text once and then quoted wherever it is used; the comparisons
        // cast it back, as in '42'::integer.
        const QString release = QString::number(hdr.FieldByName("ReleaseID").AsInteger());
        // A release already here keeps its Suite and Download.
        TInsertSQL h(QStringLiteral("vcSysUpgradeHdr"));
        h.Add(QStringLiteral("Suite"), q(f("Suite")));
        h.Add(QStringLiteral("ReleaseID"), q(release));
        for (const char* c : {"Version", "ReleaseDate", "UploadDate", "UploadTime", "Download"})
            h.Add(QString::fromLatin1(c), q(f(c)));
        runOne(h.Text() + QStringLiteral(" ON CONFLICT (Suite, ReleaseID) DO UPDATE SET Version = EXCLUDED.Version, "
                                         "ReleaseDate = EXCLUDED.ReleaseDate, UploadDate = EXCLUDED.UploadDate, "
                                         "UploadTime = EXCLUDED.UploadTime"),
               r);
        // The PDF follows in an update of its own because it needs a bound value, and it must come
        // after the upsert, which guarantees that the row exists. A PDF of 100 bytes or less
        // leaves the stored one as it is.
        const QByteArray pdf = hdr.FieldByName("PDFImage").AsBytes();
        if (pdf.size() > kMinBlob) {
            TUpdateSQL u(QStringLiteral("vcSysUpgradeHdr"));
            u.Set(QStringLiteral("PDFImage"), QStringLiteral("$1::bytea"));
            u.Where(QStringLiteral("Suite"), q(xSuite));
            u.Where(QStringLiteral("ReleaseID"), q(release) + QStringLiteral("::integer"));
            runBlob(u.Text(), pdf, r);
        }

        TQuery det(QStringLiteral("remQuery2"), &qData->RemoteDB);
        det.SQL << QStringLiteral("SELECT * FROM vcSysUpgradeDet ") << " WHERE Suite = " + q(xSuite)
                << " AND ReleaseID = " + q(release) + "::integer" << QStringLiteral(" ORDER BY RecID");
        try {
            det.Open();
        } catch (const EQorError& e) {
            sg_ShowError("999999", "SQL Error on Table: vcSysUpgrades :-\r" + e.Message, "CMN100",
                         "Download_Release_Details");
            // Only this release's tickets are passed over: its header row is already written, and
            // the loop moves on to the next release.
            continue;
        }
        for (det.First(); !det.Eof(); det.Next()) {
            const auto d = [&det](const char* name) { return det.FieldByName(QString::fromLatin1(name)).AsString(); };
            const QString custID = QString::number(det.FieldByName("CustID").AsInteger());
            // An update leaves the ticket's type as it was.
            TInsertSQL dt(QStringLiteral("vcSysUpgradeDet"));
            dt.Add(QStringLiteral("Suite"), q(d("Suite")));
            dt.Add(QStringLiteral("ReleaseID"), q(release));
            for (const char* c : {"ModCode", "TaskID", "TaskType", "Title"})
                dt.Add(QString::fromLatin1(c), q(d(c)));
            dt.Add(QStringLiteral("CustID"), q(custID));
            dt.Add(QStringLiteral("Notes"), q(d("Notes")));
            runOne(dt.Text() + QStringLiteral(" ON CONFLICT (Suite, ReleaseID, TaskID) DO UPDATE SET ModCode = "
                                              "EXCLUDED.ModCode, Title = EXCLUDED.Title, CustID = EXCLUDED.CustID, "
                                              "Notes = EXCLUDED.Notes"),
                   r);
            // Same order as for the PDF: the ticket's row first, then its image, found again by
            // the full key of suite, release and task.
            const QByteArray image = det.FieldByName("Images").AsBytes();
            if (image.size() > kMinBlob) {
                TUpdateSQL u(QStringLiteral("vcSysUpgradeDet"));
                u.Set(QStringLiteral("Images"), QStringLiteral("$1::bytea"));
                u.Where(QStringLiteral("Suite"), q(xSuite));
                u.Where(QStringLiteral("ReleaseID"), q(release) + QStringLiteral("::integer"));
                u.Where(QStringLiteral("TaskID"), q(d("TaskID")));
                runBlob(u.Text(), image, r);
            }
        }
    }
    hdr.Close();
    qData->CloseDB_Remote();
    return r;
}

// Statements includes the picture and document updates: a release with a PDF and two tickets, one
// of them with an image, makes 1 + 1 + 2 + 1 = 5 runs. If one was refused, the text says 1 of 5.
QString rn_RefreshMessage(const TReleaseRefresh& r)
{
    if (r.Failed == 0)
        return QStringLiteral("Release Notes Refreshedfrom the Cloud");
    return QStringLiteral("Release Notes Refreshed from the Cloud: %1 of %2 updates FAILED").arg(r.Failed).arg(r.Statements);
}
