/*
 * Runs a fingerprint log-in dialog that waits for a finger over one company's prints and turns a
 * match into a log-in. The first show starts FormShow, which fills the company list, opens the
 * reader and calls WaitForFinger. The reader's Finished signal then enters FingerRead, which
 * either accepts the dialog or goes round to WaitForFinger again. The derived screens supply the
 * prints, the user behind a match and the refusal text. m_gallery links the two halves, since the
 * match number is handed to MatchedUser, and xReturn tells both the caller and a delayed retry how
 * the screen stands.
 */
#include "BioLogIn.h"

#include "DataUCMN.h"
#include "DataUQOR.h"
#include "FingerReader.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysLogIn.h"
#include "SysLoginReads.h"
#include "SysMessages.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QComboBox>
#include <QDate>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace qor;

namespace {

// A reader that failed is tried again after this pause (a reader that
// protects itself from overheating refuses for a while).
constexpr int kRetryMs = 2000;

// The destructor puts the cursor back on each way out of the scope, including an early return or
// an exception.
struct TBusyCursor {
    TBusyCursor() { sg_SetCursor(QStringLiteral("BUSY")); }
    ~TBusyCursor() { sg_SetCursor(QStringLiteral("RESET")); }
};

// The screen's picture: a fingertip's ridges.
QPixmap fingerPicture()
{
    QPixmap pm(150, 190);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 84, 126), 4, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 7; ++i) {
        // Each ring is 9 wider on either side and 11 taller above and below than the one before,
        // all centred on (75, 95). Ring 0 is 24 by 36 at (63, 77); ring 6 is 132 by 168 at (9,
        // 11), so it ends at (141, 179), inside the 150 by 190 picture with room for the pen.
        const QRectF r(75 - 12 - i * 9, 95 - 18 - i * 11, 24 + i * 18, 36 + i * 22);
        // drawArc counts in sixteenths of a degree, hence the factor 16. Ring 0 runs from 20 to
        // 340 degrees and ring 6 from 44 to 316, so the gap on the right grows outwards from 40 to
        // 88 degrees.
        p.drawArc(r, (20 + i * 4) * 16, (320 - i * 8) * 16);
    }
    return pm;
}

// A stored password date, plus the group's days, before today: the
// password has expired. A date that is no date counts as expired.
bool passwordExpired()
{
    const QDate changed = QDate::fromString(xPswdDate.trimmed(), QStringLiteral("yyyy/MM/dd"));
    if (!changed.isValid())
        return true;
    // The dates are compared as texts, which order correctly because year, month and day are
    // zero-padded and stand in that order; sg_GetDate(0) has to give the same layout. The test is
    // strict: 2024/01/01 plus 30 days gives 2024/01/31, which still passes on that day and has
    // expired on 2024/02/01.
    return changed.addDays(xPswdExpDays).toString(QStringLiteral("yyyy/MM/dd")) < sg_GetDate(0);
}

} // namespace

// Only builds and connects the widgets. Loading waits for the first show, because LoadGallery and
// the other pure virtuals cannot be reached while the base class is still being constructed.
TfrmBioLogIn::TfrmBioLogIn(const QString& screenCode, QWidget* parent) : QDialog(parent), m_code(screenCode)
{
    setObjectName("frm" + screenCode);
    // Naming the title hint without a close hint leaves the title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    resize(560, 300);

    Reader = new plat::TFingerReader(this);

    imgFinger = new QLabel(this);
    imgFinger->setObjectName(QStringLiteral("imgFinger"));
    imgFinger->setPixmap(fingerPicture());
    imgFinger->setFixedSize(150, 190);
    imgFinger->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmbDatabase = new QComboBox(this);
    cmbDatabase->setObjectName(QStringLiteral("cmbDatabase"));
    cmbDatabase->setMaxVisibleItems(20);
    cmbDatabase->setToolTip(QStringLiteral("Select Company"));
    cmbDatabase->setMinimumWidth(240);

    lblPlaceFinger = new QLabel(QStringLiteral("Place your Finger on the Device"), this);
    lblPlaceFinger->setObjectName(QStringLiteral("lblPlaceFinger"));
    QFont big = lblPlaceFinger->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    lblPlaceFinger->setFont(big);
    lblOr = new QLabel(QStringLiteral("OR"), this);
    lblOr->setObjectName(QStringLiteral("lblOr"));
    lblCancelManual = new QLabel(QStringLiteral("Cancel to Log-in Manually"), this);
    lblCancelManual->setObjectName(QStringLiteral("lblCancelManual"));
    btnAbort = new QPushButton(QStringLiteral("Cancel"), this);
    btnAbort->setObjectName(QStringLiteral("btnAbort"));
    // Push buttons in a dialog are auto-default, so without this the Enter key could press Cancel.
    btnAbort->setAutoDefault(false);

    StatusBar = new TStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    // The order of these calls fixes the panel numbers used below: 1 for messages, 2 and 3 for the
    // texts FormShow fills in.
    StatusBar->AddPanel(screenCode, 62);
    StatusBar->AddPanel(QString(), 250);   // the messages
    StatusBar->AddPanel(QString(), 170);   // the program's description
    StatusBar->AddPanel(QString(), 100);   // its version

    auto* right = new QVBoxLayout;
    right->addWidget(cmbDatabase);
    right->addSpacing(12);
    right->addWidget(lblPlaceFinger, 0, Qt::AlignHCenter);
    right->addWidget(lblOr, 0, Qt::AlignHCenter);
    right->addWidget(lblCancelManual, 0, Qt::AlignHCenter);
    right->addStretch();
    right->addWidget(btnAbort, 0, Qt::AlignRight);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(14, 14, 14, 14);
    body->addWidget(imgFinger, 0, Qt::AlignTop);
    body->addLayout(right, 1);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);

    connect(btnAbort, &QPushButton::clicked, this,
            [this] { sg_Guard(m_code, "btnAbortClick", [this] { btnAbortClick(); }); });
    // Filling the list also changes the index, so m_loading keeps LoadSettings from starting a
    // wait for each step of the fill. FormShow starts the first wait itself.
    connect(cmbDatabase, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading && m_shown)
            sg_Guard(m_code, "cmbDatabaseChange", [this] { WaitForFinger(); });
    });
    connect(Reader, &plat::TFingerReader::Finished, this, [this](const plat::TFingerResult& r) {
        sg_Guard(m_code, "FingerRead", [this, r] { FingerRead(r); });
    });
    connect(Reader, &plat::TFingerReader::ImageReceived, this, [this](const QImage& image) {
        // The finger as the reader saw it, at the picture's top left.
        imgFinger->setPixmap(QPixmap::fromImage(image.scaled(imgFinger->size(), Qt::KeepAspectRatio)));
    });
}

// The reader is a child object and is deleted after this body, so it can still be told to stop
// here. This also covers ends that do not go through reject.
TfrmBioLogIn::~TfrmBioLogIn()
{
    Reader->Cancel();
}

void TfrmBioLogIn::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    // Set before FormShow runs, so that a further show event, even one arriving during the load,
    // does not start it again.
    m_shown = true;
    sg_Guard(m_code, "FormShow", [this] { FormShow(); });
}

void TfrmBioLogIn::reject()
{
    // Leaving the screen stops the reader's capture.
    Reader->Cancel();
    // Escape arrives here as well as the Cancel button, which is why the capture is stopped in
    // this override and not in btnAbortClick.
    QDialog::reject();
}

void TfrmBioLogIn::showMessage(const QString& kind, const QString& text)
{
    sg_StatusMessage(kind, text, StatusBar, 1);
}

QString TfrmBioLogIn::StatusText() const
{
    // The text of an owner-drawn panel is kept in the global xStatusText under the panel's number;
    // a panel that is not owner-drawn counts as showing no message.
    return StatusBar->Panel(1).OwnerDraw ? xStatusText[1] : QString();
}

void TfrmBioLogIn::FormShow()
{
    setWindowTitle(xEXEDescription);
    StatusBar->SetPanelText(2, xEXEDescription);
    StatusBar->SetPanelText(3, QStringLiteral("Version : ") + xEXEVersion);
    // Has to be set before WaitForFinger, because a retry after a failed reading goes ahead only
    // while this still says START.
    xReturn = QStringLiteral("START");
    sDBDisplayName.clear();
    LoadSettings();
    if (InitSensor())
        WaitForFinger();
}

void TfrmBioLogIn::LoadSettings()
{
    // Silences the list's change signal during the fill. Each way out of this method has to clear
    // it again, or choosing a company would no longer restart the reader.
    m_loading = true;
    cmbDatabase->clear();
    TQuery q(QStringLiteral("LoadSettings"), &cData->CorvaneCommon);
    lgn_PrepareDatabaseChoices(q);
    try {
        q.Open();
    } catch (const EQorError& e) {
        m_loading = false;
        sg_ShowError(QStringLiteral("900001"), "SQL Error on Table: vcSettings\r" + e.Message, m_code,
                     QStringLiteral("LoadSettings"));
        return;
    }
    if (q.Eof()) {
        m_loading = false;
        sg_ShowError(QStringLiteral("900002"), QStringLiteral("There are NO Company/Branches Loaded on the System"),
                     m_code, QStringLiteral("LoadSettings"));
        return;
    }
    for (; !q.Eof(); q.Next())
        cmbDatabase->addItem(q.FieldByName(QStringLiteral("DisplayName")).AsString());
    q.Close();
    cmbDatabase->setCurrentIndex(0);
    const QString last = sg_ReadSession(QStringLiteral("DBDisplayName"));
    if (!last.trimmed().isEmpty()) {
        const int i = sg_ComboIndexOf(last, cmbDatabase, 0);
        // The company named in the session is preselected; a name no longer in the list falls back
        // to the first entry.
        cmbDatabase->setCurrentIndex(i >= 0 ? i : 0);
    }
    m_loading = false;
}

bool TfrmBioLogIn::InitSensor()
{
    sg_ClearStatusMessage(StatusBar, 1);
    // The settings may name the reader's libfprint driver.
    if (!Reader->Open(xBDDeviceName.trimmed())) {
        showMessage(QStringLiteral("Error"), QStringLiteral("Initialializing Biometric Sensor FAILED"));
        return false;
    }
    SensorStarted();
    return true;
}

// Runs before the prints are loaded and again when a finger has arrived. It stops at the first
// failing step, and the record number is copied only after VerifyDatabase has accepted the name.
bool TfrmBioLogIn::companyChosen()
{
    const QString name = cmbDatabase->currentText();
    if (name.trimmed().isEmpty()) {
        showMessage(QStringLiteral("Error"), QStringLiteral("Select the Log-In Company"));
        cmbDatabase->setFocus();
        return false;
    }
    if (!VerifyDatabase(name)) {
        showMessage(QStringLiteral("Error"), QStringLiteral("Selected Database has NOT Settings Defined"));
        return false;
    }
    sliDBRecID = xDBRecID;
    return sli_GetCompanySettings();
}

bool TfrmBioLogIn::WaitForFinger()
{
    // The running capture is stopped before the gallery is emptied, so no match is reported
    // against prints of the previous company.
    Reader->Cancel();
    if (!Reader->IsOpen())
        return false;
    m_gallery = TBioGallery{};
    try {
        // The order matters: LoadGallery runs only once the company has been verified and its
        // settings read.
        if (!companyChosen() || !LoadGallery())
            return false;
    } catch (const EQorError&) {
        return false;   // reported where it happened
    }
    Reader->Match(m_gallery.Prints);
    return true;
}

void TfrmBioLogIn::FingerRead(const plat::TFingerResult& result)
{
    if (result.Failed) {
        showMessage(QStringLiteral("Error"), result.Error);
        // The timer belongs to this dialog and dies with it. When it fires, the screen must still
        // be open and undecided, and the reader idle, since choosing another company meanwhile may
        // already have started a new wait.
        QTimer::singleShot(kRetryMs, this, [this] {
            if (isVisible() && xReturn == "START" && !Reader->Busy())
                sg_Guard(m_code, "WaitForFinger", [this] { WaitForFinger(); });
        });
        return;
    }
    {
        TBusyCursor busy;
        sDBDisplayName = cmbDatabase->currentText();
        // tried separates a log-in refused by the sequence from a finger that never got that far,
        // for which companyChosen or MatchedUser has already shown the reason.
        bool loggedIn = false, tried = false;
        QString userCode, userPswd;
        try {
            if (companyChosen() && MatchedUser(result.Matched, userCode, userPswd)) {
                // The log-in sequence connects the company again.
                qData->Disconnect_QOR();
                tried = true;
                loggedIn = sli_LogIn(userCode, userPswd, xDBRecID, QString(), QString());
            }
        } catch (const EQorError&) {
            loggedIn = false;   // reported by the routine that failed
        }
        // The stored password served the log-in sequence only.
        const bool defaultPassword =
            loggedIn && !xDefaultUserPswd.trimmed().isEmpty() && userPswd.trimmed() == xDefaultUserPswd.trimmed();
        // Comes after the comparison with the default password, which still needs the text.
        userPswd.fill(QLatin1Char(' '));
        userPswd.clear();
        sbUserPswd.clear();
        // An EQorError thrown by sli_LogIn also ends here, as tried was set before the call.
        if (tried && !loggedIn)
            ShowLogInRefusal();
        if (loggedIn) {
            // Stays true when no change is due. A change that is asked for and not completed turns
            // it false, which skips any further request and sends the screen back to waiting.
            bool changed = true;
            if (defaultPassword)
                changed = ForcePasswordChange(userCode);
            if (changed && xPswdExp == "Y" && passwordExpired())
                changed = ForcePasswordChange(userCode);
            if (changed) {
                xReturn = QStringLiteral("OK");
                accept();
                return;
            }
        }
    }
    // The screen stays for the next finger.
    WaitForFinger();
}

bool TfrmBioLogIn::ForcePasswordChange(const QString& userCode)
{
    // FingerRead holds the busy cursor while this runs, so it is lifted for the dialog and put
    // back afterwards for the remaining steps.
    sg_SetCursor(QStringLiteral("RESET"));
    TDialogRequest r;
    r.Kind = QStringLiteral("CMN999A");
    r.Fields.insert(QStringLiteral("xUserCode"), userCode);
    const bool changed = dlg_Show(r).Result == "OK";
    sg_SetCursor(QStringLiteral("BUSY"));
    return changed;
}

void TfrmBioLogIn::btnAbortClick()
{
    // Set before the dialog closes, so the caller finds CANCEL and a pending retry sees that the
    // wait is over.
    xReturn = QStringLiteral("CANCEL");
    reject();
}
