/*
 * Lets the user pick a branch and a till and prints their status through the shared report data
 * set. The first show fills both combo boxes and takes the date; printing then copies the
 * selection into sSourceBranch and sTillNo, builds the SQL from these and the date, and closes the
 * screen. The button and F10 both end in PrintReport. GetStatusSelection has to run before
 * RunTillStatusReport, which reads the codes it stores.
 */
#include "RPS035.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysLoadData.h"
#include "SysReport.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "SysTillStatus.h"
#include "SysFormWidgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kCode = QStringLiteral("RPS035");
} // namespace

TfrmRPS035::TfrmRPS035(QWidget* parent) : TQorScreen(kCode, parent)
{
    setWindowTitle(QStringLiteral("Current Till Status"));
    ActiveMask = QStringLiteral("NNNNNNNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");

    auto* title = new QLabel(QStringLiteral("Print Current Till Status Report"), this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    title->setFont(f);

    cmbBranch = new QComboBox(this);
    cmbBranch->setObjectName("cmbBranch");
    cmbTill = new QComboBox(this);
    cmbTill->setObjectName("cmbTill");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Source Branch"), cmbBranch);
    form->addRow(QStringLiteral("Till no"), cmbTill);

    auto* btnPrint = new QPushButton(QStringLiteral("Print Report [F10]"), this);
    btnPrint->setObjectName("btnPrint");
    auto* btnExit = new QPushButton(QStringLiteral("Exit [Esc]"), this);
    btnExit->setObjectName("btnExit");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnExit);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kCode, 70);
    StatusBar->AddPanel(QString(), 300);

    auto* v = new QVBoxLayout(this);
    v->addWidget(title);
    v->addLayout(form);
    v->addStretch();
    v->addLayout(buttons);
    v->addWidget(StatusBar);
    resize(460, 220);

    connect(btnPrint, &QPushButton::clicked, this, [this] { sg_Guard(kCode, "btnPrintClick", [this] { PrintReport(); }); });
    connect(btnExit, &QPushButton::clicked, this, [this] { close(); });
    til_Key(this, kCode, QKeySequence(Qt::Key_F10), "acPrintExecute", [this] { PrintReport(); });
    til_Key(this, kCode, QKeySequence(Qt::Key_Escape), "acExitExecute", [this] { close(); });
}

void TfrmRPS035::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    // Qt sends a show event again when a hidden window reappears; the flag keeps that from
    // reloading the lists and losing the user's choice.
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] {
        sCashUpDate = sg_GetDate(0);
        sld_LoadCombo(QStringLiteral("SysBranch"), cmbBranch, QStringLiteral("All Branches"), QString(), QString(),
                      QString());
        // A negative index is raised to 0, so the first entry is chosen instead of leaving the box
        // blank.
        cmbBranch->setCurrentIndex(qMax(0, sg_ComboIndexOf(xBranch, cmbBranch, 1)));
        sld_LoadCombo(QStringLiteral("POSTILLMASTER"), cmbTill, QStringLiteral("All Tills"), xCO, xBranch, QString());
        // An empty till text skips the search and picks the first entry.
        const QString till = xRetStr[1].trimmed();
        cmbTill->setCurrentIndex(till.isEmpty() ? 0 : qMax(0, sg_ComboIndexOf(till, cmbTill, 1)));
    });
}

bool TfrmRPS035::GetStatusSelection()
{
    sSourceBranch = sg_TextBefore(cmbBranch->currentText(), QStringLiteral("-"), QStringLiteral("Y"));
    sTillNo = sg_TextBefore(cmbTill->currentText(), QStringLiteral("-"), QStringLiteral("Y"));
    return true;
}

void TfrmRPS035::RunTillStatusReport()
{
    sr_ClearReportParams();
    // Criteria are added only for a narrowed choice; the SQL call below gets both codes
    // regardless, "*ALL*" included.
    if (sSourceBranch != QLatin1String("*ALL*"))
        sr_AddCriteria(QStringLiteral("Branch"), cmbBranch->currentText());
    if (sTillNo != QLatin1String("*ALL*"))
        sr_AddCriteria(QStringLiteral("Till Number"), cmbTill->currentText());
    // The data set is shared and may still hold an earlier query, so it is closed before its SQL
    // is replaced, and the old parameters are dropped.
    qData->cds01.Close();
    qData->cds01.SQL = QStringList{tst_StatusSQL(sSourceBranch, sTillNo, sCashUpDate)};
    qData->cds01.Params.clear();
    srUseCDS1 = 1;
    // Panels count from 0, so 1 is the 300-wide one beside the screen code; the message stands
    // there until the report call returns.
    sg_StatusMessage(QStringLiteral("Info"), QStringLiteral("Please wait while report loads..."), StatusBar, 1);
    sr_RunReport(QStringLiteral("RPT"), QStringLiteral("RPS035"));
    sg_ClearStatusMessage(StatusBar, 1);
}

void TfrmRPS035::PrintReport()
{
    if (GetStatusSelection())
        RunTillStatusReport();
    close();
}

void TfrmRPS035::Register()
{
    scr_Register(kCode, [] { return new TfrmRPS035; });
}
