/*
 * Takes the codes and passwords of two supervisors and answers OK when both pass for the right
 * xAccessNo of module xModCode. Each pair is checked when Enter is pressed in its password, and
 * both are checked again by btnOKClick, whose result alone decides. VerifySupervisor does both
 * kinds of check through ovr_VerifyDouble and passes failures to noteFailure, so the two
 * supervisors share one limit. On success the two codes go out through the answer fields and the
 * shared xRetStr.
 */
#include "CMN901.h"

#include "SysFuncGlobal.h"
#include "SysFormParts.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysOverride.h"
#include "SysStatusBar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace qor;

namespace {

// The edits come in with the dialog as parent; the grid layout moves them into the group box,
// which then owns them.
QGroupBox* supervisorGroup(const QString& title, QLineEdit* code, QLineEdit* pswd)
{
    auto* g = new QGroupBox(title);
    auto* l = new QGridLayout(g);
    l->addWidget(new QLabel(QStringLiteral("User Code")), 0, 0);
    l->addWidget(code, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Password")), 1, 0);
    l->addWidget(pswd, 1, 1);
    return g;
}
} // namespace

TfrmCMN901::TfrmCMN901(QWidget* parent) : TEntryDialog(parent)
{
    setObjectName("frmCMN901");
    setWindowTitle(QStringLiteral("Double Supervisor Over-Ride Required"));
    edSuper1 = sg_CodeEdit(this, "edSuper1", false, 10);
    edPswd1 = sg_CodeEdit(this, "edPswd1", true, 10);
    edSuper2 = sg_CodeEdit(this, "edSuper2", false, 10);
    edPswd2 = sg_CodeEdit(this, "edPswd2", true, 10);
    btnOK = new QPushButton(QStringLiteral(" Proceed"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setAutoDefault(false);
    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(QStringLiteral("CMN901"), 70);
    StatusBar->AddPanel(QString(), 360);

    auto* groups = new QHBoxLayout;
    groups->addWidget(supervisorGroup(QStringLiteral("First Supervisor"), edSuper1, edPswd1));
    groups->addWidget(supervisorGroup(QStringLiteral("Second Supervisor"), edSuper2, edPswd2));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* v = new QVBoxLayout(this);
    v->addLayout(groups);
    v->addLayout(buttons);
    v->addWidget(StatusBar);
    resize(480, 200);

    connect(btnOK, &QPushButton::clicked, this, [this] { sg_Guard("CMN901", "btnOKClick", [this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(edSuper1, &QLineEdit::returnPressed, this, [this] {
        if (!edSuper1->text().trimmed().isEmpty())
            edPswd1->setFocus();
    });
    connect(edSuper2, &QLineEdit::returnPressed, this, [this] {
        if (!edSuper2->text().trimmed().isEmpty())
            edPswd2->setFocus();
    });
    // An empty password is not checked, so a stray Enter costs no attempt.
    connect(edPswd1, &QLineEdit::returnPressed, this, [this] {
        if (!edPswd1->text().trimmed().isEmpty() && VerifySupervisor("1"))
            edSuper2->setFocus();
    });
    connect(edPswd2, &QLineEdit::returnPressed, this, [this] {
        if (!edPswd2->text().trimmed().isEmpty() && VerifySupervisor("2"))
            btnOK->setFocus();
    });
}

void TfrmCMN901::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    xReturn = QStringLiteral("START");
    xAuthUser1.clear();
    xAuthUser2.clear();
    xRetStr[1].clear();
    xRetStr[2].clear();
    if (xAccessNo == 0) {
        sg_ShowError("100412", "No Access ID was passed for Verification", "CMN901", "FormShow");
        // The show event comes before exec has entered its event loop. The queued reject runs
        // inside that loop and ends it, and xReturn, still START, is no approval.
        QTimer::singleShot(0, this, [this] { reject(); });
        return;
    }
    edSuper1->setFocus();
}

void TfrmCMN901::noteFailure()
{
    // Counts for this dialog instance; Register makes a new one per request.
    if (++m_failures < kOverrideMaxFailures)
        return;
    for (QWidget* w : {static_cast<QWidget*>(edSuper1), static_cast<QWidget*>(edPswd1),
                       static_cast<QWidget*>(edSuper2), static_cast<QWidget*>(edPswd2),
                       static_cast<QWidget*>(btnOK)})
        w->setEnabled(false);
    sg_StatusMessage("Error", QStringLiteral("Too many failed attempts - the request is refused"), StatusBar, 1);
    btnCancel->setFocus();
}

bool TfrmCMN901::VerifySupervisor(const QString& no)
{
    sg_ClearStatusMessage(StatusBar, 1);
    if (m_failures >= kOverrideMaxFailures)
        return false;
    // Any value but "1" means the second supervisor. The opposite code goes along so that the
    // helper sees both codes at once.
    const bool first = no == "1";
    const TOverrideOutcome o =
        ovr_VerifyDouble(no, (first ? edSuper1 : edSuper2)->text(), (first ? edPswd1 : edPswd2)->text(),
                         (first ? edSuper2 : edSuper1)->text(), xModCode, xAccessNo);
    if (o.kind == TOverrideOutcome::Granted)
        return true;
    if (o.kind == TOverrideOutcome::Refused)
        sg_StatusMessage("Error", o.status, StatusBar, 1);
    // Each outcome other than Granted counts, though Refused alone has a text to show here.
    noteFailure();
    return false;
}

void TfrmCMN901::btnOKClick()
{
    sg_ClearStatusMessage(StatusBar, 1);
    // The texts may have changed since Enter checked them, so both pairs are tested again. If this
    // failure reached the limit, the code edit is disabled, setFocus does nothing and Cancel keeps
    // the focus.
    if (!VerifySupervisor("1")) {
        edSuper1->setFocus();
        return;
    }
    if (!VerifySupervisor("2")) {
        edSuper2->setFocus();
        return;
    }
    xReturn = QStringLiteral("OK");
    // Set only after both checks pass; showEvent cleared them, so any other ending returns empty
    // codes.
    xAuthUser1 = xRetStr[1] = edSuper1->text();
    xAuthUser2 = xRetStr[2] = edSuper2->text();
    accept();
}

void TfrmCMN901::btnCancelClick()
{
    xReturn = QStringLiteral("CANCEL");
    reject();
}

void TfrmCMN901::Register()
{
    dlg_RegisterScreen(QStringLiteral("CMN901"), [](const TDialogRequest& r) {
        TfrmCMN901 f;
        f.xModCode = r.field("xModCode");
        f.xAccessNo = r.field("xAccessNo").toInt();
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        TDialogAnswer a;
        a.Result = f.xReturn;
        a.Fields.insert("xAuthUser1", f.xAuthUser1);
        a.Fields.insert("xAuthUser2", f.xAuthUser2);
        return a;
    });
}
