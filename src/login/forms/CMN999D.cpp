/*
 * Fingerprint log-in that reaches the user in two steps: a match gives a template's BioID, and the
 * BioID gives the user. LoadGallery prepares the templates, then MatchedUser goes through
 * GetFPData and GetBioUser, which pass their results on in sBioID, sUserCode and m_userPswd. The
 * constructor also adds a title, a sensor line and the reader's feedback to the base screen.
 */
#include "CMN999D.h"

#include "FingerReader.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysSession.h"

#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QShortcut>
#include <QVBoxLayout>

using namespace qor;

TfrmCMN999D::TfrmCMN999D(QWidget* parent) : TfrmBioLogIn(QStringLiteral("CMN999D"), parent)
{
    lblTitle = new QLabel(QStringLiteral("Fingerprint Log-In"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont f = lblTitle->font();
    f.setPointSize(f.pointSize() + 5);
    f.setBold(true);
    lblTitle->setFont(f);
    lblSensorSN = new QLabel(this);
    lblSensorSN->setObjectName(QStringLiteral("lblSensorSN"));
    if (auto* v = qobject_cast<QVBoxLayout*>(layout())) {
        v->insertWidget(0, lblTitle, 0, Qt::AlignHCenter);
        // Index 2 counts the title just inserted at 0, so the sensor line lands below the first
        // item of the base layout.
        v->insertWidget(2, lblSensorSN, 0, Qt::AlignLeft);
    }
    // The shortcut sends Escape through btnAbortClick, so the key does the same work as the abort
    // handler.
    auto* acAbort = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(acAbort, &QShortcut::activated, this,
            [this] { sg_Guard(m_code, "acAbortExecute", [this] { btnAbortClick(); }); });
    // What the reader says about a scan it could not use.
    connect(Reader, &plat::TFingerReader::Feedback, this, [this](const QString& reason) {
        showMessage(QStringLiteral("Alert"), " Fingerprint quality not good, " + reason);
    });
}

void TfrmCMN999D::Register()
{
    dlg_RegisterScreen(QStringLiteral("CMN999D"), [](const TDialogRequest&) {
        TfrmCMN999D f;
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        TDialogAnswer a;
        a.Result = f.xReturn;
        return a;
    });
}

void TfrmCMN999D::SensorStarted()
{
    lblSensorSN->setText("Device Serial No: " + Reader->DeviceID());
    showMessage(QStringLiteral("Msg"), QStringLiteral("Sensor connected"));
}

bool TfrmCMN999D::LoadGallery()
{
    QList<TBioTemplate> rows;
    if (!sb_BioTemplates(rows, m_code) || rows.isEmpty())
        return false;   // no rows: nothing to match, nothing to say
    return sb_PrepareMatch(rows, m_gallery);
}

bool TfrmCMN999D::MatchedUser(int matched, QString& userCode, QString& userPswd)
{
    if (!GetFPData(matched))
        return false;
    userCode = sUserCode;
    userPswd = m_userPswd;
    // The password has been handed over, so the member is emptied at once; sUserCode stays.
    m_userPswd.clear();
    return true;
}

bool TfrmCMN999D::GetFPData(int matched)
{
    // matched is a position in Index, so valid values run from 0 to size - 1; a negative one is
    // refused too.
    if (matched < 0 || matched >= m_gallery.Index.size()) {
        showMessage(QStringLiteral("Error"), QStringLiteral("No biometric information found on Database"));
        return false;
    }
    showMessage(QStringLiteral("Msg"), QStringLiteral("Verify Succeed"));
    // Two lookups: with Index holding 4 and 7, a match of 1 leads to Rows[7], whose Key is the
    // BioID. A Key that is not a number gives 0.
    sBioID = m_gallery.Rows[m_gallery.Index[matched]].Key.toInt();
    return GetBioUser();
}

bool TfrmCMN999D::GetBioUser()
{
    // Filled as locals first, so a failed lookup leaves the last matched user unchanged.
    QString code, pswd;
    bool dbError = false;
    if (!sb_UserOfBioID(sBioID, code, pswd, dbError)) {
        // After a database error no "not found" message is shown, since the user may well exist.
        if (!dbError)
            showMessage(QStringLiteral("Error"), "User Code NOT FOUND on Database (" + sUserCode + ")");
        return false;
    }
    sUserCode = code;
    m_userPswd = pswd;
    return true;
}

void TfrmCMN999D::ShowLogInRefusal()
{
    showMessage(QStringLiteral("Error"), xErrMessage);
}
