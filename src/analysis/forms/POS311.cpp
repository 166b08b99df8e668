/*
 * Compares each debtor's budget with last year's and this year's sales up to a chosen date, and
 * prints or exports the result. Changing the budget year only looks up the year's first and last
 * dates through budgetYearChanged, and changing the CRM only stores its code; the sales are read
 * when ExtractData runs from the button, F10 or Enter in the date field. ExtractData derives the
 * last-year dates and the day count and leaves them in members and in edLYDate, where BuildGrid
 * picks them up, so BuildGrid depends on being called after it. PrintGrid and ExcelExport work
 * from grdSummary.
 */
#include "POS311.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "Launcher.h"
#include "Platform.h"
#include "SysAnaTable.h"
#include "SysBudgets.h"
#include "SysFrozenTable.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridPrint.h"
#include "SysGridSideBar.h"
#include "SysGuard.h"
#include "SysLoadData.h"
#include "SysSession.h"
#include "SysStatusBar.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS311");
// Stands for no date, since a QDateEdit holds a valid date at all times. SalesToDate turns it into
// an empty text and SetSalesToDate puts it back.
const QDate kBlank(1900, 1, 1);

// Column numbers follow this order: the constructor widens 3, 4, 6, 7 and 9, the sales columns,
// and BuildGrid centres 11 and 12, the two percentages. Moving a caption means moving those
// numbers too, along with the cells from sbud_SummaryCells.
const QStringList kCaptions = {"Account", "Debtors Name",       "",   "Budget Sales (F/Y)", "Budget Sales (YTD)",
                               "",        "Last Year (F/Y)",    "Last Year (YTD)", "",      "Current Sales (YTD)",
                               "",        "% On Budget",        "% On Last Year"};

} // namespace

TfrmPOS311::TfrmPOS311(QWidget* parent) : TQorScreen(kScreen, parent)
{
    setObjectName("frmPOS311");
    setWindowTitle(QStringLiteral("Sales Budgets : Performance Summary"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;

    cmbBudgetYear = new QComboBox(this);
    cmbBudgetYear->setObjectName("cmbBudgetYear");
    cmbBudgetYear->setMinimumWidth(200);
    cmbCRM = new QComboBox(this);
    cmbCRM->setObjectName("cmbCRM");
    cmbCRM->setMinimumWidth(260);
    edCYExtDate = new QDateEdit(this);
    edCYExtDate->setObjectName("edCYExtDate");
    edCYExtDate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    edCYExtDate->setCalendarPopup(true);
    // Qt shows the special value text when the date equals the minimum, so the minimum must stay
    // equal to kBlank for a blank date to appear as a space instead of 1900/01/01.
    edCYExtDate->setMinimumDate(kBlank);
    edCYExtDate->setSpecialValueText(QStringLiteral(" "));
    edCYExtDate->setDate(kBlank);
    edCYExtDate->installEventFilter(this);
    edLYDate = new QLineEdit(this);
    edLYDate->setObjectName("edLYDate");
    edLYDate->setReadOnly(true);
    edBudDays = new QLineEdit(this);
    edBudDays->setObjectName("edBudDays");
    edBudDays->setReadOnly(true);
    edBudDays->setAlignment(Qt::AlignRight);
    for (QWidget* w : std::initializer_list<QWidget*>{edCYExtDate, edLYDate, edBudDays})
        w->setFixedWidth(110);
    auto* criteria = new QGridLayout;
    criteria->addWidget(new QLabel(QStringLiteral("Select Budget Year"), this), 0, 0);
    criteria->addWidget(cmbBudgetYear, 0, 1);
    criteria->addWidget(new QLabel(QStringLiteral("Select CRM"), this), 1, 0);
    criteria->addWidget(cmbCRM, 1, 1);
    criteria->addWidget(new QLabel(QStringLiteral("Sales to Date"), this), 0, 2);
    criteria->addWidget(edCYExtDate, 0, 3);
    criteria->addWidget(new QLabel(QStringLiteral("Last Year Date"), this), 1, 2);
    criteria->addWidget(edLYDate, 1, 3);
    criteria->addWidget(new QLabel(QStringLiteral("Days"), this), 0, 4);
    criteria->addWidget(edBudDays, 0, 5);
    criteria->setColumnStretch(6, 1);

    grdSummary = ana_NewTable(this, "grdSummary", kCaptions);
    for (int c : sbud_SummarySeparators)
        grdSummary->setColumnWidth(c, 8);
    grdSummary->setColumnWidth(1, 240);
    for (int c : {3, 4, 6, 7, 9})
        grdSummary->setColumnWidth(c, 130);
    sfz_FixFooter(grdSummary);

    auto* bar = new TGridSideBar(this, kScreen, Qt::WidgetWithChildrenShortcut, 130);
    bar->AddGroup(QStringLiteral("Options"));
    btnExtract = bar->AddButton(QStringLiteral("Extract Data"), "btnExtract", "F10", "dxExtractClick",
                                [this] { ExtractData(); }, QKeySequence(Qt::Key_F10));
    btnExit = bar->AddButton(QStringLiteral("Exit"), "btnExit", "Esc", "dxExitClick", [this] { close(); },
                             QKeySequence(Qt::Key_Escape));
    bar->AddGroup(QStringLiteral("Utilities"));
    btnPrint = bar->AddButton(QStringLiteral("Print Grid"), "btnPrint", "Ctrl+P", "dxPrintClick",
                              [this] { PrintGrid(); }, QKeySequence(QStringLiteral("Ctrl+P")));
    btnExcel = bar->AddButton(QStringLiteral("Excel Export"), "btnExcel", QString(), "dxExcelClick",
                              [this] { ExcelExport(); });
    bar->Finish();

    StatusBar = new TStatusBar(this);
    StatusBar->AddPanel(QString(), 500);
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName("pbProgress");
    pbProgress->setRange(0, 100);
    pbProgress->setTextVisible(false);
    pbProgress->setFixedWidth(200);

    auto* main = new QVBoxLayout;
    main->addLayout(criteria);
    main->addWidget(grdSummary, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(bar);
    body->addLayout(main, 1);
    auto* status = new QHBoxLayout;
    status->addWidget(StatusBar, 1);
    status->addWidget(pbProgress);
    auto* v = new QVBoxLayout(this);
    v->addLayout(body, 1);
    v->addLayout(status);
    resize(1200, 620);

    connect(cmbBudgetYear, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_loading)
            sg_Guard(kScreen, "cmbBudgetYearChange", [this] { budgetYearChanged(); });
    });
    connect(cmbCRM, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_loading)
            sCRMCode = sg_TextBefore(cmbCRM->currentText(), QStringLiteral("-"), QStringLiteral("Y"));
    });
}

QString TfrmPOS311::SalesToDate() const
{
    return edCYExtDate->date() == kBlank ? QString() : edCYExtDate->date().toString(QStringLiteral("yyyy/MM/dd"));
}

void TfrmPOS311::SetSalesToDate(const QString& date)
{
    // A text that is not a real date in this exact form gives an invalid QDate and so the blank:
    // "2024/02/30" blanks the field, while "2024/02/29" is kept.
    const QDate d = QDate::fromString(date.trimmed(), QStringLiteral("yyyy/MM/dd"));
    edCYExtDate->setDate(d.isValid() ? d : kBlank);
}

void TfrmPOS311::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "FormShow", [this] { FormShow(); });
}

void TfrmPOS311::FormShow()
{
    sg_ClearStatusMessage(StatusBar, 1);
    if (xAllowViewCost != QLatin1String("Y") || xAllowViewProfit != QLatin1String("Y")) {
        // Closing waits for the event loop because the show event is still being handled; the
        // return leaves the combos empty and the grid unbuilt.
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    // Keeps the combo's signal from calling budgetYearChanged while the list is being filled; it
    // is called once, directly, below.
    m_loading = true;
    sBudgetYear = sg_GetDate(0).left(4);
    sld_LoadCombo(QStringLiteral("SYSBUDGETPERIODS"), cmbBudgetYear, QStringLiteral("N"), QStringLiteral("DEB"),
                  QString(), QString());
    cmbBudgetYear->setCurrentIndex(sg_ComboIndexOf(sBudgetYear, cmbBudgetYear, 1));
    m_loading = false;
    ana_ResetTable(grdSummary, 1, true);
    // With no budget period or accounting period for the year, the CRM list and the header date
    // are left unloaded, and the error that budgetYearChanged wrote stays in the status bar.
    if (budgetYearChanged()) {
        m_loading = true;
        sld_LoadCombo(QStringLiteral("DEBCRMMASTER"), cmbCRM, QStringLiteral("All CRM Managers"), QString(),
                      QString(), QString());
        cmbCRM->setCurrentIndex(0);
        sCRMCode = sg_TextBefore(cmbCRM->currentText(), QStringLiteral("-"), QStringLiteral("Y"));
        m_loading = false;
        sg_ClearStatusMessage(StatusBar, 1);
        // the date up to which the current year was last extracted
        TQuery q(QStringLiteral("qryBudgetHdr"), &qData->Corvane);
        q.SQL << QStringLiteral("SELECT * FROM DEBBudgetHdr WHERE CO = $1 AND BudYear = $2");
        // The values are bound in order, xCO to $1 and sBudgetYear to $2, so the two appends must
        // not be swapped.
        q.Params << xCO << sBudgetYear;
        try {
            q.Open();
            // Without a header record the date stays blank, and ExtractData will ask for one
            // before it reads anything.
            if (q.IsEmpty())
                sg_StatusMessage(QStringLiteral("Error"),
                                 QStringLiteral("NO Budget Header Record Found for ") + sBudgetYear, StatusBar, 1);
            else
                SetSalesToDate(q.FieldByName("CYExtDate").AsString());
        } catch (const EQorError& e) {
            sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: DEBBudgetHdr :-\r" + e.Message, kScreen,
                         QStringLiteral("GetBudgetHeader"));
        }
    }
}

// Resolves the year in two steps: sld_GetBudgetAP gives the first and last accounting period, then
// sld_GetAP is asked for each, taking the start date of the first and the end date of the last.
// Answers false after writing a message when a step finds nothing; FormShow uses that answer, the
// combo handler ignores it.
bool TfrmPOS311::budgetYearChanged()
{
    sg_ClearStatusMessage(StatusBar, 1);
    // An empty combo has index -1, and then the year FormShow took from the date is kept.
    if (cmbBudgetYear->currentIndex() >= 0)
        sBudgetYear = sg_TextBefore(cmbBudgetYear->currentText(), QStringLiteral("-"), QStringLiteral("Y"));
    // A year whose periods are missing keeps no dates of another year.
    sBudFromAPFromDate.clear();
    sBudToAPToDate.clear();
    if (!sld_GetBudgetAP(QStringLiteral("DEB"), sBudgetYear)) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("NO Budget Period Found for : ") + sBudgetYear,
                         StatusBar, 1);
        return false;
    }
    // Copied out at once, because sld_GetAP below returns its own results in the same xRetStr
    // slots and would overwrite the second period before it is used.
    const QString fromAP = xRetStr[1], toAP = xRetStr[2];
    sBudFromAP = fromAP;
    sBudToAP = toAP;
    if (!sld_GetAP(fromAP.trimmed().toInt())) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("No Accounting Period Record Found for : ") + fromAP,
                         StatusBar, 1);
        return false;
    }
    sBudFromAPFromDate = xRetStr[1];
    if (!sld_GetAP(toAP.trimmed().toInt())) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("No Accounting Period Record Found for : ") + toAP,
                         StatusBar, 1);
        return false;
    }
    sBudToAPToDate = xRetStr[2];
    return true;
}

void TfrmPOS311::ExtractData()
{
    // Both dates are needed: without them no day count or range exists.
    if (sBudFromAPFromDate.trimmed().isEmpty()) {
        sg_StatusMessage(QStringLiteral("Error"),
                         QStringLiteral("No First Date of the Budget Year Found for : ") + sBudgetYear, StatusBar, 1);
        return;
    }
    if (SalesToDate().isEmpty()) {
        sg_StatusMessage(QStringLiteral("Error"), QStringLiteral("Sales to Date Required"), StatusBar, 1);
        edCYExtDate->setFocus();
        return;
    }
    // edLYDate is more than display: BuildGrid takes its text as the end of last year's range, so
    // it has to be set before BuildGrid is called.
    edLYDate->setText(sbud_LessTwelveMonths(SalesToDate()));
    sBudFromLYFromDate = sbud_LessTwelveMonths(sBudFromAPFromDate);
    // Both ends are already moved back a year, so the days are counted on last year's calendar,
    // from the start of that range to edLYDate.
    sBudDays = sbud_DaysBetween(sBudFromLYFromDate, edLYDate->text());
    edBudDays->setText(QString::number(sBudDays));
    BuildGrid();
    grdSummary->setFocus();
}

void TfrmPOS311::BuildGrid()
{
    // The busy cursor is undone on both ways out, after a failed read and at the end; a further
    // early return needs its own RESET.
    sg_SetCursor(QStringLiteral("BUSY"));
    TBudgetSummaryInput in;
    in.BudYear = sBudgetYear;
    in.CRMCode = sCRMCode;
    in.FromDate = sBudFromAPFromDate;
    in.ToDate = SalesToDate();
    in.LYFromDate = sBudFromLYFromDate;
    in.LYToDate = edLYDate->text();
    QList<TBudgetSummaryRow> rows;
    if (!sbud_ReadBudgetSummary(in, &rows, kScreen)) {
        sg_SetCursor(QStringLiteral("RESET"));
        return;   // reported; the grid keeps what it showed
    }
    sg_ClearStatusMessage(StatusBar, 1);
    sg_StatusMessage(QStringLiteral("Info"), QStringLiteral("Extracting Data. Please wait....."), StatusBar, 1);
    pbProgress->setValue(0);
    pbProgress->setTextVisible(true);
    ana_ResetTable(grdSummary, std::max<int>(1, int(rows.size())), true);
    TAnaRowStyle style;
    style.Separators = sbud_SummarySeparators;
    style.Centred = {11, 12};
    for (int r = 0; r < rows.size(); ++r) {
        // The division is done in double, as whole numbers would give 0 until the last row. With
        // three rows the bar shows 33, 66 and 100.
        pbProgress->setValue(int(double(r + 1) / rows.size() * 100));
        const TBudgetCells cells = sbud_SummaryCells(rows[r], sBudDays);
        ana_PutRow(grdSummary, r, cells.Cells, cells.Negative, style);
    }
    if (rows.isEmpty())
        ana_PutRow(grdSummary, 0, QStringList(), {}, style);
    // The footer is worked out from the rows and the same day count as the lines above it, not
    // from the cell texts, as adding up the percentage columns would not give the overall
    // percentage.
    const TBudgetCells footer = sbud_SummaryFooter(rows, sBudDays);
    ana_PutRow(grdSummary, grdSummary->rowCount() - 1, footer.Cells, footer.Negative, style, true);
    sg_ClearStatusMessage(StatusBar, 1);
    pbProgress->setValue(0);
    pbProgress->setTextVisible(false);
    sg_SetCursor(QStringLiteral("RESET"));
}

void TfrmPOS311::PrintGrid()
{
    TAnaTableCopy copy(grdSummary, kScreen);
    // The printer is reached through the grid inside copy, so copy has to stay in scope until
    // Preview() has returned.
    TGridPrinter* printer = copy.Grid()->Printer();
    sgrd_SetPrintHeader(printer,
                        QStringLiteral("POS311 - Sales Budget Summary : Sales Date : ") + SalesToDate() +
                            QStringLiteral(" - CRM : ") + cmbCRM->currentText(),
                        QString());
    printer->Orientation = QPageLayout::Landscape;
    printer->PageSize = QPageSize(QPageSize::A4);
    printer->Preview();
}

QString TfrmPOS311::ExcelExport()
{
    const QString folder = xEXEPath + QStringLiteral("Temp/");
    // The date and the seconds go into the name so that exports made at different times do not
    // overwrite each other.
    const QString path = folder + QStringLiteral("POS311-") + sg_DateToYMD(QString()) + "-" +
                         QString::number(sg_TimeToSeconds(sg_GetTime())) + ".xlsx";
    if (!sg_AskYesNo(QStringLiteral("Export to Excell"),
                     QStringLiteral("Export Grid to Excel?\rFile will be placed in your Local Folder :\r") + path))
        return QString();
    plat::MakePrivateDir(folder);
    QString error;
    // A failed write is thrown, so an empty answer means that the user declined. The two-argument
    // arg() fills both markers in one pass, which keeps a %1 or %2 inside the path from being
    // replaced.
    if (!ana_WriteTableWorkbook(grdSummary, path, QStringLiteral("POS311"), &error))
        throw EQorError(QStringLiteral("POS311 - Failed to export the grid to \"%1\". Reason: %2").arg(path, error));
    if (QFileInfo::exists(path))
        plat::OpenDocument(path);
    return path;
}

void TfrmPOS311::CommandKey(int character)
{
    // the print and Excel tool buttons the screen turns on
    sg_Guard(kScreen, "FormKeyPress", [this, character] {
        if (character == sgrd::cmdPRINT)
            PrintGrid();
        else if (character == sgrd::cmdGRIDEXCEL)
            ExcelExport();
    });
}

bool TfrmPOS311::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == edCYExtDate) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // the day count follows the new date
            sg_Guard(kScreen, "edCYExtDateKeyPress", [this] { ExtractData(); });
            // The press is consumed, so the date edit does not act on it as well.
            return true;
        }
    }
    return TQorScreen::eventFilter(watched, event);
}
