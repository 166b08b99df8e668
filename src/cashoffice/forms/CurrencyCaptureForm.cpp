/*
 * Runs the modal capture of one transaction's cash in several currencies. Run takes the request
 * through SetInputs, FormShow, exec and Answer, in that order. Capture holds the inputs from the
 * start and the accepted lines at the end, while grpAmounts holds the amounts being typed.
 * CalcTotal keeps xLocTendered in step with the boxes, and xReturn decides whether Answer hands
 * over lines or only a result.
 */
#include "CurrencyCaptureForm.h"

#include "CurrencyAmountGroup.h"
#include "DataQuery.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysStatusBar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {
// Makes a display-only box that the tab order skips. A width of 0 leaves the box free to stretch,
// as the name box does.
QLineEdit* headingBox(const QString& name, int width, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255, 250, 230); }"));
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}
} // namespace

// Builds the controls but loads nothing; the currencies and amounts come with FormShow. The table
// chooses the till box's object name and, through Capture, the table that ExtractData reads.
TCurrencyCaptureForm::TCurrencyCaptureForm(TSplitTable table, const QString& screenCode, const QString& title,
                                           const QString& tillCaption, QWidget* parent)
    : TEntryDialog(parent), Capture(table), m_code(screenCode)
{
    setObjectName("frm" + screenCode);
    setWindowTitle(title);

    dxAccept = sg_SideBarButton(QStringLiteral("Accept"), "dxAccept", "F10", this);
    dxExit = sg_SideBarButton(QStringLiteral("Exit"), "dxExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    bar->addWidget(dxAccept);
    bar->addWidget(dxExit);
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(130);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    lblBanner = new QLabel(QStringLiteral("THIS UTILITY IS USED TO CAPTURE CASH IN THE FORM OF DIFFERENT CURRENCIES"),
                           this);
    lblBanner->setObjectName("lblBanner");
    lblBanner->setWordWrap(true);
    lblBanner->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f3a68;"));

    edTill = headingBox(table == TSplitTable::Till ? QStringLiteral("edTillNo") : QStringLiteral("edCOFTillNo"), 70,
                        this);
    edName = headingBox(QStringLiteral("edName"), 0, this);
    edCashupNo = headingBox(QStringLiteral("edCashupNo"), 70, this);
    auto* heading = new QGridLayout;
    heading->addWidget(new QLabel(tillCaption, this), 0, 0);
    heading->addWidget(edTill, 0, 1);
    heading->addWidget(edName, 0, 2);
    heading->addWidget(new QLabel(QStringLiteral("Cashup No."), this), 1, 0);
    heading->addWidget(edCashupNo, 1, 1);
    heading->setColumnStretch(2, 1);

    grpAmounts = new TCurrencyAmountGroup(true, this);
    auto* amounts = new QGroupBox(this);
    auto* al = new QVBoxLayout(amounts);
    al->addWidget(grpAmounts);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(screenCode, 70);
    StatusBar->AddPanel(QString(), 260);
    StatusBar->AddPanel(title, 200);

    auto* body = new QVBoxLayout;
    body->addWidget(lblBanner);
    body->addLayout(heading);
    body->addWidget(amounts);
    body->addStretch();
    auto* main = new QHBoxLayout;
    main->addWidget(barBox);
    main->addLayout(body, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(main, 1);
    v->addWidget(StatusBar);
    resize(560, 400);

    connect(dxAccept, &QToolButton::clicked, this, [this] { sg_Guard(m_code, "dxAcceptClick", [&] { dxAcceptClick(); }); });
    connect(dxExit, &QToolButton::clicked, this, [this] { sg_Guard(m_code, "dxExitClick", [&] { dxExitClick(); }); });
    // Every typable amount box reports through this one signal, so leaving any of them renews the
    // total.
    connect(grpAmounts, &TCurrencyAmountGroup::AmountLeft, this,
            [this] { sg_Guard(m_code, "CalcTotal", [&] { CalcTotal(); }); });
}

// Copies the request into Capture. The key field for the till depends on the table, but the
// heading till comes from edTillNo for both. Numbers that are absent or can't be parsed become 0,
// and only exactly "Y" asks for a preload.
void TCurrencyCaptureForm::SetInputs(const TDialogRequest& r)
{
    Capture.Preload = r.field("xExtractData") == QLatin1String("Y");
    Capture.Branch = r.field("xBranch");
    Capture.TillNo =
        r.field(Capture.Table() == TSplitTable::Till ? QStringLiteral("xTillNo") : QStringLiteral("xCOFTillNo"));
    Capture.TxTp = r.field("xTxTp");
    Capture.TxNo = r.field("xTxNo").toInt();
    Capture.DocNo = r.field("xDocNo");
    Capture.TranDate = r.field("xTranDate");
    Capture.TranTime = r.field("xTranTime");
    Capture.HeadingTill = r.field("edTillNo");
    Capture.HeadingName = r.field("edName");
    Capture.HeadingCashupNo = r.field("edCashupNo").toInt();
}

// Resets the result and total, then loads the currencies before any amounts. The order matters:
// ExtractData matches stored lines against the set that Setup stored, and CalcTotal comes last so
// that preloaded amounts are in the total.
void TCurrencyCaptureForm::FormShow()
{
    xReturn = QStringLiteral("START");
    xLocTendered = 0;
    edTill->setText(Capture.HeadingTill);
    edName->setText(Capture.HeadingName);
    edCashupNo->setText(QString::number(Capture.HeadingCashupNo));
    grpAmounts->Setup(ccy_LoadCurrencySet());
    grpAmounts->SetAmounts(TCurrencyAmounts{});
    grpAmounts->edLOCAmount->setFocus();
    if (Capture.Preload)
        ExtractData();
    CalcTotal();
}

// Fills the boxes from the transaction's stored lines. A failed read is reported and sets the
// boxes back to zero, and the dialog still opens for typing.
void TCurrencyCaptureForm::ExtractData()
{
    try {
        grpAmounts->SetAmounts(ccy_ReadCaptureLines(Capture, grpAmounts->Set()));
    } catch (const EQorError& e) {
        grpAmounts->SetAmounts(TCurrencyAmounts{});
        sg_ShowError("999999", "SQL Error on Table: " + ccy_TableName(Capture.Table()) + " :-\r" + e.Message, m_code,
                     "ExtractData");
    }
}

void TCurrencyCaptureForm::CalcTotal() { xLocTendered = grpAmounts->CalcTotal().total; }

// Turns the boxes into capture lines, stores them with their total in Capture and closes the
// dialog.
void TCurrencyCaptureForm::dxAcceptClick()
{
    sg_ClearStatusMessage(StatusBar, 1);
    // F10 leaves the focus in the box being typed in, so AmountLeft may not have fired. Without
    // this call xLocTendered could lag behind the lines passed on below.
    CalcTotal();
    Capture.Accept(ccy_CaptureLines(grpAmounts->Set(), grpAmounts->Amounts(), sg_GetDate(0)), xLocTendered);
    xReturn = QStringLiteral("OK");
    accept();
}

// Leaves Capture untouched, so amounts typed but not accepted are dropped.
void TCurrencyCaptureForm::dxExitClick()
{
    xReturn = QStringLiteral("CANCEL");
    reject();
}

// Only "OK" returns lines and the home total; with any other result the answer carries just
// xReturn, so the caller can tell a cancelled capture from an accepted one with no amounts.
TDialogAnswer TCurrencyCaptureForm::Answer() const
{
    if (xReturn == QLatin1String("OK"))
        return ccy_AcceptAnswer(Capture.Lines(), Capture.HomeTotal());
    TDialogAnswer a;
    a.Result = xReturn;
    return a;
}

// The caller owns the form and must keep it alive until this returns; the answer is built from its
// state after exec.
TDialogAnswer TCurrencyCaptureForm::Run(TCurrencyCaptureForm& f, const TDialogRequest& request)
{
    f.SetInputs(request);
    f.FormShow();   // a failed rate read raises out of the opening
    f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
    f.exec();
    return f.Answer();
}

void TCurrencyCaptureForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F10) {
        // Going through click() gives F10 the same guarded path as the mouse, and a disabled
        // button ignores it.
        dxAccept->click();
        return;
    }
    TEntryDialog::keyPressEvent(e);
}
