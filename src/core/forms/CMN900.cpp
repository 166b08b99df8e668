/*
 * Asks one supervisor for a code and password and reports whether the right xAccessNo of module
 * xModCode may be used. Register fills those two fields from the request, runs the dialog and
 * hands back xReturn. btnProceedClick leaves the checking to ovr_SingleProceed and turns its
 * outcome into a result, a status text or a counted failure. At kOverrideMaxFailures the entry
 * fields lock and Cancel is what remains.
 */
#include "CMN900.h"

#include "SysFuncGlobal.h"
#include "SysFormParts.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysOverride.h"
#include "SysStatusBar.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace qor;


TfrmCMN900::TfrmCMN900(QWidget* parent) : TEntryDialog(parent)
{
    setObjectName("frmCMN900");
    setWindowTitle(QStringLiteral("Supervisor Over-Ride Code Required"));
    edSuperCode = sg_CodeEdit(this, "edSuperCode", false);
    edSuperPswd = sg_CodeEdit(this, "edSuperPswd", true);
    btnProceed = new QPushButton(QStringLiteral("&Proceed"), this);
    btnProceed->setObjectName("btnProceed");
    // A QDialog's auto-default button would be pressed by Enter in an edit; with that off, Enter
    // can move from code to password to Proceed.
    btnProceed->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setAutoDefault(false);
    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(QStringLiteral("CMN900"), 70);
    StatusBar->AddPanel(QString(), 330);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Supervisor Code"), edSuperCode);
    form->addRow(QStringLiteral("Password"), edSuperPswd);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnProceed);
    buttons->addWidget(btnCancel);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
    v->addWidget(StatusBar);
    resize(420, 170);

    connect(btnProceed, &QPushButton::clicked, this, [this] { sg_Guard("CMN900", "btnProceedClick", [this] { btnProceedClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    new QShortcut(QKeySequence(Qt::Key_F10), this, [this] { btnProceed->click(); });
    connect(edSuperCode, &QLineEdit::returnPressed, edSuperPswd, [this] { edSuperPswd->setFocus(); });
    connect(edSuperPswd, &QLineEdit::returnPressed, btnProceed, [this] { btnProceed->setFocus(); });
}

void TfrmCMN900::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    xReturn = QStringLiteral("START");
    // Clears what an earlier request may have left in the shared xRetStr.
    xRetStr[1].clear();
    edSuperCode->setFocus();
}

void TfrmCMN900::btnProceedClick()
{
    sg_ClearStatusMessage(StatusBar, 1);
    if (m_failures >= kOverrideMaxFailures)
        return;
    const TOverrideOutcome o = ovr_SingleProceed(edSuperCode->text(), edSuperPswd->text(), xModCode, xAccessNo);
    switch (o.kind) {
    case TOverrideOutcome::Granted:
        xReturn = QStringLiteral("OK");
        accept();
        return;
    case TOverrideOutcome::NoRights:
        // ERROR is noted but the dialog stays open, so another supervisor may still try; a grant
        // or Cancel then overwrites it.
        xReturn = QStringLiteral("ERROR");
        break;
    case TOverrideOutcome::Refused:
        sg_StatusMessage("Error", o.status, StatusBar, 1);
        break;
    case TOverrideOutcome::ErrorShown:
        break;
    }
    (o.focus == "PSWD" ? edSuperPswd : edSuperCode)->setFocus();
    // Every outcome but Granted gets here and counts, ErrorShown included. Focus is placed before
    // the fields are disabled, then moved to Cancel once the limit is reached.
    if (++m_failures >= kOverrideMaxFailures) {
        // Too many tries: the request can only be cancelled now.
        btnProceed->setEnabled(false);
        edSuperCode->setEnabled(false);
        edSuperPswd->setEnabled(false);
        sg_StatusMessage("Error", QStringLiteral("Too many failed attempts - the request is refused"), StatusBar, 1);
        btnCancel->setFocus();
    }
}

void TfrmCMN900::btnCancelClick()
{
    xReturn = QStringLiteral("CANCEL");
    reject();
}

void TfrmCMN900::Register()
{
    dlg_RegisterScreen(QStringLiteral("CMN900"), [](const TDialogRequest& r) {
        // A fresh dialog per request starts with m_failures at 0, so the limit applies to one
        // request.
        TfrmCMN900 f;
        f.xModCode = r.field("xModCode");
        f.xAccessNo = r.field("xAccessNo").toInt();
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        TDialogAnswer a;
        a.Result = f.xReturn;
        return a;
    });
}
