/*
 * Builds and fills a dialog that displays the currency split of one transaction or of a day. The
 * constructor lays the form out for one view. Run then loads Input from a request, calls FormShow
 * to fill it, and blocks until the dialog is closed. FormShow sets up the currency set first,
 * because readLines passes that set to the read, and ends in ExtractData or SummaryData. Both go
 * through readLines, which handles a failed read and refreshes the totals. Input is the state
 * these steps share, so it must be filled before FormShow runs.
 */
#include "CurrencyViewForm.h"

#include "CurrencyAmountGroup.h"
#include "DataQuery.h"
#include "SysFormParts.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysLoadData.h"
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
// A width of 0 sets no fixed width, so the box follows the space its grid cells give it.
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

// The view is fixed here for the life of the form: it decides the object name, the title, the name
// of the till box and the status bar code.
TCurrencyViewForm::TCurrencyViewForm(TSplitView view, QWidget* parent) : QDialog(parent)
{
    Input.view = view;
    const QString code = ccy_ViewScreen(view);
    setObjectName("frm" + code);
    setWindowTitle(ccy_ViewTitle(view));

    dxExit = sg_SideBarButton(QStringLiteral("Exit"), "dxExit", "Esc", this);
    auto* bar = new QVBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(sg_SideBarHeading(QStringLiteral("Options"), this));
    bar->addWidget(dxExit);
    bar->addStretch();
    auto* barBox = new QWidget(this);
    barBox->setLayout(bar);
    barBox->setFixedWidth(110);
    barBox->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 3px; }"));

    // Only the object name depends on the view; the box sits in the same place and is filled the
    // same way.
    edTill = headingBox(view == TSplitView::POS920 ? QStringLiteral("edTillNo") : QStringLiteral("edCOFTillNo"), 70,
                        this);
    edName = headingBox(QStringLiteral("edName"), 0, this);
    edTranDate = headingBox(QStringLiteral("edTranDate"), 90, this);
    edTranDate->setPlaceholderText(QStringLiteral("YYYY/MM/DD"));
    edTranTime = headingBox(QStringLiteral("edTranTime"), 70, this);
    edTranTime->setPlaceholderText(QStringLiteral("hh:mm:ss"));
    edTxTp = headingBox(QStringLiteral("edTxTp"), 0, this);
    edTxNo = headingBox(QStringLiteral("edTxNo"), 70, this);
    edDocNo = headingBox(QStringLiteral("edDocNo"), 120, this);
    auto* heading = new QGridLayout;
    heading->addWidget(new QLabel(QStringLiteral("Till No."), this), 0, 0);
    heading->addWidget(edTill, 0, 1);
    heading->addWidget(edName, 0, 2, 1, 3);
    heading->addWidget(new QLabel(QStringLiteral("Date"), this), 1, 0);
    heading->addWidget(edTranDate, 1, 1);
    heading->addWidget(edTranTime, 1, 2);
    heading->addWidget(new QLabel(QStringLiteral("Type"), this), 2, 0);
    heading->addWidget(edTxTp, 2, 1, 1, 4);
    heading->addWidget(new QLabel(QStringLiteral("Transction ##"), this), 3, 0);
    heading->addWidget(edTxNo, 3, 1);
    heading->addWidget(new QLabel(QStringLiteral("Document ##"), this), 3, 3);
    heading->addWidget(edDocNo, 3, 4);
    heading->setColumnStretch(2, 1);

    lblSummary = new QLabel(
        QStringLiteral("A summary of all the multi-currency split values that happend on selected date"), this);
    lblSummary->setObjectName("lblSummary");
    lblSummary->setStyleSheet(QStringLiteral("font-weight: bold; color: #a03000;"));
    lblSummary->setWordWrap(true);
    // Starts hidden; FormShow turns it on when the request asks for a summary.
    lblSummary->setVisible(false);

    grpAmounts = new TCurrencyAmountGroup(false, this);
    auto* amounts = new QGroupBox(this);
    auto* al = new QVBoxLayout(amounts);
    al->addWidget(grpAmounts);

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(code, 70);
    // Reads the title back from the window, so setWindowTitle must have run before this.
    StatusBar->AddPanel(windowTitle(), 300);

    auto* body = new QVBoxLayout;
    body->addLayout(heading);
    body->addWidget(lblSummary);
    body->addWidget(amounts);
    body->addStretch();
    auto* main = new QHBoxLayout;
    main->addWidget(barBox);
    main->addLayout(body, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(main, 1);
    v->addWidget(StatusBar);
    resize(600, 430);

    connect(dxExit, &QToolButton::clicked, this, [this] { dxExitClick(); });
}

// The set-up and the cashier look-up stand outside any try block, so an error there leaves the
// form partly filled and goes to the caller. The line read comes last because it needs both Input
// and the currency set.
void TCurrencyViewForm::FormShow()
{
    grpAmounts->Setup(ccy_LoadCurrencySet());
    CalcTotal();
    edTill->setText(Input.tillNo.trimmed());
    QString name;
    // The look-up gets the till number and date as they came in the request; trimming is done for
    // the display alone.
    sld_GetCashierName(xBranch, Input.tillNo, Input.tranDate, name);
    edName->setText(name);
    edTranDate->setText(Input.tranDate.trimmed());
    edTranTime->setText(Input.tranTime.trimmed());
    edDocNo->setText(Input.docNo.trimmed());
    edTxNo->setText(QString::number(Input.txNo));
    edTxTp->setText(ccy_ViewTypeText(Input.view, Input.txTp));
    // The two routines set Input.summary again themselves, so either can also be called directly
    // to switch what is read.
    if (Input.summary) {
        lblSummary->setVisible(true);
        SummaryData();
    } else {
        ExtractData();
    }
}

// The routine name is used only in the error report, to tell which of the two reads failed.
void TCurrencyViewForm::readLines(const QString& routine)
{
    try {
        grpAmounts->SetAmounts(ccy_ReadView(Input, grpAmounts->Set()));
    } catch (const EQorError& e) {
        // Amounts from an earlier read must not stay on screen beside the error, so they are
        // replaced by an empty set before the message is shown.
        grpAmounts->SetAmounts(TCurrencyAmounts{});
        sg_ShowError("999999",
                     "SQL Error on Table: " + ccy_TableName(ccy_ViewTable(Input.view)) + " :-\r" + e.Message,
                     ccy_ViewScreen(Input.view), routine);
    }
    // Runs after a good and a failed read alike, so the total matches the amounts now in the
    // group.
    CalcTotal();
}

void TCurrencyViewForm::ExtractData()
{
    Input.summary = false;
    readLines(QStringLiteral("ExtractData"));
}

void TCurrencyViewForm::SummaryData()
{
    // Must be set before readLines, which hands the whole of Input to the read.
    Input.summary = true;
    readLines(QStringLiteral("SummaryData"));
}

void TCurrencyViewForm::CalcTotal() { grpAmounts->CalcTotal(); }

TDialogAnswer TCurrencyViewForm::Run(TCurrencyViewForm& f, const TDialogRequest& request)
{
    // The assignment below replaces all of Input, including the view the constructor stored. The
    // view is kept aside and put back so that the data read still belongs to the title and labels
    // already built.
    const TSplitView view = f.Input.view;
    f.Input = ccy_ViewInput(request);
    f.Input.view = view;
    f.FormShow();   // a failed look-up raises out of the opening
    f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
    f.exec();
    // The view changes nothing, so the answer is an empty one however the dialog was closed.
    return TDialogAnswer{};
}

void TCurrencyViewForm::keyPressEvent(QKeyEvent* e)
{
    // Escape takes the same path as the Exit button and stops here, so the base class does not
    // handle the key a second time.
    if (e->key() == Qt::Key_Escape) {
        dxExitClick();
        return;
    }
    QDialog::keyPressEvent(e);
}
