/*
 * Provides the common part of a dialog that generates a commission run, from the period edits to
 * the closing of the screen. A derived screen is built in two stages: the constructor makes the
 * date rows, the derived class adds its own, and Finish then creates the count, buttons and status
 * bar that Generate relies on. Generate passes through Validate, ReadyToRun and a question before
 * it calls Run, and a refusal at one of these leaves the dialog open.
 */
#include "CommRunStart.h"

#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysSalesComm.h"
#include "SysStatusBar.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

// The length limit fits "yyyy/mm/dd" exactly, but nothing here checks the content; that is left to
// Validate. The object name matters, as Generate finds the edit to focus by it.
QLineEdit* dateEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(10);
    e->setPlaceholderText(QStringLiteral("yyyy/mm/dd"));
    e->setFixedWidth(110);
    return e;
}

} // namespace

TfrmCommRunStart::TfrmCommRunStart(const TCommRunStartShape& shape, QWidget* parent)
    : QDialog(parent), m_shape(shape)
{
    setObjectName("frm" + m_shape.code);
    setWindowTitle(m_shape.title);

    edFromDate = dateEdit(this, "edFromDate");
    edToDate = dateEdit(this, "edToDate");
    m_form = new QFormLayout;
    m_form->addRow(QStringLiteral("From Date"), edFromDate);
    m_form->addRow(QStringLiteral("To Date"), edToDate);
}

// Call it once, after the derived screen's rows are in, because the progress count is added as the
// form's last row. The form joins the dialog's layout only here.
void TfrmCommRunStart::Finish()
{
    const QString& code = m_shape.code;
    lblCnt = new QLabel(QStringLiteral("Processing : 0/0"), this);
    lblCnt->setObjectName("lblCnt");
    m_form->addRow(QString(), lblCnt);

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
    // Panel order is fixed by use: Generate writes messages to panel 1 and the percentage to panel
    // 2, counted from 0.
    StatusBar->AddPanel(code, 70);
    StatusBar->AddPanel(m_shape.status, 280);
    StatusBar->AddPanel(QStringLiteral("0%"), 80);

    auto* body = new QHBoxLayout;
    body->addWidget(barBox);
    body->addLayout(m_form, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(m_shape.width, m_shape.height);

    connect(btnGenerate, &QToolButton::clicked, this, [this] { sg_Guard(m_shape.code, "dxGenerateClick", [this] { Generate(); }); });
    connect(btnExit, &QToolButton::clicked, this, [this] { sg_Guard(m_shape.code, "dxExitClick", [this] { reject(); }); });
    // Enter in a date edit moves on to the next control.
    for (QLineEdit* e : {edFromDate, edToDate})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
}

void TfrmCommRunStart::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(m_shape.code, "FormShow", [this] {
        const QDate today = QDate::currentDate();
        // The month's end is found from its first day, which copes with any length: for 2024/02/15
        // the first is 2024/02/01, a month on is 2024/03/01, and a day back gives 2024/02/29.
        const QDate first(today.year(), today.month(), 1);
        edFromDate->setText(first.toString(QStringLiteral("yyyy/MM/dd")));
        edToDate->setText(first.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy/MM/dd")));
        // Preset comes after the dates so that a derived screen can replace them; the focus is set
        // last and goes to the from date.
        Preset();
        edFromDate->setFocus();
    });
}

void TfrmCommRunStart::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F10) {
        sg_Guard(m_shape.code, "dxGenerateClick", [this] { Generate(); });
        return;
    }
    // A line edit lets Enter travel on to the dialog after returnPressed, so it is stopped here.
    // Escape does reach QDialog, which rejects the dialog.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;   // no default button
    QDialog::keyPressEvent(e);
}

void TfrmCommRunStart::Generate()
{
    sg_ClearStatusMessage(StatusBar, 1);
    const TSalesCommRefusal refusal = Validate();
    // An empty message means the edits passed. Focus holds an object name; if no child has it, the
    // focus stays where it is.
    if (!refusal.Message.isEmpty()) {
        sg_StatusMessage(QStringLiteral("Error"), refusal.Message, StatusBar, 1);
        if (auto* w = findChild<QWidget*>(refusal.Focus))
            w->setFocus();
        return;
    }
    if (!ReadyToRun())
        return;
    if (!sg_AskYesNo(QStringLiteral("Commissions"), QStringLiteral("Begin Process ?")))
        return;
    TSalesCommProgress p;
    p.Status = [this](const QString& kind, const QString& text) {
        if (text.isEmpty())
            sg_ClearStatusMessage(StatusBar, 1);
        else
            sg_StatusMessage(kind, text, StatusBar, 1);
    };
    // Whole-number division rounds down, so 1 of 3 shows 33%, and a total of 0 shows 0% instead of
    // dividing by zero.
    p.Step = [this](int done, int total) {
        lblCnt->setText("Processing : " + QString::number(done) + "/" + QString::number(total));
        StatusBar->SetPanelText(2, QString::number(total > 0 ? done * 100 / total : 0) + "%");
    };
    sg_SetCursor("BUSY");
    int comNo = 0;
    try {
        comNo = Run(p);
    } catch (...) {
        // A failure of the numbering leaves the screen open; the guard
        // shows it.
        sg_SetCursor("RESET");
        throw;
    }
    sg_SetCursor("RESET");
    // The number is stored before accept, so it is there once the dialog has closed. Any normal
    // return from Run closes the screen, even with 0; only an exception keeps it open.
    SavedComNo = comNo;
    accept();
}
