/*
 * Two dialogs around the session's current company and branch. The first shows the current pair,
 * offers another and asks sli_SwitchBranch to make the change, closing as accepted only when that
 * succeeds. Its branch list depends on the chosen company, so each company change by the user
 * reloads it. The second lists the branches with which the current branch shares its data, and
 * closes itself when there is nothing to show. Both read the session globals when first shown, and
 * registering the first dialog registers the second too.
 */
#include "CMN997.h"

#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysLoginReads.h"
#include "SysLoadData.h"
#include "SysMessages.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysSwitch.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kScreen = QStringLiteral("CMN997");
const QString kShares = QStringLiteral("CMN997A");

// Used by both dialogs. Read-only still lets the user select and copy the text.
QLineEdit* readOnly(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setMinimumWidth(260);
    return e;
}
} // namespace

TfrmCMN997::TfrmCMN997(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmCMN997");
    setWindowTitle(QStringLiteral("Change Default Branch"));
    auto* current = new QGroupBox(QStringLiteral("[ Current Company / Branch ]"), this);
    edCompany = readOnly(current, "edCompany");
    edBranch = readOnly(current, "edBranch");
    auto* cf = new QFormLayout(current);
    cf->addRow(QStringLiteral("Company"), edCompany);
    cf->addRow(QStringLiteral("Branch"), edBranch);
    cmbCompany = new QComboBox(this);
    cmbCompany->setObjectName("cmbCompany");
    cmbBranch = new QComboBox(this);
    cmbBranch->setObjectName("cmbBranch");
    auto* pick = new QFormLayout;
    pick->addRow(QStringLiteral("Select Company"), cmbCompany);
    pick->addRow(QStringLiteral("Select Branch"), cmbBranch);
    auto* select = new QPushButton(QStringLiteral("Select Branch"), this);
    select->setObjectName("btnSelect");
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName("btnCancel");
    auto* shares = new QPushButton(QStringLiteral("View Shares Branches"), this);
    shares->setObjectName("btnShares");
    shares->setToolTip(QStringLiteral("F2"));
    auto* status = new TStatusBar(this);
    status->AddPanel(kScreen, 70);
    status->AddPanel(QStringLiteral("Switch Between Company / Branch"), 260);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(select);
    buttons->addWidget(shares);
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* v = new QVBoxLayout(this);
    v->addWidget(current);
    v->addLayout(pick);
    v->addStretch();
    v->addLayout(buttons);
    v->addWidget(status);
    resize(460, 280);
    connect(select, &QPushButton::clicked, this, [this] { sg_Guard(kScreen, "btnSelectClick", [this] { Select(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(shares, &QPushButton::clicked, this, [this] { sg_Guard(kScreen, "btnSharesClick", [this] { ViewShares(); }); });
    connect(cmbCompany, &QComboBox::currentIndexChanged, this, [this] {
        // Changes made before the first fill has finished are ignored, because FormShow loads the
        // branches itself.
        if (!m_shown)
            return;
        sg_Guard(kScreen, "cmbCompanyChange", [this] {
            // sCO must be set before the reload, since LoadBranchCombo selects by it. The code is
            // the part of the entry before the dash. After the reload the combo stands on the
            // first branch of the new company.
            sCO = sg_TextBefore(cmbCompany->currentText(), "-", "Y");
            LoadBranchCombo();
        });
    });
}

void TfrmCMN997::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
    // Set after the fill, because the company combo's handler uses this flag to tell the user's
    // changes from those made while loading.
    m_shown = true;
}

void TfrmCMN997::FormShow()
{
    edCompany->setText(xCO + " - " + xCOName);
    edBranch->setText(xBranch + " - " + xBRName);
    sCO = xCO;
    sBranch = xBranch;
    {
        // Filling the combo and setting its index would each signal a change. The block also
        // covers a FormShow call made once m_shown is true, and it ends with this scope so that
        // the user's later choices are heard.
        const QSignalBlocker block(cmbCompany);
        sld_LoadCombo(QStringLiteral("SYSCOMPANY"), cmbCompany, QString(), QString(), QString(), QString());
        cmbCompany->setCurrentIndex(sg_ComboIndexOf(sCO, cmbCompany, 1));
    }
    LoadBranchCombo();
    // Has to follow the load, which clears the combo and would lose the selection.
    cmbBranch->setCurrentIndex(sg_ComboIndexOf(sBranch, cmbBranch, 1));
    cmbCompany->setFocus();
}

void TfrmCMN997::LoadBranchCombo()
{
    cmbBranch->setEnabled(true);
    // Cleared before the query runs, so a failed read leaves an empty list and not the branches of
    // the previous company.
    cmbBranch->clear();
    TQuery q(QStringLiteral("qryBranch"), &qData->Corvane);
    lgn_PrepareTradingBranches(q, sCO);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: SYSBranch :-\r" + e.Message, kScreen, "LoadBranchCombo");
        return;
    }
    // Entries have the form code, dash, short name, for example "02 - North". Select takes the
    // code back from the text before the dash, so the two must change together.
    for (q.First(); !q.Eof(); q.Next())
        cmbBranch->addItem(q.FieldByName("Branch").AsString() + " - " + q.FieldByName("ShortName").AsString());
}

void TfrmCMN997::Select()
{
    sCO = sg_TextBefore(cmbCompany->currentText(), "-", "Y");
    sBranch = sg_TextBefore(cmbBranch->currentText(), "-", "Y");
    // Picking the current pair counts as a cancel: no switch is run and the caller receives
    // CANCEL.
    if (sCO == xCO && sBranch == xBranch) {
        reject();
        return;
    }
    SwopBranch();
}

void TfrmCMN997::SwopBranch()
{
    // An empty result means the switch succeeded. Codes 900001 and 900002 are shown with the text
    // in xErrMessage; any other code leaves the screen open without a message from here.
    const QString failure = sli_SwitchBranch(sCO, sBranch);
    if (failure.isEmpty()) {
        accept();
        return;
    }
    // The session stays as it was; the screen stays open.
    if (failure == QLatin1String("900001") || failure == QLatin1String("900002"))
        sg_ShowError(failure, xErrMessage, kScreen, "SwopBranch");
}

// The request carries no company or branch, and the shares screen reads the session globals. It
// therefore shows the current branch, not the one picked in the combos.
void TfrmCMN997::ViewShares()
{
    TDialogRequest r;
    r.Kind = kShares;
    dlg_Show(r);
}

void TfrmCMN997::keyPressEvent(QKeyEvent* e)
{
    // Enter is taken here before QDialog can use it to press a default button. Keys that the
    // focused widget handles itself do not arrive here.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        sg_Guard(kScreen, "FormKeyDown", [this] { Select(); });
        return;
    }
    if (e->key() == Qt::Key_F2) {
        sg_Guard(kScreen, "FormKeyDown", [this] { ViewShares(); });
        return;
    }
    QDialog::keyPressEvent(e);   // Esc cancels
}

void TfrmCMN997::Register()
{
    dlg_RegisterScreen(kScreen, [](const TDialogRequest&) {
        TfrmCMN997 f(QApplication::activeWindow());
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        TDialogAnswer a;
        // Only SwopBranch accepts the dialog, so OK means that the session has been switched.
        // Every other way of closing gives CANCEL.
        a.Result = f.exec() == QDialog::Accepted ? QStringLiteral("OK") : QStringLiteral("CANCEL");
        return a;
    });
    TfrmCMN997A::Register();
}

// ------------------------------------------------------------ shared branches

TfrmCMN997A::TfrmCMN997A(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmCMN997A");
    setWindowTitle(QStringLiteral("Shard Branches "));
    edCompany = readOnly(this, "edCompany");
    edBranch = readOnly(this, "edBranch");
    auto* head = new QFormLayout;
    head->addRow(QStringLiteral("Company"), edCompany);
    head->addRow(QStringLiteral("Branch"), edBranch);
    auto* shared = new QGroupBox(QStringLiteral("[ Shared Branches ]"), this);
    auto* sf = new QFormLayout(shared);
    // Captions, object names and the columns in FormShow run in parallel: index 2 is "Debtors
    // Branch", edSHDEB and SHDEB. Another kind of share needs an entry in all three lists, both
    // loop limits and the size of edShared.
    const char* captions[] = {"Stock Branch", "Creditors Branch", "Debtors Branch", "General Ledger Branch",
                              "Purchasing Branch", "Loyalty Cards Branch"};
    const char* names[] = {"edSHSTK", "edSHCRD", "edSHDEB", "edSHGLG", "edSHPUR", "edSHVIP"};
    for (int i = 0; i < 6; ++i) {
        edShared[i] = readOnly(shared, QString::fromLatin1(names[i]));
        sf->addRow(QString::fromLatin1(captions[i]), edShared[i]);
    }
    auto* exit = new QPushButton(QStringLiteral("Exit"), this);
    exit->setObjectName("btnExit");
    auto* status = new TStatusBar(this);
    status->AddPanel(kShares, 70);
    status->AddPanel(QStringLiteral("Shared Branches"), 200);
    auto* v = new QVBoxLayout(this);
    v->addLayout(head);
    v->addWidget(shared);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(exit);
    v->addLayout(b);
    v->addWidget(status);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCMN997A::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    // Starts as true, so only an explicit false from FormShow closes the screen.
    bool ok = true;
    sg_Guard(kShares, "FormShow", [&] { ok = FormShow(); });
    if (!ok)
        QTimer::singleShot(0, this, &QDialog::reject);
}

// Fills the header from the session and the six fields from one row of shares. A failed read or a
// missing row is reported here and returns false, which makes showEvent close the dialog.
bool TfrmCMN997A::FormShow()
{
    m_shown = true;
    edCompany->setText(xCO + " - " + xCOName);
    edBranch->setText(xBranch + " - " + xBRName);
    TQuery q(QStringLiteral("qryShares"), &qData->Corvane);
    lgn_PrepareBranchShares(q, xCO, xBranch);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("900002", "SQL Error on Table: SysBRShare :-\r" + e.Message, kShares, "FormShow");
        return false;
    }
    if (q.IsEmpty()) {
        sg_ShowError("900001", QStringLiteral("NO Shared Branches Loaded"), kShares, "FormShow");
        return false;
    }
    const char* columns[] = {"SHSTK", "SHCRD", "SHDEB", "SHGLG", "SHPUR", "SHVIP"};
    for (int i = 0; i < 6; ++i) {
        QString name;
        // The text to show comes back in the global xRetStr[1], not in the local name. Clearing it
        // on each pass keeps a lookup that sets nothing from repeating the previous branch in this
        // field.
        xRetStr[1].clear();
        sld_GetBranchName(xCO, q.FieldByName(QString::fromLatin1(columns[i])).AsString(), name);
        edShared[i]->setText(xRetStr[1]);
    }
    return true;
}

void TfrmCMN997A::Register()
{
    // The answer is empty in every case, because the screen only displays.
    dlg_RegisterScreen(kShares, [](const TDialogRequest&) {
        TfrmCMN997A f(QApplication::activeWindow());
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        return TDialogAnswer{};
    });
}
