/*
 * Checks at start-up that the running program matches the version kept for it in vcVersions, and
 * shows a blocking notice when it does not. sg_CheckEXEVersion reads the record, or adds one on a
 * first run, and keeps the value read in the qor global xSystemVersion. On a difference
 * sg_ShowVersionMismatch sends both versions through the dialog seam to the screen that Register
 * set up. The screen answers in xReturn, and an answer other than "OK" makes the check fail.
 */
#include "CMN010.h"

#include "DataUCMN.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysStatusBar.h"
#include "SysSQLBuild.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qor;

namespace qor {
QString xSystemVersion;
}

// Cuts at the first point, so "qorPOS.exe" gives "qorPOS"; a name without a point is used whole.
// Look-up, insert and update must share this key or they would miss each other's row.
QString sg_VersionProgramName()
{
    const int dot = xEXEName.indexOf('.');
    return dot < 0 ? xEXEName : xEXEName.left(dot);
}

bool sg_CheckEXEVersion()
{
    const QString program = sg_VersionProgramName();
    QString version = QStringLiteral("0.0.0");
    TQuery q(QStringLiteral("Versions"), &cData->CorvaneCommon);
    q.SQL << "SELECT Version, Description " << " FROM vcVersions" << " WHERE Suite = " + sql_Quote(xSuite)
          << " AND PgmName = " + sql_Quote(program);
    // A failed read is shown and then thrown on, so the caller cannot take an unread version for a
    // match.
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("900004", "SQL Error on Table: vcVersions :-\r" + e.Message, "SysFuncGlobal", "sg_CheckEXEVersion");
        throw;
    }
    // No row means the program is new to this suite: its own version becomes the registered one
    // and nothing is compared.
    if (q.Eof()) {
        TInsertSQL s(QStringLiteral("vcVersions"));
        s.Add("Suite", vt_Text(xSuite));
        s.Add("PgmName", vt_Text(program));
        s.Add("Description", vt_Text(xEXEDescription));
        s.Add("Version", vt_Text(xEXEVersion));
        s.Add("LastUpd", vt_Text(sg_GetDate(0)));
        s.Add("LastPCName", vt_Text(xComputerName));
        sg_AddSQL(s.Text(), "NEW");
        cData->cmn_ExecSQL();
        return true;
    }
    version = q.FieldByName("Version").AsString();
    // A description already set by the program wins; the table's text fills a blank one.
    if (xEXEDescription.trimmed().isEmpty())
        xEXEDescription = q.FieldByName("Description").AsString();
    xSystemVersion = version;
    // A difference in either direction brings up the screen. The global is set just before,
    // because sg_ShowVersionMismatch takes the registered version from there.
    if (sg_CompareVersions(version, xEXEVersion) != 0 && !sg_ShowVersionMismatch()) {
        QCoreApplication::processEvents();
        return false;
    }
    return true;
}

bool sg_ShowVersionMismatch()
{
    TDialogRequest r;
    r.Kind = QStringLiteral("CMN010");
    r.Fields.insert("xEXEVersion", xEXEVersion);
    r.Fields.insert("xSystemVersion", xSystemVersion);
    const bool ok = dlg_Show(r).Result == "OK";
    QCoreApplication::processEvents();
    return ok;
}

// ------------------------------------------------------------------ screen

TfrmCMN010::TfrmCMN010(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmCMN010");
    setWindowTitle(QStringLiteral("CORVANE : Program Version Mismatch"));
    auto* title = new QLabel(QStringLiteral("Program Upgrade Required"), this);
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    title->setFont(f);
    auto* subtitle = new QLabel(QStringLiteral("A New Version is Available"), this);
    lblProgram = new QLabel(this);
    lblVersion = new QLabel(this);
    lblSystemVersion = new QLabel(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Program Name")), 0, 0);
    grid->addWidget(lblProgram, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("This Program Version")), 1, 0);
    grid->addWidget(lblVersion, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("System Version")), 2, 0);
    grid->addWidget(lblSystemVersion, 2, 1);
    auto* note = new QLabel(QStringLiteral("\nThe Application will TERMINATE\n\n"
                                           "Please run the CORVANE Upgrade Launcher to install the new version."),
                            this);
    btnClose = new QPushButton(QStringLiteral("Press [ENTER] to Close"), this);
    btnClose->setObjectName("btnClose");
    btnClose->setDefault(true);
    auto* status = new TStatusBar(this);
    status->AddPanel(QStringLiteral("CMN010"), 70);
    status->AddPanel(QStringLiteral("Program Version Mismatch "), 300);

    auto* v = new QVBoxLayout(this);
    v->addWidget(title);
    v->addWidget(subtitle);
    v->addLayout(grid);
    v->addWidget(note);
    v->addWidget(btnClose);
    v->addWidget(status);
    resize(460, 320);

    connect(btnClose, &QPushButton::clicked, this, [this] { sg_Guard("CMN010", "btnCloseClick", [this] { btnCloseClick(); }); });
}

void TfrmCMN010::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Set at each show, so closing the window by other means than the button or the support key
    // counts as a refusal.
    xReturn = QStringLiteral("START");
    lblProgram->setText(xEXEName);
    lblVersion->setText(xEXEVersion);
    lblSystemVersion->setText(xSystemVersion);
    btnClose->setFocus();
}

void TfrmCMN010::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F12 && (e->modifiers() & Qt::ControlModifier)) {
        // The support key: go on without recording anything.
        xReturn = QStringLiteral("OK");
        accept();
        return;
    }
    // Escape goes through the button, so a newer program still records its version; QDialog's own
    // handling would just reject.
    if (e->key() == Qt::Key_Escape) {
        btnClose->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmCMN010::btnCloseClick()
{
    xReturn = QStringLiteral("START");
    // With 2.1.0 registered and 2.2.0 running the comparison is negative and the update runs. With
    // 2.3.0 registered it is positive, START stays and the program ends.
    if (sg_CompareVersions(xSystemVersion, xEXEVersion) < 0) {
        // Record the newer version. An update that finds no row to change
        // is a failure, so the program does not go on as if recorded.
        const QString program = sg_VersionProgramName();
        TUpdateSQL u(QStringLiteral("vcVersions"));
        u.Set("Version", vt_Text(xEXEVersion));
        u.Set("LastPCName", vt_Text(xComputerName));
        u.Set("LastUpd", vt_Text(sg_GetDate(0)));
        u.Where("Suite", vt_Text(xSuite));
        u.Where("PgmName", vt_Text(program));
        // An UPDATE that matches no row raises no SQL error, so the block tests FOUND itself. The
        // % in the message takes the program name.
        sg_AddSQL("DO " + sql_DollarQuote("BEGIN " + u.Text() +
                                          "; IF NOT FOUND THEN RAISE EXCEPTION 'No version record for %', " +
                                          sql_Quote(program) + "; END IF; END"),
                  "NEW");
        if (cData->cmn_ExecSQL())
            xReturn = QStringLiteral("OK");
    }
    close();
}

void TfrmCMN010::Register()
{
    dlg_RegisterScreen(QStringLiteral("CMN010"), [](const TDialogRequest& r) {
        // The dialog lives for this one exec, and its answer is copied out before it is destroyed.
        TfrmCMN010 f;
        f.xEXEVersion = r.field("xEXEVersion");
        f.xSystemVersion = r.field("xSystemVersion");
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        TDialogAnswer a;
        a.Result = f.xReturn;
        return a;
    });
}
