#include "POS050A.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysLoadParams.h"
#include "SysSalesComm.h"
#include "SysStatusBar.h"

#include <QComboBox>
#include <QDate>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS050A");

QLineEdit* amountEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(110);
    auto* v = new QDoubleValidator(e);
    v->setLocale(QLocale::c());
    v->setNotation(QDoubleValidator::StandardNotation);
    e->setValidator(v);
    return e;
}

QLineEdit* dateEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(10);
    e->setPlaceholderText(QStringLiteral("yyyy/mm/dd"));
    e->setFixedWidth(110);
    return e;
}

QString dateText(const QLineEdit* e)
{
    return e->text().trimmed();
}

} // namespace

TfrmPOS050A::TfrmPOS050A(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmPOS050A");
    setWindowTitle(QStringLiteral("Salesrep Commission Utility"));

    edFromDate = dateEdit(this, "edFromDate");
    edToDate = dateEdit(this, "edToDate");
    edBaseLimit = amountEdit(this, "edBaseLimit");
    edTargetComm = amountEdit(this, "edTargetComm");
    edBelowTargetComm = amountEdit(this, "edBelowTargetComm");
    edBaseGP = amountEdit(this, "edBaseGP");
    cmbCategory0 = new QComboBox(this);
    cmbCategory0->setObjectName("cmbCategory0");
    cmbCategory0->setMinimumWidth(220);
    lblCnt = new QLabel(QStringLiteral("Processing : 0/0"), this);
    lblCnt->setObjectName("lblCnt");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("From Date"), edFromDate);
    form->addRow(QStringLiteral("To Date"), edToDate);
    form->addRow(QStringLiteral("Base Commission Limit"), edBaseLimit);
    form->addRow(QStringLiteral("Target Commission %"), edTargetComm);
    form->addRow(QStringLiteral("Below Target Commission %"), edBelowTargetComm);
    form->addRow(QStringLiteral("Base GP%"), edBaseGP);
    form->addRow(QStringLiteral("Head Group"), cmbCategory0);
    form->addRow(QString(), lblCnt);

    btnGenerate = sg_SideBarButton(QStringLiteral("Generate"), "btnGenerate", "F10", this);
    btnExit = sg_SideBarButton(QStringLiteral("Exit"), "btnExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    bar->addWidget(btnGenerate);
    bar->addWidget(btnExit);
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(120);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QStringLiteral("Commission Utility"), 280);
    StatusBar->AddPanel(QStringLiteral("0%"), 80);

    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addLayout(form, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(520, 320);

    connect(btnGenerate, &QToolButton::clicked, this, [this] { sg_Guard(kScreen, "dxGenerateClick", [this] { Generate(); }); });
    connect(btnExit, &QToolButton::clicked, this, [this] { sg_Guard(kScreen, "dxExitClick", [this] { reject(); }); });
    // Enter in a date edit moves on to the next control.
    for (QLineEdit* e : {edFromDate, edToDate})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
}

void TfrmPOS050A::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] {
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        edFromDate->setText(first.toString(QStringLiteral("yyyy/MM/dd")));
        edToDate->setText(first.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy/MM/dd")));
        LoadHeadGroup();
        edBaseLimit->setText(sg_FormatAmount(scm_PresetAmount(xParmPOS[1])));
        edTargetComm->setText(sg_FormatAmount(scm_PresetAmount(xParmPOS[2])));
        edBelowTargetComm->setText(sg_FormatAmount(scm_PresetAmount(xParmPOS[3])));
        edBaseGP->setText(QStringLiteral("0.00"));
        edFromDate->setFocus();
    });
}

void TfrmPOS050A::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F10) {
        sg_Guard(kScreen, "dxGenerateClick", [this] { Generate(); });
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;   // no default button
    QDialog::keyPressEvent(e);
}

void TfrmPOS050A::LoadHeadGroup()
{
    TQuery q(QStringLiteral("qryHeadGroup"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT Category0, Description FROM STKCATEGORY0 WHERE CO = $1 ORDER BY Category0");
    q.Params << xCO;
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("999999", "SQL Error on Table: STKCATEGORY0 :-\r" + e.Message, kScreen, "LoadHeadGroup");
        return;
    }
    if (!q.IsEmpty()) {
        cmbCategory0->clear();
        cmbCategory0->addItem(QStringLiteral("*ALL* - All Head Groups"));
        for (q.First(); !q.Eof(); q.Next())
            cmbCategory0->addItem(q.FieldByName("Category0").AsString() + " - " +
                                  q.FieldByName("Description").AsString());
        cmbCategory0->setCurrentIndex(-1);
    }
    q.Close();
}

TSalesCommInput TfrmPOS050A::ReadInput() const
{
    TSalesCommInput in;
    in.FromDate = dateText(edFromDate);
    in.ToDate = dateText(edToDate);
    in.BaseLimit = sg_TextToFloat(edBaseLimit->text().trimmed());
    in.TargetComm = sg_TextToFloat(edTargetComm->text().trimmed());
    in.BelowTargetComm = sg_TextToFloat(edBelowTargetComm->text().trimmed());
    in.BaseGP = sg_TextToFloat(edBaseGP->text().trimmed());
    in.HeadGroup = cmbCategory0->currentIndex() < 0 ? QString() : scm_HeadGroupCode(cmbCategory0->currentText());
    return in;
}

void TfrmPOS050A::Generate()
{
    sg_ClearStatusMessage(StatusBar, 1);
    const TSalesCommInput in = ReadInput();
    const TSalesCommRefusal refusal = scm_Validate(in);
    if (!refusal.Message.isEmpty()) {
        sg_StatusMessage(QStringLiteral("Error"), refusal.Message, StatusBar, 1);
        if (auto* w = findChild<QWidget*>(refusal.Focus))
            w->setFocus();
        return;
    }
    if (!sg_AskYesNo(QStringLiteral("Commissions"), QStringLiteral("Begin Process ?")))
        return;
    TSalesCommProgress p;
    p.Status = [this](const QString& kind, const QString& text) { sg_StatusMessage(kind, text, StatusBar, 1); };
    p.Step = [this](int done, int total) {
        lblCnt->setText("Processing : " + QString::number(done) + "/" + QString::number(total));
        StatusBar->SetPanelText(2, QString::number(total > 0 ? done * 100 / total : 0) + "%");
    };
    sg_SetCursor("BUSY");
    TSalesCommOutcome out;
    try {
        out = scm_Process(in, p);
    } catch (...) {
        // A failure of the numbering leaves the screen open; the guard
        // shows it.
        sg_SetCursor("RESET");
        throw;
    }
    sg_SetCursor("RESET");
    SavedComNo = out.ComNo;
    accept();
}
