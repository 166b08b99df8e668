/*
 * Runs the log-in dialog and the company list that can be opened from it. The first show fills the
 * company box, preselects the last one used and loads its background; pressing OK then checks the
 * fields, verifies the database, connects the till database, logs in, upgrades the till schema and
 * forces a password change where needed, in that order. A refusal on the way leaves the dialog
 * open with a message in the status bar. The dialogs reach each other through dlg_Show and the
 * kinds set up in Register, while the log-in results are read from session globals such as
 * xPswdExp and xErrMessage.
 */
#include "CMN999.h"

#include "DataUCMN.h"
#include "DataUTIL.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridFind.h"
#include "SysGuard.h"
#include "SysLogIn.h"
#include "SysLogInControl.h"
#include "SysLogInForms.h"
#include "SysLoginReads.h"
#include "SysMachine.h"
#include "SysMessages.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace qor {
// Empty until FormShow copies kTillTarget into it; upgradeLocalDB compares against it, so the
// screen must have been shown first.
QString xLocalDBTarget;
} // namespace qor

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("CMN999");
const QString kTillTarget = QStringLiteral("14.47.41");

// The hourglass while a press runs; every way out of the press, an error
// included, puts the cursor back.
struct TBusyCursor {
    // Hold this in a named local: an unnamed temporary is destroyed at the end of its own
    // statement and would put the cursor back before the work starts.
    TBusyCursor() { sg_SetCursor(QStringLiteral("BUSY")); }
    ~TBusyCursor() { sg_SetCursor(QStringLiteral("RESET")); }
};

// The picture the screen shows until a database entry brings its own.
QPixmap defaultBackground(const QSize& size)
{
    // A new pixmap has undefined contents; the gradient covers the whole rectangle, so nothing of
    // them remains.
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0.0, QColor(18, 42, 74));
    g.setColorAt(0.55, QColor(30, 84, 126));
    g.setColorAt(1.0, QColor(42, 128, 150));
    p.fillRect(pm.rect(), g);
    // A few soft arcs behind the panels.
    p.setPen(QPen(QColor(255, 255, 255, 28), 18));
    // The circles share a centre outside the lower left corner and have radii of 260, 350, 440 and
    // 530, so only parts of them cross the picture. For 600 by 290 the centre is (-60, 330).
    for (int i = 0; i < 4; ++i) {
        const int r = 260 + i * 90;
        p.drawEllipse(QPoint(-60, size.height() + 40), r, r);
    }
    return pm;
}

// The log-in logo: the suite's mark and name.
QPixmap logInLogo()
{
    const int w = 190, h = 190;
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The mark: a rounded square with a "C" cut into it.
    const QRectF mark(w / 2.0 - 44, 12, 88, 88);
    QPainterPath box;
    box.addRoundedRect(mark, 20, 20);
    QLinearGradient g(mark.topLeft(), mark.bottomRight());
    g.setColorAt(0, QColor(255, 196, 64));
    g.setColorAt(1, QColor(238, 122, 36));
    p.fillPath(box, g);
    p.setPen(QPen(Qt::white, 11, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
    // at 45 degrees and sweeping 270 leaves the gap on the right, which makes the "C".
    p.drawArc(mark.adjusted(22, 22, -22, -22), 45 * 16, 270 * 16);
    // The name and the module.
    QFont f = p.font();
    f.setPointSize(19);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 108, w, 34), Qt::AlignCenter, QStringLiteral("CORVANE"));
    f.setPointSize(10);
    f.setBold(false);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    p.setFont(f);
    p.setPen(QColor(220, 232, 242));
    p.drawText(QRect(0, 142, w, 22), Qt::AlignCenter, QStringLiteral("Point of Sale"));
    return pm;
}

// Caps a long list for a message box: 12 lines with a count of 10 give the first ten and "... and
// 2 more", while 10 or fewer come back whole.
QString firstLines(const QStringList& lines, int count)
{
    QStringList shown = lines.mid(0, count);
    if (lines.size() > count)
        shown << QStringLiteral("... and %1 more").arg(lines.size() - count);
    return shown.join(QLatin1Char('\r'));
}

// The white panel of the log-in fields, with rounded corners. Painted here
// rather than by a style sheet, which would hide the password edit's "#".
class TLogInPanel : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // QFrame's own painting is not called, so a frame style set on the panel would not show. The
    // alpha of 238 lets a little of the background through.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 238));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

} // namespace

// ====================================================================== TfrmCMN999

TfrmCMN999::TfrmCMN999(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCMN999"));
    // Fixed border and no system menu: the screen is left by OK or Cancel.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setFixedSize(600, 310);

    // Kept out of the layouts so that it can lie under everything; resizeEvent gives it its
    // geometry and lower() below keeps it behind the logo and the panel.
    imgBackground = new QLabel(this);
    imgBackground->setObjectName(QStringLiteral("imgBackground"));
    imgBackground->setScaledContents(true);
    imgBackground->setPixmap(defaultBackground(QSize(600, 290)));

    ImgLogInLogo = new QLabel(this);
    ImgLogInLogo->setObjectName(QStringLiteral("ImgLogInLogo"));
    ImgLogInLogo->setPixmap(logInLogo());
    ImgLogInLogo->setFixedSize(190, 190);
    ImgLogInLogo->setAttribute(Qt::WA_TranslucentBackground);

    auto* panel = new TLogInPanel(this);
    panel->setObjectName(QStringLiteral("pnlLogIn"));
    auto* title = new QLabel(QStringLiteral("Log In"), panel);
    QFont tf = title->font();
    tf.setPointSize(tf.pointSize() + 5);
    tf.setBold(true);
    title->setFont(tf);
    title->setStyleSheet(QStringLiteral("color: rgb(18, 42, 74);"));
    auto* subtitle = new QLabel(QStringLiteral("Enter your user code and password"), panel);
    subtitle->setStyleSheet(QStringLiteral("color: rgb(96, 110, 126);"));

    edUserCode = slif_CodeEdit(panel, QStringLiteral("edUserCode"), false);
    // Passwords are at most 10 characters; a support person's service code
    // (see sli_ServiceCode) is longer.
    edUserPswd = slif_CodeEdit(panel, QStringLiteral("edUserPswd"), true, 32);
    cmbDatabase = new QComboBox(panel);
    cmbDatabase->setObjectName(QStringLiteral("cmbDatabase"));
    cmbDatabase->setMaxVisibleItems(20);
    cmbDatabase->setMinimumWidth(200);
    lblSelectDB = new QLabel(QStringLiteral("<u>Select Company</u>"), panel);
    lblSelectDB->setObjectName(QStringLiteral("lblSelectDB"));
    lblSelectDB->setCursor(Qt::PointingHandCursor);
    lblSelectDB->setToolTip(QStringLiteral("List the log-in databases (F1)"));
    lblSelectDB->setStyleSheet(QStringLiteral("color: rgb(30, 84, 160);"));
    // A QLabel has no clicked signal, so eventFilter picks up the mouse release instead.
    lblSelectDB->installEventFilter(this);

    btnOK = new QPushButton(QStringLiteral("OK"), panel);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), panel);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Buttons in a QDialog are auto-default unless told otherwise and would answer Enter, which
    // here belongs to the two edits.
    for (QPushButton* b : {btnOK, btnCancel}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(86);
    }

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(8);
    fields->addWidget(new QLabel(QStringLiteral("User Code"), panel), 0, 0);
    fields->addWidget(edUserCode, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Password"), panel), 1, 0);
    fields->addWidget(edUserPswd, 1, 1);
    fields->addWidget(lblSelectDB, 2, 0);
    fields->addWidget(cmbDatabase, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* pv = new QVBoxLayout(panel);
    pv->setContentsMargins(20, 16, 20, 16);
    pv->addWidget(title);
    pv->addWidget(subtitle);
    pv->addSpacing(10);
    pv->addLayout(fields);
    pv->addStretch();
    pv->addLayout(buttons);

    StatusBar = new TStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    // Panels are addressed by position: refuse and upgradeLocalDB write to 1, FormShow to 2 and 3.
    // Inserting a panel shifts those numbers.
    StatusBar->AddPanel(kScreen, 62);
    StatusBar->AddPanel(QString(), 250);   // the status messages
    StatusBar->AddPanel(QString(), 170);   // the program's description
    StatusBar->AddPanel(QString(), 100);   // its version

    auto* body = new QHBoxLayout;
    body->setContentsMargins(18, 18, 18, 18);
    body->setSpacing(18);
    body->addWidget(ImgLogInLogo, 0, Qt::AlignVCenter);
    body->addWidget(panel, 1);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    imgBackground->lower();

    connect(btnOK, &QPushButton::clicked, this, [this] { sg_Guard(kScreen, "btnOKClick", [this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this,
            [this] { sg_Guard(kScreen, "btnCancelClick", [this] { btnCancelClick(); }); });
    connect(edUserCode, &QLineEdit::returnPressed, this, [this] { edUserPswd->setFocus(); });
    // Enter on a blank password does nothing. Otherwise it goes through click(), so it takes the
    // same guarded path as the mouse.
    connect(edUserPswd, &QLineEdit::returnPressed, this, [this] {
        if (!edUserPswd->text().trimmed().isEmpty())
            btnOK->click();
    });
    // A shortcut works across its whole window by default, so F1 opens the list whichever field
    // has the focus.
    auto* acSelectDB = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(acSelectDB, &QShortcut::activated, this,
            [this] { sg_Guard(kScreen, "acSelectDBExecute", [this] { acSelectDBExecute(); }); });
}

void TfrmCMN999::Register()
{
    // The result is read from xReturn after exec returns, not from the dialog code, so each way of
    // closing that callers must recognise has to set xReturn first.
    dlg_RegisterScreen(QStringLiteral("CMN999"), [](const TDialogRequest&) {
        TfrmCMN999 f;
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        TDialogAnswer a;
        a.Result = f.xReturn;
        return a;
    });
}

void TfrmCMN999::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // FormShow must run once only: a repeat would put xReturn back to "START" and reload the
    // company box over the user's choice.
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

// Fits the background to the area above the status bar. The constructor fixes the size before
// StatusBar exists, but Qt holds back the resize event of a hidden widget until it is shown, so
// the pointer is set by the time this runs.
void TfrmCMN999::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    imgBackground->setGeometry(0, 0, width(), height() - StatusBar->sizeHint().height());
}

void TfrmCMN999::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    // Escape is taken here because QDialog would reject without setting xReturn to "CANCEL".
    case Qt::Key_Escape:
        sg_Guard(kScreen, "btnCancelClick", [this] { btnCancelClick(); });
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;   // Enter moves between the fields; OK is pressed from the password
    default:
        QDialog::keyPressEvent(e);
    }
}

bool TfrmCMN999::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblSelectDB && event->type() == QEvent::MouseButtonRelease) {
        sg_Guard(kScreen, "lblSelectDBClick", [this] { acSelectDBExecute(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmCMN999::FormShow()
{
    xLocalDBTarget = kTillTarget;
    setWindowTitle(xEXEDescription);
    StatusBar->SetPanelText(2, xEXEDescription);
    StatusBar->SetPanelText(3, QStringLiteral("Version : ") + xEXEVersion);
    xReturn = QStringLiteral("START");
    sDBDisplayName.clear();
    edUserCode->setFocus();
    LoadSettings();
}

// Fills the company box and settles which entry is preselected. On a failed query or no rows it
// returns early with the box empty, the default background stays, and btnOKClick then refuses for
// want of a company.
void TfrmCMN999::LoadSettings()
{
    cmbDatabase->clear();
    TQuery q(QStringLiteral("LoadSettings"), &cData->CorvaneCommon);
    lgn_PrepareDatabaseChoices(q, true);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("900001"), "SQL Error on Table: vcSettings\r" + e.Message, kScreen,
                     QStringLiteral("LoadSettings"));
        return;
    }
    if (q.Eof()) {
        sg_ShowError(QStringLiteral("900002"), QStringLiteral("There are NO Company/Branches Loaded on the System"),
                     kScreen, QStringLiteral("LoadSettings"));
        return;
    }
    for (; !q.Eof(); q.Next())
        cmbDatabase->addItem(q.FieldByName(QStringLiteral("DisplayName")).AsString());
    cmbDatabase->setCurrentIndex(0);

    sLastLogIn = sg_ReadSession(QStringLiteral("DBDisplayName"));
    if (!sLastLogIn.trimmed().isEmpty()) {
        // A remembered name that is no longer listed gives a negative index and falls back to the
        // first entry. sLastLogIn itself keeps the name as read, and LoadLogInImages looks up by
        // that.
        const int i = sg_ComboIndexOf(sLastLogIn, cmbDatabase, 0);
        cmbDatabase->setCurrentIndex(i >= 0 ? i : 0);
    }
    LoadLogInImages();
}

// Failure here costs only the picture: after an error, no row, or a column that is null, empty or
// not a readable image, the background stays as it was and the log-in can go on.
void TfrmCMN999::LoadLogInImages()
{
    TQuery q(QStringLiteral("LoadLogInImages"), &cData->CorvaneCommon);
    lgn_PrepareLogInImages(q, sLastLogIn);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: VCSettings :-\r" + e.Message, kScreen, QString());
        return;
    }
    if (q.Eof())
        return;
    for (const char* column : {"Img01", "Img02"}) {
        const TField f = q.FieldByName(QString::fromLatin1(column));
        if (f.IsNull())
            continue;
        const QByteArray data = f.AsBytes();
        QPixmap pm;
        if (!data.isEmpty() && pm.loadFromData(data))
            imgBackground->setPixmap(pm);
    }
}

// Puts the reason in the message panel and moves the focus to the field at fault; a null focus
// leaves it where it is. It returns nothing, so callers can write "return refuse(...)" to report
// and leave in one step.
void TfrmCMN999::refuse(const QString& text, QWidget* focus)
{
    sg_StatusMessage(QStringLiteral("Error"), text, StatusBar, 1);
    if (focus)
        focus->setFocus();
}

// Carries one log-in attempt from the field checks to accept(). Each early return leaves the
// dialog open with xReturn unchanged, so the next press starts the whole sequence again, and
// TBusyCursor restores the cursor on each of these exits.
void TfrmCMN999::btnOKClick()
{
    TBusyCursor busy;
    sg_ClearStatusMessage(StatusBar, 1);
    sDBDisplayName = cmbDatabase->currentText();
    const QString userCode = edUserCode->text();
    const QString password = edUserPswd->text();

    // What can be told without a database first.
    if (userCode.trimmed().isEmpty())
        return refuse(QStringLiteral("User Code Cannot be Blank"), edUserCode);
    if (password.trimmed().isEmpty())
        return refuse(QStringLiteral("Please enter your Password"), edUserPswd);
    if (sDBDisplayName.trimmed().isEmpty())
        return refuse(QStringLiteral("Select the Log-In Company"), cmbDatabase);
    if (!VerifyDatabase(sDBDisplayName))
        return refuse(QStringLiteral("Selected Database has NOT Settings Defined"), cmbDatabase);
    // Tested as a prefix after trimming and upper-casing, so " system1" is refused just like
    // "SYSTEM".
    if (userCode.trimmed().toUpper().startsWith(QLatin1String("SYSTEM")))
        return refuse(QStringLiteral("The SYSTEM user code is RESERVED"), edUserCode);

    // Comes before sli_LogIn and outside the try below, so an error thrown here leaves btnOKClick
    // altogether and goes to the sg_Guard around it.
    tData->ConnectDB_TIL();

    // The log-in itself; nothing is changed in the till database before the
    // user's password has been accepted.
    bool loggedIn = false;
    try {
        loggedIn = sli_LogIn(userCode, password, xDBRecID, QString(), QString());
    } catch (const EQorError& e) {
        // Already reported by the log-in sequence; the screen stays open.
        return refuse(e.Message.section(QLatin1Char('\r'), 0, 0), nullptr);
    }
    // A refusal without an exception leaves its reason in xErrMessage.
    if (!loggedIn)
        return refuse(xErrMessage, nullptr);

    upgradeLocalDB();

    // A blank default password switches this check off; otherwise typing the default forces a
    // change. If the change is not completed the screen stays open and xReturn is not set to "OK",
    // even though sli_LogIn has already succeeded.
    if (!xDefaultUserPswd.trimmed().isEmpty() && password.trimmed() == xDefaultUserPswd) {
        if (!ForcePasswordChange()) {
            edUserCode->setFocus();
            return;
        }
    }
    // Only a group marked "Y" has its password date looked at, so an unreadable date does not
    // trouble the others.
    if (xPswdExp == "Y" && passwordExpired()) {
        if (!ForcePasswordChange()) {
            edUserCode->setFocus();
            return;
        }
    }
    xReturn = QStringLiteral("OK");
    accept();
}

// Brings the till database up to this program's schema version when the
// version recorded for this workstation is older (number by number). A run with failures
// records no version, so the next log-in tries again.
void TfrmCMN999::upgradeLocalDB()
{
    slic_ReadTillDBVersion();
    // An equal or newer recorded version leaves the till database untouched.
    if (sg_CompareVersions(xLocalDBTarget, xLocalDBVersion) <= 0)
        return;
    sg_StatusMessage(QStringLiteral("Warn"), QStringLiteral("Local DB Upgrade in Progress.   Please wait....."),
                     StatusBar, 1);
    QStringList failures;
    const bool upgraded = slic_UpgradeTillDB(xLocalDBTarget, &failures);
    sg_ClearStatusMessage(StatusBar, 1);
    // There are two ways to fail: upgrade steps that went wrong are listed in failures, while an
    // empty list means that only recording the version failed, with the reason in xErrMessage.
    // Either way the user is warned and the log-in goes on.
    if (upgraded)
        return;
    sg_SetCursor(QStringLiteral("RESET"));
    if (!failures.isEmpty())
        sg_ShowWarning("Local DB Upgrade FAILED : the Local DB Version was NOT updated.\r"
                       "The upgrade runs again at the next log-in.\r\r" +
                           firstLines(failures, 10),
                       0);
    else
        sg_ShowWarning("Local DB Upgrade : the Local DB Version could NOT be recorded.\r" + xErrMessage, 0);
    // The press is still running after the warning, so the hourglass returns; the TBusyCursor in
    // btnOKClick clears it at the end.
    sg_SetCursor(QStringLiteral("BUSY"));
}

// A group whose passwords expire: the last change plus the group's days
// sorts before today. A password date that is no date cannot show when the
// password was set, so it counts as expired.
bool TfrmCMN999::passwordExpired() const
{
    const QDate changed = QDate::fromString(xPswdDate.trimmed(), QStringLiteral("yyyy/MM/dd"));
    if (!changed.isValid())
        return true;
    // Year, month and day with leading zeros sort as text in date order, so both sides must keep
    // this format. A change on 2024/01/31 with 30 days gives 2024/03/01: the password still works
    // on that day and counts as expired from 2024/03/02.
    return changed.addDays(xPswdExpDays).toString(QStringLiteral("yyyy/MM/dd")) < sg_GetDate(0);
}

// Hands the user code to the CMN999A dialog and takes any result but "OK" as not changed. The
// hourglass is lifted while the user types and set again afterwards, because btnOKClick is still
// at work when it calls this.
bool TfrmCMN999::ForcePasswordChange()
{
    sg_SetCursor(QStringLiteral("RESET"));
    TDialogRequest r;
    r.Kind = QStringLiteral("CMN999A");
    r.Fields.insert(QStringLiteral("xUserCode"), xUserCode);
    const bool changed = dlg_Show(r).Result == "OK";
    sg_SetCursor(QStringLiteral("BUSY"));
    return changed;
}

void TfrmCMN999::btnCancelClick()
{
    xReturn = QStringLiteral("CANCEL");
    reject();
}

void TfrmCMN999::acSelectDBExecute()
{
    TDialogRequest r;
    r.Kind = QStringLiteral("CMN999E");
    const QString name = dlg_Show(r).Fields.value(QStringLiteral("xDBName"));
    // The list hands back an empty name when nothing was chosen; the current company is then kept.
    if (name.trimmed().isEmpty())
        return;
    // Needs the whole name to match. A name the company box does not hold selects the first entry
    // instead.
    const int i = cmbDatabase->findText(name, Qt::MatchExactly);
    if (i >= 0) {
        cmbDatabase->setCurrentIndex(i);
        edUserCode->setFocus();
    } else if (cmbDatabase->count() > 0) {
        cmbDatabase->setCurrentIndex(0);
    }
}

// ====================================================================== TfrmCMN999E

TfrmCMN999E::TfrmCMN999E(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCMN999E"));
    setWindowTitle(QStringLiteral("Select Log-in Database "));
    resize(420, 360);

    m_model = new QStandardItemModel(0, 1, this);
    // The same name, "DisplayName", is used by AddColumn below and by SourceText in SelectCurrent;
    // keep the three in step.
    m_model->setHorizontalHeaderLabels({QStringLiteral("DisplayName")});

    grdDatabases = new TSysGrid(this);
    grdDatabases->setObjectName(QStringLiteral("grdDatabases"));
    grdDatabases->AddColumn(QStringLiteral("DisplayName"), QStringLiteral("Company"), 380);
    grdDatabases->SetGroupByBoxVisible(false);
    grdDatabases->SetColumnFiltering(false);
    grdDatabases->SetIncrementalSearch(true);
    grdDatabases->SetFindPanel(true);
    grdDatabases->SetSourceModel(m_model);
    grdDatabases->View()->horizontalHeader()->setStretchLastSection(true);
    // pnlFind and edFind only point at widgets that belong to the grid's find panel; they are not
    // created here.
    pnlFind = grdDatabases->FindPanel();
    pnlFind->setObjectName(QStringLiteral("pnlFind"));
    edFind = grdDatabases->FindPanel()->edtFind;
    edFind->setObjectName(QStringLiteral("edFind"));
    // Both the table view and the find edit can hold the focus, so both are filtered for Enter and
    // Escape.
    grdDatabases->View()->installEventFilter(this);
    edFind->installEventFilter(this);

    auto* v = new QVBoxLayout(this);
    v->addWidget(grdDatabases, 1);

    connect(grdDatabases, &TSysGrid::RowDoubleClicked, this,
            [this] { sg_Guard(QStringLiteral("CMN999E"), "grdDblClick", [this] { SelectCurrent(); }); });
}

void TfrmCMN999E::Register()
{
    dlg_RegisterScreen(QStringLiteral("CMN999E"), [](const TDialogRequest&) {
        TfrmCMN999E f;
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        TDialogAnswer a;
        // The result follows from the name alone, not from how the dialog was closed, so a path
        // that cancels must leave xDBName empty.
        a.Result = f.xDBName.trimmed().isEmpty() ? QStringLiteral("CANCEL") : QStringLiteral("OK");
        a.Fields.insert(QStringLiteral("xDBName"), f.xDBName);
        return a;
    });
}

void TfrmCMN999E::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmCMN999E::FormShow()
{
    xDBName.clear();
    m_model->removeRows(0, m_model->rowCount());
    TQuery q(QStringLiteral("CMN999E"), &cData->CorvaneCommon);
    lgn_PrepareDatabaseNames(q);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: vcSettings :-\r" + e.Message, kScreen,
                     QStringLiteral("FormShow"));
        // This runs inside the show event, before exec has entered its event loop, so a direct
        // reject would have no loop to end. The queued call arrives once the loop is running.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    // The name is taken by position, so it must stay the first column of the query.
    for (; !q.Eof(); q.Next())
        m_model->appendRow(new QStandardItem(q.Fields(0).AsString()));
    grdDatabases->View()->setFocus();
    if (m_model->rowCount() == 0)
        return;
    grdDatabases->SetCurrentSourceRow(0);
    OpenFind(QString());
}

int TfrmCMN999E::RowCount() const
{
    return grdDatabases->RecordCount();
}

// Works with source rows, which need not match the rows on display once the list is filtered. With
// no current row it takes the first one displayed, so typing a few letters and pressing Enter is
// enough. With nothing displayed it returns and the dialog stays open.
void TfrmCMN999E::SelectCurrent()
{
    int source = grdDatabases->CurrentSourceRow();
    if (source < 0 && grdDatabases->RecordCount() > 0)
        source = grdDatabases->Model()->SourceRow(0);
    if (source < 0)
        return;
    xDBName = grdDatabases->SourceText(source, QStringLiteral("DisplayName"));
    accept();
}

void TfrmCMN999E::OpenFind(const QString& text)
{
    // The new text is added to what the edit already holds: "Ab" with "c" searches for "Abc", and
    // an empty string opens the panel with its text unchanged.
    grdDatabases->FindPanel()->Open(edFind->text() + text);
}

void TfrmCMN999E::CloseFind()
{
    grdDatabases->FindPanel()->Close();
}

void TfrmCMN999E::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Escape works in two steps: the first closes the find panel, the next clears the name,
        // which Register reads as "CANCEL", and leaves the dialog.
        if (pnlFind->isVisible()) {
            CloseFind();
        } else {
            xDBName.clear();
            reject();
        }
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        sg_Guard(kScreen, "grdKeyPress", [this] { SelectCurrent(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

// Sees the keys of the view and the find edit before they do. Enter, and Escape with the find
// panel closed, are passed to keyPressEvent and consumed, so each is handled once.
bool TfrmCMN999E::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    // Esc with the find panel open is the grid's: it closes the panel
    if (k->key() == Qt::Key_Escape && grdDatabases->FindPanelOpen())
        return QDialog::eventFilter(watched, event);
    if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        keyPressEvent(k);
        return true;
    }
    if (watched == edFind && (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up)) {
        // The arrows move through the rows found while typing goes on.
        QTableView* view = grdDatabases->View();
        // These are the rows on display, not the source rows, so the arrows step through the
        // matches only.
        const int rows = view->model()->rowCount();
        // Keeps the step inside the list: on the last of five rows Down gives 5, held at 4. With
        // no current row the index is -1, so Down leads to row 0 and so does Up.
        const int row = qBound(0, view->currentIndex().row() + (k->key() == Qt::Key_Down ? 1 : -1), rows - 1);
        if (rows > 0)
            view->setCurrentIndex(view->model()->index(row, 0));
        return true;
    }
    // any other key typed in the grid opens the grid's find panel with it
    return QDialog::eventFilter(watched, event);
}
