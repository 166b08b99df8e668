/*
 * Shows the session, workstation and database details in a read-only dialog, with buttons that act
 * on the session. The constructor builds the widgets and wires the buttons. The first show event
 * runs the fill, which copies session globals into the fields and reads the configuration table.
 * Clicks and shortcut keys share one path through sg_Guard. Reload and upgrade check a user right
 * before they do anything, while the password and parameter actions just request another screen by
 * its kind. The registered function builds a new dialog for each request, so the values are read
 * again at each opening.
 */
#include "CMN902.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysAdmin.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysTillDBMods.h"
#include "QOR950.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace qor;

namespace {

// One name serves as registration kind, guard and error context and status bar text, so changing
// it also changes the kind that callers must request.
const QString kScreen = QStringLiteral("CMN902");

// Read-only rather than disabled, so the text can still be selected and copied. The parent widget
// owns the field, and nothing here deletes it.
QLineEdit* field(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setMinimumWidth(180);
    return e;
}

} // namespace

TfrmCMN902::TfrmCMN902(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmCMN902");
    setWindowTitle(QStringLiteral("Machine & System Information"));

    pgMain = new QTabWidget(this);
    pgMain->setObjectName("pgMain");

    auto* info = new QWidget(pgMain);
    edComputerName = field(info, "edComputerName");
    edUser = field(info, "edUser");
    edMACAddress = field(info, "edMACAddress");
    edUserGroup = field(info, "edUserGroup");
    edIPAddress = field(info, "edIPAddress");
    edWinUser = field(info, "edWinUser");
    chkKeepAlive = new QCheckBox(QStringLiteral("   Keep Alive"), info);
    chkKeepAlive->setObjectName("chkKeepAlive");
    // A check box has no read-only mode. Ignoring the mouse and refusing focus keeps the user from
    // toggling it without greying it out, while setChecked() in FormShow still works.
    chkKeepAlive->setAttribute(Qt::WA_TransparentForMouseEvents);
    chkKeepAlive->setFocusPolicy(Qt::NoFocus);
    edDBName = field(info, "edDBName");
    edDBHost = field(info, "edDBHost");
    edTillDBName = field(info, "edTillDBName");
    edTillDBHost = field(info, "edTillDBHost");
    edDBVersion = field(info, "edDBVersion");
    edUpgradeDate = field(info, "edUpgradeDate");
    auto* g = new QGridLayout(info);
    // Each logical column takes two grid columns, label then field: col 0 uses grid columns 0 and
    // 1, col 1 uses 2 and 3.
    const auto put = [g, info](int row, int col, const QString& caption, QWidget* w) {
        g->addWidget(new QLabel(caption, info), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    put(0, 0, QStringLiteral("Computer Name"), edComputerName);
    put(0, 1, QStringLiteral("Logged in User"), edUser);
    put(1, 0, QStringLiteral("MAC Address"), edMACAddress);
    put(1, 1, QStringLiteral("User  Group"), edUserGroup);
    put(2, 0, QStringLiteral("I.P. Address"), edIPAddress);
    put(2, 1, QStringLiteral("Windows User"), edWinUser);
    // Starts in the field column and spans three columns (1 to 3), which leaves room for the
    // longer caption with the minutes that FormShow may set.
    g->addWidget(chkKeepAlive, 3, 1, 1, 3);
    put(4, 0, QStringLiteral("Database Name"), edDBName);
    put(4, 1, QStringLiteral("Database Host"), edDBHost);
    put(5, 0, QStringLiteral("Till DB Name"), edTillDBName);
    put(5, 1, QStringLiteral("Till DB Host"), edTillDBHost);
    put(6, 0, QStringLiteral("DB Version"), edDBVersion);
    put(6, 1, QStringLiteral("Upgrade Date"), edUpgradeDate);
    // Row 7 holds no widget. It takes up the spare height so that rows 0 to 6 stay together at the
    // top.
    g->setRowStretch(7, 1);
    pgMain->addTab(info, QStringLiteral("System Information"));

    tsConnections = new QWidget(pgMain);
    tsConnections->setObjectName("tsConnections");
    // Creates one connection's box and stores its three fields in the members passed by reference,
    // so those pointers are unset until this has run. The prefix builds the object names: "Co"
    // gives edCoDriver, edCoHost and edCoDBName.
    const auto group = [this](const QString& caption, QLineEdit*& driver, QLineEdit*& host, QLineEdit*& name,
                              const QString& prefix) {
        auto* box = new QGroupBox(caption, tsConnections);
        auto* f = new QFormLayout(box);
        driver = field(box, "ed" + prefix + "Driver");
        host = field(box, "ed" + prefix + "Host");
        name = field(box, "ed" + prefix + "DBName");
        f->addRow(QStringLiteral("SQL Driver"), driver);
        f->addRow(QStringLiteral("Host"), host);
        f->addRow(QStringLiteral("DB Name"), name);
        return box;
    };
    auto* cv = new QVBoxLayout(tsConnections);
    cv->addWidget(group(QStringLiteral("[ Common Database '"), edCmnDriver, edCmnHost, edCmnDBName, "Cmn"));
    cv->addWidget(group(QStringLiteral("[ Corvane Database ]"), edCoDriver, edCoHost, edCoDBName, "Co"));
    cv->addWidget(group(QStringLiteral("[ Till Database ]"), edTillDriver, edTillHost, edTillName, "Till"));
    cv->addStretch();
    pgMain->addTab(tsConnections, QStringLiteral("DB Connection Info"));

    btnClose = new QPushButton(QStringLiteral("  Close"), this);
    btnClose->setObjectName("btnClose");
    btnRefresh = new QPushButton(QStringLiteral("Refresh Setting"), this);
    btnRefresh->setObjectName("btnRefresh");
    btnRefresh->setToolTip(QStringLiteral("F5"));
    btnUpgrade = new QPushButton(QStringLiteral("Upgrade Local Database"), this);
    btnUpgrade->setObjectName("btnUpgrade");
    btnUpgrade->setToolTip(QStringLiteral("F7"));
    btnPassword = new QPushButton(QStringLiteral("Change Password"), this);
    btnPassword->setObjectName("btnPassword");
    btnPassword->setToolTip(QStringLiteral("F9"));
    // The doubled ampersand is shown as a single one; a lone ampersand would be taken as a
    // mnemonic marker.
    btnParams = new QPushButton(QStringLiteral("View Params && Access Settngs"), this);
    btnParams->setObjectName("btnParams");
    btnParams->setToolTip(QStringLiteral("Alt+5"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnRefresh, btnUpgrade, btnPassword, btnParams})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnClose);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QStringLiteral("System and Machine Information"), 300);
    StatusBar->AddPanel(QString(), 300);

    auto* body = new QHBoxLayout;
    body->addWidget(pgMain, 1);
    body->addLayout(buttons);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(760, 380);

    // The shortcut clicks the button instead of calling the action, so a disabled button also
    // blocks its key and both ways pass the same guard. The handler keeps the bare routine
    // pointer, so pass string literals, which outlive the dialog. An empty key, as for Close,
    // creates no shortcut.
    const auto wire = [this](QPushButton* b, const QKeySequence& key, const char* routine, std::function<void()> run) {
        connect(b, &QPushButton::clicked, this, [run, routine] { sg_Guard(kScreen, QString::fromLatin1(routine), run); });
        if (!key.isEmpty()) {
            auto* s = new QShortcut(key, this);
            connect(s, &QShortcut::activated, b, &QPushButton::click);
        }
    };
    wire(btnClose, QKeySequence(), "btnCloseClick", [this] { close(); });
    wire(btnRefresh, QKeySequence(Qt::Key_F5), "btnRefreshClick", [this] { RefreshSetting(); });
    wire(btnUpgrade, QKeySequence(Qt::Key_F7), "btnUpgradeClick", [this] { UpgradeLocalDatabase(); });
    wire(btnPassword, QKeySequence(Qt::Key_F9), "btnPasswordClick", [this] { ChangePassword(); });
    wire(btnParams, QKeySequence(Qt::ALT | Qt::Key_5), "btnParamsClick", [this] { ViewParams(); });
}

void TfrmCMN902::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Show events can come more than once in a dialog's life. The flag is set before the fill, so
    // a message box opened during the fill cannot start a second one.
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmCMN902::FormShow()
{
    // Set here as well, so that filling the form by a direct call before it is shown is not
    // repeated by showEvent.
    m_shown = true;
    edComputerName->setText(xComputerName);
    edUser->setText(xUserCode + " - " + xUserName);
    edMACAddress->setText(xMACAddress);
    edUserGroup->setText(xUserGroup);
    edIPAddress->setText(xIPAddress);
    edWinUser->setText(xWinUserName);
    edDBName->setText(xDBDBase);
    edDBHost->setText(xDBHost);
    edTillDBName->setText(xLocalDBName);
    edTillDBHost->setText(xLocalHost);
    edCmnDriver->setText(xConnectorCommon);
    edCmnHost->setText(xCommonHost);
    edCmnDBName->setText(xCommonDBName);
    // The main and till databases appear on both tabs. Both places read the same globals, so
    // change them together.
    edCoDriver->setText(xConnectorCO);
    edCoHost->setText(xDBHost);
    edCoDBName->setText(xDBDBase);
    edTillDriver->setText(xConnectorLocal);
    edTillHost->setText(xLocalHost);
    edTillName->setText(xLocalDBName);

    // Only the first row is used. With no row, or after a reported SQL error, version and date
    // keep their text, which is empty on a new dialog, and the rest of the fill still runs.
    TQuery q(QStringLiteral("qryDBConfig"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT * FROM SYSDBConfig ");
    try {
        q.Open();
        if (!q.IsEmpty()) {
            edDBVersion->setText(q.FieldByName("DBVersion").AsString());
            edUpgradeDate->setText(q.FieldByName("DBUpdateDate").AsString());
        }
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: SYSDBConfig :-\r" + e.Message, kScreen, QString());
    }

    // Parameter 184 switches the display on and 185 supplies the minutes: "Y" and "15 " give a
    // ticked box reading "Keep Alive ( 15 Minutes )". With another value in 184 the box stays as
    // it was built, unticked and without minutes.
    if (sfqor_GetParamValue("SYS", 184) == QLatin1String("Y")) {
        chkKeepAlive->setChecked(true);
        chkKeepAlive->setText("   Keep Alive ( " + sfqor_GetParamValue("SYS", 185).trimmed() + " Minutes )");
    }
    // The connections are shown to a service log-in only.
    pgMain->setTabVisible(pgMain->indexOf(tsConnections), !xServiceUserCode.trimmed().isEmpty());
}

void TfrmCMN902::RefreshSetting()
{
    // Reloading changes what the whole session may do: a right of its own.
    if (!sfqor_CheckUserAccess(QStringLiteral("POS"), kParamReloadRight, QStringLiteral("Y")))
        return;
    // An empty string means success; otherwise it is the text to show to the user.
    const QString refusal = sinf_RefreshSettings();
    if (!refusal.isEmpty()) {
        dlg_MessageBox(refusal, "ERROR");
        return;
    }
    sg_ShowMessage(QStringLiteral("Parameters and Settings have been refreshed"), 0);
}

// The right is checked before the question, so a user without it is never asked to confirm. A
// refusal at either step leaves before the status bar or cursor is touched.
void TfrmCMN902::UpgradeLocalDatabase()
{
    if (!sfqor_CheckUserAccess(QStringLiteral("POS"), kTillUpgradeRight, QStringLiteral("Y")))
        return;
    if (!sg_AskYesNo(QStringLiteral("Local Database Upgrade"), QStringLiteral("Upgrade Local Database ?")))
        return;
    sg_ClearStatusMessage(StatusBar, 1);
    sg_SetCursor("SQL");
    sg_StatusMessage("Error", QStringLiteral("Upgrading Local Database. Please wait....."), StatusBar, 1);
    const QStringList failures = tb_Upgrade_LocalDB();
    // The status text and cursor are put back before the result is examined, so both the failure
    // and the success message appear without the wait state.
    sg_ClearStatusMessage(StatusBar, 1);
    sg_SetCursor("RESET");
    if (!failures.isEmpty()) {
        // Lists at most ten failures: of 14, the first 10 are shown and 4 left out. The dialog
        // stays open after a failure and closes only after a successful upgrade.
        sg_ShowWarning("Local Database Upgrade FAILED : the Local Database was NOT changed.\r\r" +
                           failures.mid(0, 10).join(QStringLiteral("\r")),
                       0);
        return;
    }
    sg_StatusMessage("Msg", QStringLiteral("Upgrading Local Database. COMPLETE"), StatusBar, 1);
    sg_ShowMessage(QStringLiteral("Local Database Upgraded"), 0);
    close();
}

void TfrmCMN902::ChangePassword()
{
    TDialogRequest r;
    r.Kind = QStringLiteral("CMN999B");
    // The user code travels as a request field, and the answer of the password screen is not used.
    r.Fields.insert("xUserCode", xUserCode);
    dlg_Show(r);
}

void TfrmCMN902::ViewParams()
{
    TDialogRequest r;
    r.Kind = QStringLiteral("QOR950");
    dlg_Show(r);
}

void TfrmCMN902::Register()
{
    // The dialog lives on the stack and exec() blocks until it closes, so it is destroyed before
    // the answer is returned. The answer is empty because this screen yields no choice.
    dlg_RegisterScreen(kScreen, [](const TDialogRequest&) {
        TfrmCMN902 f(QApplication::activeWindow());
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        return TDialogAnswer{};
    });
}
