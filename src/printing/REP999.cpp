/*
 * Copies one report definition, template blob included, from a remote database into the local
 * common one while a small modal dialog tells the user to wait. Run opens the dialog, its first
 * show event calls FormShow to read the settings and connect, and success starts a one-shot timer
 * whose slot does the copy and closes the dialog. The connection must stand before the copy, which
 * reads through qData->remQuery1. The outcome travels in xReturn, which Run hands back once exec
 * has ended.
 */
#include "REP999.h"

#include "DataUCMN.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysLoadCommon.h"
#include "SysMessages.h"
#include "SysSQLBuild.h"
#include "SysUnitOfWork.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>


using namespace qor;

QString xCloudDatabase = QStringLiteral("CorvaneControl");

namespace {
const QString kUnit = QStringLiteral("REP999");

// The text columns copied as they are, in table order.
QStringList copiedColumns()
{
    QStringList c{QStringLiteral("Suite"), QStringLiteral("ModCode"), QStringLiteral("RepName"),
                  QStringLiteral("Template"), QStringLiteral("Description")};
    // Six stems with five two-digit numbers give 30 names, SQL01 to SQL05 first. With the five
    // before and four after, 39 columns are copied, and both tables must have them all.
    // ReportTemplate is not among them because it is binary and goes as a parameter.
    for (const char* stem : {"SQL", "GroupBy", "OrderBy", "DesignSQL", "DesignGroupBy", "DesignOrderBy"})
        for (int n = 1; n <= 5; ++n)
            c << QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(n, 2, 10, QLatin1Char('0'));
    c << QStringLiteral("SysVersion") << QStringLiteral("DTODate") << QStringLiteral("DTOTime")
      << QStringLiteral("DTOUser");
    return c;
}
} // namespace

TfrmREP999::TfrmREP999(QWidget* parent) : QDialog(parent)
{
    setObjectName(kUnit);
    setWindowTitle(QStringLiteral("Downloading Report Template from Corvane Cloud"));
    auto* l = new QVBoxLayout(this);
    auto* head = new QLabel(QStringLiteral("Downloading Report Template from Corvane Cloud"), this);
    m_message = new QLabel(this);
    l->addWidget(head);
    l->addWidget(m_message);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    // During this second the event loop runs, so the dialog can paint and Escape can still cancel;
    // the copy itself blocks.
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TfrmREP999::TimerFired);
}

QString TfrmREP999::messageText() const { return m_message->text(); }

bool TfrmREP999::FormShow()
{
    if (!slc_GetControlSettings(QStringLiteral("CLOUDSVR"))) {
        sg_ShowError(QStringLiteral("999-01"), QStringLiteral("Cloud Server Settings NOT Defined"), kUnit,
                     QStringLiteral("FormShow"));
        return false;
    }
    // The log-in is held for the connection only and never shown.
    const QString host = xRetStr[1], connector = xRetStr[2], user = xRetStr[3], pswd = xRetStr[4];
    // xRetStr is shared, so the password's slot is emptied once the local copy exists. The copy
    // has to come first, or the connection would get an empty password.
    xRetStr[4].clear();
    bool open = false;
    try {
        open = qData->ConnectDB_Remote(connector, host, xCloudDatabase, user, pswd, QStringLiteral("N"));
    } catch (const EQorError&) {
        // The connection text names the server, never the password.
        sg_ShowError(QStringLiteral("999-02"), QStringLiteral("Error Connecting to Cloud\rHost : ") + host, kUnit,
                     QStringLiteral("FormShow"));
        return false;
    }
    // A failed connection can show as an exception or as a plain false; either way the timer is
    // not started.
    if (!open) {
        sg_ShowError(QStringLiteral("999-02"), QStringLiteral("Error Connecting to Cloud"), kUnit,
                     QStringLiteral("FormShow"));
        return false;
    }
    m_timer->start();
    return true;
}

void TfrmREP999::TimerFired()
{
    m_timer->stop();
    m_message->setText(QStringLiteral("\r\rDownloading Report Template : ") + xRepName +
                       QStringLiteral("\r\rPlease Wait....."));
    // The copy holds up the event loop, so pending events are handled first to get the new text
    // painted.
    QCoreApplication::processEvents();
    // The result is stored before the dialog closes, because Run reads it right after exec. A
    // failed copy also ends in accept, so only xReturn tells success, not the dialog's result
    // code.
    xReturn = Download_Cloud_Report();
    if (isVisible())
        accept();
}

bool TfrmREP999::Download_Cloud_Report()
{
    TQuery& q = qData->remQuery1;
    q.Close();
    q.SQL.clear();
    q.Params.clear();
    q.SQL << QStringLiteral("SELECT * FROM vcSysReports ") << QStringLiteral(" WHERE Suite = ") + sql_Quote(xSuite)
          << QStringLiteral(" AND RepName = ") + sql_Quote(xRepName);
    try {
        q.Open();
    } catch (const EQorError& e) {
        dlg_MessageBox(QStringLiteral("SQL Error on Target Table: vcSysReports ") + e.Message, QStringLiteral("ERROR"));
        return false;
    }
    if (q.IsEmpty()) {
        sg_ShowError(QStringLiteral("999-02"), QStringLiteral("Report Template: ") + xRepName +
                         QStringLiteral(" NOT ON Cloud"),
                     kUnit, QStringLiteral("Download_Cloud_Report"));
        q.Close();
        return false;
    }
    const QStringList cols = copiedColumns();
    TInsertSQL ins(QStringLiteral("vcSysReports"));
    QStringList sets;
    // Every column is inserted, but the two key columns stay out of the update list, since on a
    // conflict they already match. EXCLUDED is PostgreSQL's name for the row the insert proposed,
    // so an entry reads "Description = EXCLUDED.Description".
    for (const QString& c : cols) {
        ins.Add(c, sql_Quote(q.FieldByName(c).AsString()));
        if (c != QLatin1String("Suite") && c != QLatin1String("RepName"))
            sets << c + QStringLiteral(" = EXCLUDED.") + c;
    }
    // The placeholder goes in without sql_Quote; quoted, it would be stored as the text $1 instead
    // of taking the parameter given to Exec.
    ins.Add(QStringLiteral("ReportTemplate"), QStringLiteral("$1"));
    const QByteArray blob = q.FieldByName(QStringLiteral("ReportTemplate")).AsBytes();
    q.Close();
    // One key (Suite, RepName); the row and its template in one statement,
    // so a failure leaves the common database as it was.
    const QString sql = ins.Text() + QStringLiteral(" ON CONFLICT (Suite, RepName) DO UPDATE SET ") +
                        sets.join(QStringLiteral(", ")) + QStringLiteral(", ReportTemplate = EXCLUDED.ReportTemplate");
    try {
        // The template goes as bytea's hex text.
        TUnitOfWork tx(cData->CorvaneCommon);
        // Bytes 0A FF travel as \x0aff; an empty template travels as \x alone, which is an empty
        // bytea.
        const TRows r = tx.Exec(sql, {QStringLiteral("\\x") + QString::fromLatin1(blob.toHex())});
        tx.Commit();
        return r.Affected() > 0;
    } catch (const std::exception& e) {
        xLogMessage = QStringLiteral("vcSysReports: ") + xRepName;
        sg_ShowError(QStringLiteral("999-03"), QStringLiteral("SQL Error on Target Table: vcSysReports\r") +
                         QString::fromUtf8(e.what()),
                     kUnit, QStringLiteral("Download_Cloud_Report"));
        return false;
    }
}

void TfrmREP999::keyPressEvent(QKeyEvent* event)
{
    // Stopping the timer keeps a copy that has not begun from starting after the dialog is gone.
    if (event->key() == Qt::Key_Escape) {
        m_timer->stop();
        xReturn = false;
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmREP999::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the dialog is shown again, so the flag limits connecting to
    // one try per dialog.
    if (m_started)
        return;
    m_started = true;
    // The show event runs before exec has entered its event loop, so the reject is queued; it
    // fires once the loop runs and can then end it.
    if (!FormShow())
        QTimer::singleShot(0, this, &QDialog::reject);
}

bool TfrmREP999::Run(const QString& repName, const QString& modCode)
{
    TfrmREP999 f;
    // The name must be set before exec, whose show event sets the work going.
    f.xRepName = repName;
    f.xModCode = modCode;
    f.exec();
    return f.xReturn;
}
