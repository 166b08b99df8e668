/*
 * Takes the criteria for a list of vouchers, has the matching vouchers written to two temporary
 * work tables and prints a report from those tables. The constructor builds the widgets and the
 * first show gives them their starting values. While the user types, the event filter turns Enter
 * into a move to the next box and looks up the account. PrintReport then runs in a fixed order:
 * read and check the criteria, create the tables, count, fill, prepare the data sets, print, clean
 * up. The data sets in qData and the report parameters are shared globals rather than members, so
 * a run resets them before using them.
 */
#include "RPS024.h"

#include "DataUQOR.h"
#include "SysVoucherReads.h"
#include "SysDeb.h"
#include "SysFuncGlobal.h"
#include "SysGridSideBar.h"
#include "SysGuard.h"
#include "SysLoadData.h"
#include "SysReport.h"
#include "SysStatusBar.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("RPS024");

QLineEdit* lineEdit(QWidget* parent, const char* name, int width, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setFixedWidth(width);
    e->setMaxLength(maxLength);
    return e;
}

QTimeEdit* timeEdit(QWidget* parent, const char* name)
{
    auto* e = new QTimeEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    e->setTime(QTime(0, 0));
    e->setFixedWidth(90);
    return e;
}

// The items must keep the form "X - text": code() cuts the letter out of the visible text, and
// there is no separate item data to fall back on.
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setMinimumWidth(260);
    return c;
}

// The code of a combo item: the text before " - ".
QString code(const QComboBox* c)
{
    // "P - Paid Vouchers" gives "P". Only the text in front of the separator matters to the query,
    // so a caption can be reworded as long as its code stays.
    return sg_TextBefore(c->currentText(), QStringLiteral(" - "), QStringLiteral("Y"));
}

} // namespace

void TfrmRPS024::Register()
{
    scr_Register(kScreen, [] { return new TfrmRPS024; });
}

TfrmRPS024::TfrmRPS024(QWidget* parent) : TQorScreen(kScreen, parent)
{
    setObjectName("frmRPS024");
    setWindowTitle(QStringLiteral("Vouchers List"));
    ActiveMask = QStringLiteral("NNNNNNNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");

    pnlCriteria = new QFrame(this);
    pnlCriteria->setObjectName("pnlCriteria");
    pnlCriteria->setFrameShape(QFrame::StyledPanel);
    cmbBranch = new QComboBox(pnlCriteria);
    cmbBranch->setObjectName("cmbBranch");
    cmbBranch->setMinimumWidth(260);
    edFromDate = lineEdit(pnlCriteria, "edFromDate", 100, 10);
    edFromTime = timeEdit(pnlCriteria, "edFromTime");
    edToDate = lineEdit(pnlCriteria, "edToDate", 100, 10);
    edToTime = timeEdit(pnlCriteria, "edToTime");
    edAccount = lineEdit(pnlCriteria, "edAccount", 120, 10);
    btnAccount = new QToolButton(pnlCriteria);
    btnAccount->setObjectName("btnAccount");
    btnAccount->setText(QStringLiteral("..."));
    // Without focus the button is skipped when Enter moves on from the account box. Clicking it
    // also leaves the focus in that box, so the click alone does not set off the check made on
    // leaving it.
    btnAccount->setFocusPolicy(Qt::NoFocus);
    edAccountName = lineEdit(pnlCriteria, "edAccountName", 260, 50);
    // Filled by CheckAccount alone; ReadInput does not read it.
    edAccountName->setReadOnly(true);
    edAccountName->setFocusPolicy(Qt::NoFocus);
    cmbStatus = combo(pnlCriteria, "cmbStatus",
                      {"A - All Vouchers", "P - Paid Vouchers", "U - UnPaid Vouchers", "R - Reversed Vouchers",
                       "H - Hold Vouchers"});
    cmbVoucherType = combo(pnlCriteria, "cmbVoucherType",
                           {"A - All Voucher Types", "G - Gift Vouchers", "T - Charity Vouchers",
                            "C - Change Vouchers", "R - Return Vouchers", "P - Pension Vouchers", "V - Staff Voucher",
                            "E - Empty Crates and Bottles", "S - Stokvel Voucher", "H - Stokvel Discount Voucher",
                            "W - VIP Redeem Voucher"});
    cmbCashed = combo(pnlCriteria, "cmbCashed", {"A - All Vouchers", "Y - Yes", "N - No"});
    edPaidDate = lineEdit(pnlCriteria, "edPaidDate", 100, 10);
    edTillNo = lineEdit(pnlCriteria, "edTillNo", 60, 5);
    cmbReportType = combo(pnlCriteria, "cmbReportType", {"S - Summary", "D - Detail (Line Items)"});

    auto* grid = new QGridLayout(pnlCriteria);
    int row = 0;
    // row is captured by reference and moves on with each call, so the calls below must stay in
    // the order in which the captions should appear. The ten calls fill rows 0 to 9 and leave row
    // at 10, which then takes the stretch.
    const auto line = [&](const QString& caption, std::initializer_list<QWidget*> widgets) {
        grid->addWidget(new QLabel(caption, pnlCriteria), row, 0);
        auto* h = new QHBoxLayout;
        for (QWidget* w : widgets)
            h->addWidget(w);
        h->addStretch(1);
        grid->addLayout(h, row, 1);
        ++row;
    };
    line(QStringLiteral("Source Branch"), {cmbBranch});
    line(QStringLiteral("Generated From"), {edFromDate, edFromTime});
    line(QStringLiteral("To Date"), {edToDate, edToTime});
    line(QStringLiteral("Account "), {edAccount, btnAccount, edAccountName});
    line(QStringLiteral("Status"), {cmbStatus});
    line(QStringLiteral("Voucher Type"), {cmbVoucherType});
    line(QStringLiteral("Cashed"), {cmbCashed});
    line(QStringLiteral("Paid Date"), {edPaidDate});
    line(QStringLiteral("Till Number"), {edTillNo});
    line(QStringLiteral("Report Type"), {cmbReportType});
    grid->setRowStretch(row, 1);
    // Only these five boxes pass their keys through eventFilter. Another box that should move on
    // with Enter has to be added here, and edAccount must stay for its check on leaving.
    for (QWidget* w : std::initializer_list<QWidget*>{edFromDate, edFromTime, edToDate, edToTime, edAccount})
        w->installEventFilter(this);
    connect(btnAccount, &QToolButton::clicked, this,
            [this] { sg_Guard(kScreen, "btnAccountClick", [this] { SearchAccount(); }); });

    auto* bar = new TGridSideBar(this, kScreen, Qt::WidgetWithChildrenShortcut, 130);
    bar->AddGroup(QStringLiteral("Navigation"));
    btnPrint = bar->AddButton(QStringLiteral("Print Report"), "btnPrint", "F10", "acPrintExecute",
                              [this] { PrintReport(); }, QKeySequence(Qt::Key_F10));
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "acExitExecute", [this] { close(); },
                             QKeySequence(Qt::Key_Escape));
    bar->Finish();

    StatusBar = new TStatusBar(this);
    // The first panel holds the screen code. Every sg_StatusMessage call in this class passes 1,
    // so the panel order here has to match.
    StatusBar->AddPanel(kScreen, 70);
    StatusBar->AddPanel(QString(), 400);

    auto* body = new QHBoxLayout;
    body->addWidget(bar);
    body->addWidget(pnlCriteria, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addWidget(StatusBar);
    resize(640, 470);
}

void TfrmRPS024::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    // Qt sends a show event again whenever a hidden window is shown. The flag keeps FormShow to
    // the first one, so criteria already typed are not reset, and it is set before the call so
    // that a nested show cannot start a second run.
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmRPS024::FormShow()
{
    sld_LoadCombo(QStringLiteral("SysBranch"), cmbBranch, QStringLiteral("Y"), QString(), QString(), QString());
    // Category "H" may choose a branch and starts on the first item. Other categories get their
    // own branch selected and the box locked, so ReadInput can only return that branch's code.
    if (xBranchCategory.trimmed() == QLatin1String("H")) {
        cmbBranch->setCurrentIndex(0);
    } else {
        cmbBranch->setCurrentIndex(sg_ComboIndexOf(xBranch, cmbBranch, 1));
        cmbBranch->setEnabled(false);
    }
    // Both dates start as today. The time boxes keep the 00:00:00 they were created with.
    const QString today = sg_GetDate(0);
    edFromDate->setText(today);
    edToDate->setText(today);
    for (QComboBox* c : {cmbStatus, cmbVoucherType, cmbCashed, cmbReportType})
        c->setCurrentIndex(0);
    edFromDate->setFocus();
}

// Returning true swallows the key, so the box and the dialog do not see that Enter. Keys other
// than Enter and events of other types go on to the base class.
bool TfrmRPS024::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edAccount) {
                // A lone "?" is a request for the search and not an account number, so the focus
                // stays here and the search opens.
                if (edAccount->text().trimmed() == QLatin1String("?")) {
                    sg_Guard(kScreen, "edAccountKeyPress", [this] { SearchAccount(); });
                    return true;
                }
                focusNextChild();
                return true;
            }
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == edAccount) {
        // Runs on every way out of the box, including the move made by Enter above. The event is
        // not swallowed, because the line edit still has its own work to do on losing focus.
        sg_Guard(kScreen, "edAccountExit", [this] { CheckAccount(); });
    }
    return TQorScreen::eventFilter(watched, event);
}

void TfrmRPS024::SearchAccount()
{
    QString account;
    // A "?" starts the search with blank text; anything else typed is passed on as the starting
    // value. If account comes back blank, the box and the name stay as they were.
    deb_SelectDebtor(edAccount->text().trimmed() == QLatin1String("?") ? QString() : edAccount->text(), account);
    if (!account.trimmed().isEmpty()) {
        edAccount->setText(account.trimmed());
        // Setting the text does not make the box lose focus, so the name has to be looked up here.
        CheckAccount();
    }
}

bool TfrmRPS024::CheckAccount()
{
    const QString account = edAccount->text().trimmed();
    // The account is optional: blank or "?" counts as no account, clears the old name and passes.
    if (account.isEmpty() || account == QLatin1String("?")) {
        edAccountName->clear();
        return true;
    }
    QString name;
    deb_GetDebtorName(account, name);
    edAccountName->setText(name);
    // An account is judged unknown by its blank name, so a debtor without a name is refused in the
    // same way.
    if (name.trimmed().isEmpty()) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("Account Number Entered is INVALID"), StatusBar, 1);
        edAccount->setFocus();
        return false;
    }
    return true;
}

// Copies the widgets without checking them; PrintReport refuses what is missing. Text is trimmed,
// so a box holding only spaces counts as blank, and a "?" left in the account box becomes no
// account.
TVoucherListInput TfrmRPS024::ReadInput() const
{
    TVoucherListInput in;
    in.Branch = code(cmbBranch);
    in.FromDate = edFromDate->text().trimmed();
    in.FromTime = edFromTime->time().toString(QStringLiteral("HH:mm:ss"));
    in.ToDate = edToDate->text().trimmed();
    in.ToTime = edToTime->time().toString(QStringLiteral("HH:mm:ss"));
    in.Account = edAccount->text().trimmed() == QLatin1String("?") ? QString() : edAccount->text().trimmed();
    in.Status = code(cmbStatus);
    in.VoucherType = code(cmbVoucherType);
    in.Cashed = code(cmbCashed);
    in.PaidDate = edPaidDate->text().trimmed();
    in.TillNo = edTillNo->text().trimmed();
    in.Detail = code(cmbReportType) == QLatin1String("D");
    return in;
}

void TfrmRPS024::PrintReport()
{
    sg_StatusMessage(QStringLiteral("Msg"), QString(), StatusBar, 1);
    const TVoucherListInput in = ReadInput();
    const auto refuse = [this](const QString& text, QWidget* focus) {
        sg_StatusMessage(QStringLiteral("Error"), text, StatusBar, 1);
        focus->setFocus();
    };
    if (in.FromDate.isEmpty())
        return refuse(QStringLiteral("Enter the Generated From Date"), edFromDate);
    if (in.ToDate.isEmpty())
        return refuse(QStringLiteral("Enter the TO Date"), edToDate);
    // This compares text, which follows date order while dates are written year first with leading
    // zeros: "2024/03/01" sorts before "2024/09/30". Equal dates pass.
    if (in.FromDate > in.ToDate)
        return refuse(QStringLiteral("From Date CANNOT BE AFTER the To Date"), edFromDate);
    if (!sg_AskPrint(QStringLiteral("Begin Report?")))
        return;

    // Locked during the run, because the printed criteria are taken from the combos further down
    // and must match the values already read into in.
    pnlCriteria->setEnabled(false);
    const QString linesTable = sg_TempTableName(QStringLiteral("RPS024HDR"));
    const QString totalsTable = sg_TempTableName(QStringLiteral("RPS024TOT"));
    if (!vl_CreateTables(linesTable, totalsTable)) {
        sg_ShowMessage(QStringLiteral("Error Creating Temporary Table"), 0);
        // TAfterRun does not exist yet at this point, so this path cleans up by hand. Both names
        // are dropped because one table may have been created before the other failed.
        vl_DropTables(linesTable, totalsTable);
        pnlCriteria->setEnabled(true);
        return;
    }
    // Whatever the outcome from here: the work tables go, the parameters
    // are cleared and the criteria can be changed again.
    struct TAfterRun {
        TfrmRPS024* f;
        QString lines, totals;
        ~TAfterRun()
        {
            // Runs on every return below and also when an exception leaves the method, so a new
            // early return needs no cleanup of its own.
            vl_DropTables(lines, totals);
            sr_ClearReportParams();
            f->pnlCriteria->setEnabled(true);
        }
    } after{this, linesTable, totalsTable};

    // Clears what an earlier report may have left, so that only the criteria added below are
    // printed.
    sr_ClearReportParams();
    sr_AddCriteria(QStringLiteral("Voucher Branch"), cmbBranch->currentText());
    sr_AddCriteria(QStringLiteral("Status"), cmbStatus->currentText());
    sr_AddCriteria(QStringLiteral("Voucher Type"), cmbVoucherType->currentText());
    sr_AddCriteria(QStringLiteral("Generated From"), in.FromDate + " - " + in.FromTime);
    sr_AddCriteria(QStringLiteral("Generated TO"), in.ToDate + " - " + in.ToTime);
    if (!in.Account.isEmpty())
        sr_AddCriteria(QStringLiteral("Account"), in.Account);
    // The code "A" sets no limit, so it is left off the printout, like a blank account, paid date
    // or till number.
    if (in.Cashed != QLatin1String("A"))
        sr_AddCriteria(QStringLiteral("Cashed"), cmbCashed->currentText());
    if (!in.PaidDate.isEmpty())
        sr_AddCriteria(QStringLiteral("Paid Date"), in.PaidDate);
    if (!in.TillNo.isEmpty())
        sr_AddCriteria(QStringLiteral("Till No."), in.TillNo);

    const int found = vl_CountVouchers(in);
    // A negative count means that the read failed, which is kept apart from a count of 0, where
    // the user is told that nothing matched.
    if (found < 0)
        return;
    if (found == 0) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("NO Data Found for Selected Date Range"), StatusBar, 1);
        return;
    }
    sg_StatusMessage(QStringLiteral("Info"), QStringLiteral("Extracting Data. Please wait...."), StatusBar, 1);
    if (!vl_Fill(in, linesTable, totalsTable))
        return;

    sg_StatusMessage(QStringLiteral("Info"), QStringLiteral("Printing Report....."), StatusBar, 1);
    // Closed and emptied of parameters first, so that nothing from an earlier use of these shared
    // data sets reaches the new query.
    qData->cds01.Close();
    qData->cds01.Params.clear();
    vch_PrepareReportLines(qData->cds01, linesTable, in.Detail);
    qData->cds02.Close();
    qData->cds02.Params.clear();
    vch_PrepareReportTotals(qData->cds02, totalsTable);
    srUseCDS1 = 1;
    srUseCDS2 = 1;
    if (in.Detail) {
        sr_RunReport(QStringLiteral("RPT"), QStringLiteral("RPS024A"));
    } else {
        srOrderBy01 = QStringLiteral(" VoucherNo");
        sr_RunReport(QStringLiteral("RPT"), QStringLiteral("RPS024B"));
    }
    // Both data sets read from the work tables, so they are closed before TAfterRun drops those
    // tables at the end of the method.
    qData->cds01.Close();
    qData->cds02.Close();
    sg_StatusMessage(QStringLiteral("Msg"), QString(), StatusBar, 1);
}
