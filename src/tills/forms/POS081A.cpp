/*
 * Builds a modal dialog that shows one till's registration record above a grid of that till's log
 * rows. Register hands the dialog service a routine that makes the form, copies the request's two
 * fields into it and runs it. Loading waits for the first showEvent, which runs ExtractData and
 * then BuildGrid. The till number box links the two: ExtractData may replace its text, and
 * BuildGrid reads the logs for whatever it then holds.
 */
#include "POS081A.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "SysOfflineTills.h"
#include "SysFormWidgets.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kCode = QStringLiteral("POS081A");
// These names serve as the model's header labels and as the list handed to til_FillModel. They
// stand in the same order as the AddColumn calls in the constructor, so a new column has to go
// into both places at the same position.
const QStringList kLogs{"Status", "TranDate", "TranTime", "TxTp", "SchedDate", "SchedTime", "Msg"};

QLineEdit* readOnly(QWidget* parent, const char* name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setFixedWidth(width);
    return e;
}
} // namespace

TfrmPOS081A::TfrmPOS081A(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmPOS081A");
    setWindowTitle(QStringLiteral("Offline Till Registration"));
    edTillNo = readOnly(this, "edTillNo", 60);
    edCashierName = readOnly(this, "edCashierName", 220);
    edLogInDate = readOnly(this, "edLogInDate", 90);
    edLogInTime = readOnly(this, "edLogInTime", 80);
    edLogInMacID = readOnly(this, "edLogInMacID", 160);
    edOTSDate = readOnly(this, "edOTSDate", 90);
    edOTSTime = readOnly(this, "edOTSTime", 80);

    auto* till = new QHBoxLayout;
    till->addWidget(edTillNo);
    till->addWidget(edCashierName);
    till->addStretch();
    auto* head = new QFormLayout;
    head->addRow(QStringLiteral("Till No."), till);
    auto* login = new QGroupBox(QStringLiteral("[ Last Logged In ]"), this);
    auto* loginForm = new QFormLayout(login);
    loginForm->addRow(QStringLiteral("Date"), edLogInDate);
    loginForm->addRow(QStringLiteral("Time"), edLogInTime);
    loginForm->addRow(QStringLiteral("Machine ID"), edLogInMacID);
    auto* service = new QGroupBox(QStringLiteral("[ Service Last Connected ]"), this);
    auto* serviceForm = new QFormLayout(service);
    serviceForm->addRow(QStringLiteral("Date"), edOTSDate);
    serviceForm->addRow(QStringLiteral("Time"), edOTSTime);
    auto* groups = new QHBoxLayout;
    groups->addWidget(login);
    groups->addWidget(service, 0, Qt::AlignTop);
    groups->addStretch();

    m_logs = new QStandardItemModel(this);
    m_logs->setHorizontalHeaderLabels(kLogs);
    grdLogs = new TSysGrid(this);
    grdLogs->setObjectName("grdLogs");
    grdLogs->ScreenID = kCode;
    grdLogs->AddColumn("Status", QStringLiteral("Status"), 70);
    grdLogs->AddColumn("TranDate", QStringLiteral("Date"), 80);
    grdLogs->AddColumn("TranTime", QStringLiteral("Time"), 70);
    grdLogs->AddColumn("TxTp", QStringLiteral("TxTp"), 60);
    grdLogs->AddColumn("SchedDate", QStringLiteral("Sched.Date"), 80);
    grdLogs->AddColumn("SchedTime", QStringLiteral("Sched.Time"), 70);
    grdLogs->AddColumn("Msg", QStringLiteral("Msg"), 300);
    grdLogs->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLogs->SetGroupByBoxVisible(false);
    grdLogs->SetSourceModel(m_logs);

    // "New Request" has nothing to ask of the till yet.
    auto* btnNew = new QPushButton(QStringLiteral("New Request [F10]"), this);
    btnNew->setObjectName("btnNewRequest");
    // A push button in a QDialog is auto-default unless told otherwise, and Enter would then press
    // one. With this switched off on both buttons, Enter closes nothing.
    btnNew->setAutoDefault(false);
    btnNew->setEnabled(false);
    auto* btnExit = new QPushButton(QStringLiteral("Exit [Esc]"), this);
    btnExit->setObjectName("btnExit");
    btnExit->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnNew);
    buttons->addWidget(btnExit);

    auto* v = new QVBoxLayout(this);
    v->addLayout(head);
    v->addLayout(groups);
    v->addWidget(grdLogs, 1);
    v->addLayout(buttons);
    resize(820, 480);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPOS081A::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Qt sends a show event again when a hidden dialog is shown once more; the flag keeps the load
    // to the first one.
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] {
        // The requested till goes in first, so the logs can still be read when ExtractData fails
        // or finds no record and leaves the box as it is.
        edTillNo->setText(xTillNo);
        ExtractData();
        BuildGrid();
    });
}

void TfrmPOS081A::ExtractData()
{
    TQuery q(QStringLiteral("qryTillControl"), &qData->Corvane);
    q.SQL << otc_RecordSQL(xRecID);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSOTLTillReg :-" + e.Message, kCode, "ExtractData");
        return;
    }
    if (q.IsEmpty())
        return;
    // The record's own till number takes over from xTillNo here, and BuildGrid then reads the logs
    // of that till. This matters when xRecID and xTillNo do not belong together.
    edTillNo->setText(q.FieldByName("TillNo").AsString());
    edCashierName->setText(q.FieldByName("CashierName").AsString());
    edLogInDate->setText(q.FieldByName("LogInDate").AsString());
    edLogInTime->setText(q.FieldByName("LogInTime").AsString());
    edLogInMacID->setText(q.FieldByName("LogInMacID").AsString());
    edOTSDate->setText(q.FieldByName("OTSDate").AsString());
    edOTSTime->setText(q.FieldByName("OTSTime").AsString());
}

void TfrmPOS081A::BuildGrid()
{
    // Old rows go before the checks below, so a blank till number or a failed query leaves an
    // empty grid rather than the rows of an earlier read.
    m_logs->removeRows(0, m_logs->rowCount());
    if (edTillNo->text().trimmed().isEmpty())
        return;
    TQuery q(QStringLiteral("qryTillLogs"), &qData->Corvane);
    q.SQL << otc_LogSQL(edTillNo->text());
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: POSOTLTillLogs :-" + e.Message, kCode, "BuildGrid");
        return;
    }
    til_FillModel(m_logs, q, kLogs);
}

void TfrmPOS081A::Register()
{
    dlg_RegisterScreen(kCode, [](const TDialogRequest& r) {
        TfrmPOS081A f(QApplication::activeWindow());
        // Both fields have to be set before exec, since the first show event reads them. toInt
        // gives 0 for text that is not a number, the same as the field's default.
        f.xRecID = r.field("xRecID").toInt();
        f.xTillNo = r.field("xTillNo");
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        return TDialogAnswer{};
    });
}
