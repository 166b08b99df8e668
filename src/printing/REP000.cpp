/*
 * Takes one report from its stored definition to its output. Run finds the definition, BuildSQL
 * opens up to five datasets, and unless grid output was asked for, loadTemplate lays them out into
 * m_doc, the document that the PDF, print, mail and preview roads share. The window stacks two
 * pages, the preview and a set of grids, one for each dataset slot; slot n uses the same index in
 * the SQL, dataset and grid arrays. Run has to come first, since the buttons and keys work on what
 * it loaded. Its roads end in finish, which hands the path held in sPDFLocation to the caller.
 */
#include "REP000.h"

#include "DataUCMN.h"
#include "DataUQOR.h"
#include "REP000A.h"
#include "REP999.h"
#include "SysFuncCorvane.h"
#include "SysMDI.h"
#include "SysMessages.h"
#include "platform/Launcher.h"
#include "RepSys.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysGridTools.h"
#include "SysMessages.h"
#include "SysReport.h"
#include "SysReportDevice.h"
#include "SysReportPreview.h"
#include "SysSession.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace qor;

std::function<void(TfrmREP000&)> rep_ViewerHook;
std::function<void(TfrmREP000A&)> rep_MailScreenHook;
// The result is only the first half of the test: Run reads the common database again before it
// believes that the definition has arrived.
std::function<bool(const QString&, const QString&)> rep_CloudDownload = [](const QString& r, const QString& m) {
    return TfrmREP999::Run(r, m);
};
std::function<bool(const TRepDocument&, const QString&, QString*)> rep_PrintDevice =
    [](const TRepDocument& doc, const QString& printer, QString* error) { return rep_Print(doc, printer, error); };
std::function<void(const QString&)> rep_OpenFile = [](const QString& path) {
    plat::OpenDocument(path);
};

namespace {
const QString kUnit = QStringLiteral("REP000");
// Layout names by dataset slot. Each becomes the ScreenID of one grid, under which showGrid loads
// the layout and the customise tool works, so the order must match the slots.
const char* const kLayouts[5] = {"REP000A", "REP000B", "REP000C", "REP000D", "REP000E"};

// Joins with exactly one slash: both "/opt/app" and "/opt/app/" give "/opt/app/PDF". An empty
// xEXEPath gives the relative "PDF", which then depends on the current directory.
QString pdfFolder()
{
    QString base = xEXEPath;
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + QStringLiteral("PDF");
}
} // namespace

// Builds the widgets only; no data is touched until Run. The stacking order of the pages and the
// order of the grid tabs set here are relied on by gridMode, grid and showGrid.
TfrmREP000::TfrmREP000(QWidget* parent) : QDialog(parent)
{
    setObjectName(kUnit);
    setWindowTitle(QStringLiteral("Report Viewer"));
    auto* root = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    // Short captions keep the bar within the screen; the hint says it all.
    auto button = [&](const QString& caption, const QString& text, auto slot) {
        auto* b = new QToolButton(this);
        b->setText(caption);
        b->setToolTip(text);
        connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    // The button feeds a made-up Ctrl+P to keyPressEvent, so click and shortcut share one path:
    // print, then close the viewer.
    button(QStringLiteral("Print"), QStringLiteral("Print Report [Ctrl+P]"), [this] {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier);
        keyPressEvent(&e);
    });
    button(QStringLiteral("Page Width"), QStringLiteral("Fill to Page Width"), [this] { m_preview->setZoom(m_preview->pageWidthZoom()); updateBoxes(); });
    button(QStringLiteral("Whole Page"), QStringLiteral("Whole Page"), [this] { m_preview->setZoom(m_preview->wholePageZoom()); updateBoxes(); });
    button(QStringLiteral("100%"), QStringLiteral("100% View"), [this] { m_preview->setZoom(100); updateBoxes(); });
    button(QStringLiteral("First"), QStringLiteral("First Page [Home]"), [this] { m_preview->firstPage(); updateBoxes(); });
    button(QStringLiteral("Previous"), QStringLiteral("Previous Page [Up Arrow]"), [this] { m_preview->priorPage(); updateBoxes(); });
    button(QStringLiteral("Next"), QStringLiteral("Next Page [Down Arrow]"), [this] { m_preview->nextPage(); updateBoxes(); });
    button(QStringLiteral("Last"), QStringLiteral("Last Page [End]"), [this] { m_preview->lastPage(); updateBoxes(); });
    button(QStringLiteral("PDF"), QStringLiteral("Print to PDF"), [this] { PrintToPDF(); });
    button(QStringLiteral("Email"), QStringLiteral("Email as PDF"), [this] { MailReport(); });
    button(QStringLiteral("WhatsApp"), QStringLiteral("WhatsApp"), [this] { WhatsApp(); });
    button(QStringLiteral("PDF Folder"), QStringLiteral("Open PDF folder location"), [this] { OpenPdfFolder(); });
    button(QStringLiteral("Grid"), QStringLiteral("View Report Data in Grid Form"), [this] { showGrid(); });
    m_desktopMail = new QCheckBox(QStringLiteral("Use Desktop Mail"), this);
    bar->addWidget(m_desktopMail);
    button(QStringLiteral("Close"), QStringLiteral("Close Report Viewer [Esc]"), [this] { finish(); });
    bar->addWidget(new QLabel(QStringLiteral("Page"), this));
    m_pageBox = new QLineEdit(this);
    m_pageBox->setReadOnly(true);
    m_pageBox->setToolTip(QStringLiteral("Page Number"));
    m_pageBox->setMaximumWidth(60);
    bar->addWidget(m_pageBox);
    m_zoomBox = new QLineEdit(this);
    m_zoomBox->setToolTip(QStringLiteral("Document Sizing"));
    m_zoomBox->setMaximumWidth(60);
    // Lets eventFilter take Enter in this box and apply the typed zoom.
    m_zoomBox->installEventFilter(this);
    bar->addWidget(m_zoomBox);
    bar->addStretch();
    root->addLayout(bar);

    m_pages = new QStackedWidget(this);
    m_preview = new TRepPreview(m_pages);
    // Both the preview and its viewport are watched, because key presses may arrive at either one,
    // while wheel events are taken from the viewport.
    m_preview->installEventFilter(this);
    m_preview->viewport()->installEventFilter(this);
    m_pages->addWidget(m_preview);
    auto* gridPage = new QWidget(m_pages);
    auto* gl = new QVBoxLayout(gridPage);
    auto* tools = new QHBoxLayout;
    m_grids = new QTabWidget(gridPage);
    // Only TSysGrid pages may be added to this tab widget: activeGrid, grid and showGrid cast its
    // pages without a check. The captions count from one, so n = 0 gives "Dataset 01".
    for (int n = 0; n < 5; ++n) {
        auto* g = new TSysGrid(m_grids);
        g->ScreenID = QString::fromLatin1(kLayouts[n]);
        m_grids->addTab(g, QStringLiteral("Dataset %1").arg(n + 1, 2, 10, QLatin1Char('0')));
    }
    auto activeGrid = [this] { return static_cast<TSysGrid*>(m_grids->currentWidget()); };
    auto tool = [&](const QString& text, std::function<void()> act) {
        auto* b = new QToolButton(gridPage);
        b->setText(text);
        connect(b, &QToolButton::clicked, this, act);
        tools->addWidget(b);
    };
    // Captures by value on purpose: activeGrid is a local of the constructor, and the click comes
    // long after it has gone. The grid is looked up at click time, so the tool acts on the tab
    // then in front.
    tool(QStringLiteral("Customise Grid Columns"), [=] { sgrd_CustomiseGrid(activeGrid(), activeGrid()->ScreenID); });
    tool(QStringLiteral("Show/Hide Group by Box"),
         [=] { activeGrid()->SetGroupByBoxVisible(!activeGrid()->GroupByBoxVisible()); });
    tool(QStringLiteral("Show/Hide Column Sorting"),
         [=] { activeGrid()->SetColumnFiltering(!activeGrid()->ColumnFiltering()); });
    tool(QStringLiteral("Export Grid to Excel"), [=] { sgrd_ExportToExcel(activeGrid(), xRepName); });
    tool(QStringLiteral("Display Grid Filter"), [this] { GridFilter(); });
    tools->addStretch();
    gl->addLayout(tools);
    gl->addWidget(m_grids);
    // Must be added second: index 0 is the preview and index 1 the grids, which gridMode and
    // showGrid test by number.
    m_pages->addWidget(gridPage);
    root->addWidget(m_pages);
    // Page and zoom can also change inside the preview, without passing through the buttons; these
    // two signals keep the boxes in step.
    connect(m_preview, &TRepPreview::pageChanged, this, [this](int) { updateBoxes(); });
    connect(m_preview, &TRepPreview::zoomChanged, this, [this](int) { updateBoxes(); });
    resize(1000, 760);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// The five cds queries belong to qData and outlive the viewer, so they are closed here by hand,
// whether or not this run opened them. The viewer's own queries go with its members.
TfrmREP000::~TfrmREP000()
{
    for (TQuery* q : {&qData->cds01, &qData->cds02, &qData->cds03, &qData->cds04, &qData->cds05})
        q->Close();
}

bool TfrmREP000::gridMode() const { return m_pages->currentIndex() == 1; }

// Tries the sources in turn, each only when the one before gave nothing. An exception is shown and
// leaves found false, so a database error in one source still lets the next be tried.
void TfrmREP000::Run()
{
    xErrMessage.clear();
    sPDFLocation.clear();
    bool found = false;
    try {
        found = Get_Local_Report();
    } catch (const std::exception& e) {
        sg_ShowError(QStringLiteral("REP000-02"),
                     QStringLiteral("SQL Error on Table: SysReports\r") + QString::fromUtf8(e.what()), kUnit,
                     QStringLiteral("Get_Local_Report"));
    }
    if (!found) {
        try {
            found = Read_Common_Report();
        } catch (const std::exception& e) {
            sg_ShowError(QStringLiteral("REP000-03"),
                         QStringLiteral("SQL Error on Table: SysReports\r") + QString::fromUtf8(e.what()), kUnit,
                         QStringLiteral("Read_Common_Report"));
        }
    }
    if (!found) {
        bool downloaded = false;
        try {
            // The order of the three tests matters: an empty hook is never called, and the common
            // table is read again only after a reported download. A download whose row still
            // cannot be read counts as failed.
            downloaded = rep_CloudDownload && rep_CloudDownload(xRepName, xModCode) && Read_Common_Report();
        } catch (const std::exception& e) {
            sg_ShowError(QStringLiteral("999-02"), QString::fromUtf8(e.what()), QStringLiteral("REP999"),
                         QStringLiteral("FormShow"));
        }
        if (!downloaded) {
            dlg_MessageBox(QStringLiteral("Load Cloud Report Failed: ") + xRepName, QStringLiteral("WARNING"));
            return finish();
        }
    }
    if (!BuildSQL())
        return finish();
    // Grid output needs no template, so this branch ends before runReport: nothing is laid out,
    // printed or written as PDF on the way.
    if (xGridOutPut.trimmed().toUpper() == QLatin1String("Y")) {
        showGrid();
        if (rep_ViewerHook) rep_ViewerHook(*this); else exec();
        // Needed even after the modal loop: when the window was closed by its own frame button,
        // finish has not run yet and the PDF path would not reach the caller. If it has run, this
        // call does nothing.
        return finish();
    }
    runReport();
}

// Looks for the company's own row, which takes precedence over the common one. The query stays in
// m_local because loadTemplate reads the template bytes from the same row later.
bool TfrmREP000::Get_Local_Report()
{
    // Reset before the query is opened, so that a failing Open leaves "NO" and loadTemplate turns
    // to the common row.
    sFoundLocalReport = QStringLiteral("NO");
    m_local = std::make_unique<TQuery>(QStringLiteral("qryLocal"), &qData->Corvane);
    m_local->SQL << QStringLiteral("SELECT * FROM SysReports") << QStringLiteral(" WHERE CO = ") + sql_Quote(xCO)
                 << QStringLiteral("   AND RepName = ") + sql_Quote(xRepName);
    m_local->Open();
    if (m_local->IsEmpty())
        return false;
    sFoundLocalReport = QStringLiteral("YES");
    return readDefinition(*m_local);
}

bool TfrmREP000::Read_Common_Report()
{
    // A new query on each call: after a cloud download this method runs a second time and must see
    // the row that was missing before.
    m_common = std::make_unique<TQuery>(QStringLiteral("qryCommon"), &cData->CorvaneCommon);
    m_common->SQL << QStringLiteral("SELECT * FROM vcSysReports") << QStringLiteral(" WHERE RepName = ") + sql_Quote(xRepName);
    m_common->Open();
    if (m_common->IsEmpty()) {
        xErrMessage = QStringLiteral("Report NOT FOUND on Common DB: ") + xRepName;
        return false;
    }
    // A row without template bytes counts as not found, which sends Run on to the cloud download
    // instead of failing later at layout.
    if (m_common->FieldByName(QStringLiteral("ReportTemplate")).AsBytes().isEmpty()) {
        xErrMessage = QStringLiteral("Common Report Template is BLANK: ") + xRepName;
        return false;
    }
    return readDefinition(*m_common);
}

// Copies the definition's texts out of the current row of either source; both tables must offer
// the same column names. The template bytes are left for loadTemplate.
bool TfrmREP000::readDefinition(const TQuery& q)
{
    xCurrentRepName = q.FieldByName(QStringLiteral("RepName")).AsString();
    xCurrentRepDesc = q.FieldByName(QStringLiteral("Description")).AsString();
    sTemplate = q.FieldByName(QStringLiteral("Template")).AsString();
    for (int n = 0; n < 5; ++n) {
        // Builds the two-digit column ending: n = 0 gives "01", so SQL01, GroupBy01 and OrderBy01
        // are read into slot 0.
        const QString suffix = QStringLiteral("%1").arg(n + 1, 2, 10, QLatin1Char('0'));
        sSQL[n] = q.FieldByName(QStringLiteral("SQL") + suffix).AsString();
        sGroupBy[n] = q.FieldByName(QStringLiteral("GroupBy") + suffix).AsString();
        // A sort order from the caller replaces the stored one slot by slot; a blank one keeps the
        // definition's.
        sOrderBy[n] = xOrderBy[n].trimmed().isEmpty() ? q.FieldByName(QStringLiteral("OrderBy") + suffix).AsString()
                                                      : xOrderBy[n];
    }
    return true;
}

// Fills m_data by one of two roads: queries the caller prepared, or statements from the
// definition. On false the reason has already been shown and Run just closes.
bool TfrmREP000::BuildSQL()
{
    TQuery* cds[5] = {&qData->cds01, &qData->cds02, &qData->cds03, &qData->cds04, &qData->cds05};
    // One flag set to 1 switches the whole report to the caller's queries: the definition's
    // statements are then neither checked nor run, even for slots whose flag is 0.
    const bool callerSets = std::any_of(xUseCDS.begin(), xUseCDS.end(), [](int f) { return f == 1; });
    // Empties all slots first, since loadTemplate treats a filled slot as a dataset of this
    // report.
    for (auto& d : m_data) d.reset();
    try {
        if (callerSets) {
            sg_SetCursor(QStringLiteral("SQL"));
            for (int n = 0; n < 5; ++n)
                if (xUseCDS[n] == 1) {
                    cds[n]->Open();
                    m_data[n] = std::make_unique<TRepQueryDataset>(*cds[n]);
                }
            sg_SetCursor(QStringLiteral("RESET"));
            return true;
        }
        for (int n = 0; n < 5; ++n) {
            sRunSQL[n].clear();
            if (sSQL[n].trimmed().isEmpty())
                continue;
            // An empty answer means the statement is accepted. This loop finishes before the first
            // Open below, so one refused statement stops the report before any of its definition's
            // queries has run.
            const QString why = rep_CheckReadStatement(sSQL[n]);
            if (!why.isEmpty()) {
                sg_ShowError(QStringLiteral("REP000-04"),
                             QStringLiteral("Report %1 refused: SQL%2 is %3").arg(xRepName)
                                 .arg(n + 1, 2, 10, QLatin1Char('0')).arg(why),
                             kUnit, QStringLiteral("BuildSQL"));
                return false;
            }
            sRunSQL[n] = rep_BuildStatement(sSQL[n], xWhere[n], sGroupBy[n], sOrderBy[n]);
        }
        // Slot 01 is the master and must have a statement; the other four may be blank and simply
        // leave their dataset out.
        if (sRunSQL[0].trimmed().isEmpty()) {
            sg_ShowError(QStringLiteral("REP000-01"), QStringLiteral("NO Master SQL Statement found for Report"), kUnit,
                         QStringLiteral("BuildSQL"));
            return false;
        }
        sg_SetCursor(QStringLiteral("SQL"));
        for (int n = 0; n < 5; ++n) {
            if (sRunSQL[n].isEmpty())
                continue;
            m_sets[n] = std::make_unique<TQuery>(QStringLiteral("qrySQL%1").arg(n + 1), &qData->Corvane);
            m_sets[n]->ReadOnlyOpen = true;
            m_sets[n]->SQL << sRunSQL[n];
            m_sets[n]->Open();
            m_data[n] = std::make_unique<TRepQueryDataset>(*m_sets[n]);
        }
        sg_SetCursor(QStringLiteral("RESET"));
        return true;
    } catch (const std::exception& e) {
        // An Open that throws skips the reset above, so the waiting cursor has to be taken back
        // here.
        sg_SetCursor(QStringLiteral("RESET"));
        sg_ShowError(QStringLiteral("REP000-05"), QStringLiteral("Error opening the data of report ") + xRepName +
                         QStringLiteral("\r") + QString::fromUtf8(e.what()),
                     kUnit, QStringLiteral("BuildSQL"));
        return false;
    }
}

// Turns the template and the open datasets into m_doc, so BuildSQL has to have succeeded before.
// Both kinds of exception end in a message and false, on which runReport closes the viewer.
bool TfrmREP000::loadTemplate()
{
    // Picks the row the definition came from, so that template and SQL belong together.
    const TQuery* row = sFoundLocalReport == QLatin1String("YES") ? m_local.get() : m_common.get();
    try {
        const QByteArray blob = row ? row->FieldByName(QStringLiteral("ReportTemplate")).AsBytes() : QByteArray();
        // More than 50 bytes count as a stored template: 51 bytes are loaded from the row, while
        // 50 or fewer, or no row at all, fall back to the file named by the definition under
        // xReportPath.
        if (blob.size() > 50)
            m_template = std::make_unique<TRepTemplate>(TRepTemplate::load(blob, xRepName));
        else
            m_template = std::make_unique<TRepTemplate>(TRepTemplate::loadFile(xReportPath + sTemplate));
        TRepRunInput in;
        for (int n = 0; n < 5; ++n)
            if (m_data[n])
                in.datasets.insert(QStringLiteral("SQL%1").arg(n + 1, 2, 10, QLatin1Char('0')), m_data[n].get());
        m_doc = rep_Layout(*m_template, in);
        return true;
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("REP000-06"), QStringLiteral("Error loading report ") + xRepName +
                         QStringLiteral("\r") + e.Message, kUnit, QStringLiteral("LoadTemplate"));
    } catch (const std::exception& e) {
        sg_ShowError(QStringLiteral("REP000-06"), QStringLiteral("Error loading report ") + xRepName +
                         QStringLiteral("\r") + QString::fromUtf8(e.what()), kUnit, QStringLiteral("LoadTemplate"));
    }
    return false;
}

// Each road has its own name pattern. With account C1, title INV and document 77, road "P" gives
// C1_INV_77-date.PDF; with title ARP the account is left out, giving ARP_77-date.PDF.
QString TfrmREP000::PdfFileName(const QString& road) const
{
    const QString date = sg_DateToYMD(sg_GetDate(0));
    if (road == QLatin1String("P")) {
        if (xRepTitle.trimmed() == QLatin1String("ARP"))
            return xRepTitle + "_" + xDocNo + "-" + date + ".PDF";
        return xAccount.trimmed() + "_" + xRepTitle + "_" + xDocNo + "-" + date + ".PDF";
    }
    // These names carry no date, so mailing the same report again by this road writes to the same
    // path.
    if (road == QLatin1String("DESKTOP")) {
        if (xRepName == QLatin1String("PUR010"))
            return "Purchase-Order-" + xDocNo + ".PDF";
        return xRepName + ".PDF";
    }
    // The account decides the pattern: C1 and document 77 give C1-77-date.PDF, while a blank
    // account leaves just the report name.
    if (road == QLatin1String("MAIL")) {
        if (xRepName == QLatin1String("PUR010"))
            return "Purchase-Order-" + xDocNo + ".PDF";
        if (!xAccount.trimmed().isEmpty())
            return xAccount.trimmed() + "-" + xDocNo + "-" + date + ".PDF";
        return xRepName + ".PDF";
    }
    // Reached by "BUTTON" and by any road not named above. Output type V names the file after
    // account and document; otherwise a time stamp is added to the report name.
    if (xOutPutType == QLatin1String("V"))
        return xAccount.trimmed() + "-" + xDocNo + "-" + date + ".PDF";
    return xRepName.trimmed() + "-" + sg_GetDateTimeStamp() + ".PDF";
}

// Writes m_doc as it stands, so a grid filter applied before is included. A failure is shown here;
// callers only need to stop on false and must not record the path.
bool TfrmREP000::writePdf(const QString& path)
{
    // The folder may not exist before the first PDF; missing parents are created too, and an
    // existing folder is left as it is.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    if (!rep_WritePdf(m_doc, path, &error)) {
        sg_ShowError(QStringLiteral("REP000-07"), QStringLiteral("PDF not written: ") + path + "\r" + error, kUnit,
                     QStringLiteral("PrintToPDF"));
        return false;
    }
    smdi_OutputNotice(QStringLiteral("Report %1 saved as %2").arg(xRepName.trimmed(), path));
    return true;
}

void TfrmREP000::printToDevice()
{
    QString error;
    // On success nothing is saved. On failure the reason in error is kept for the message that
    // names the substitute PDF.
    if (rep_PrintDevice(m_doc, xDefaultPrinter, &error)) {
        smdi_OutputNotice(QStringLiteral("Report %1 sent to %2").arg(xRepName.trimmed(), xDefaultPrinter));
        return;
    }
    // Not a page queue: keep the report as a PDF and say where.
    const QString path = pdfFolder() + QLatin1Char('/') + PdfFileName(QStringLiteral("BUTTON"));
    if (writePdf(path)) {
        // Recorded only once the file is written, so finish never reports a path whose writing
        // failed.
        sPDFLocation = path;
        dlg_MessageBox(QStringLiteral("The report could not be printed on \"%1\" (%2).\rIt was saved as %3")
                           .arg(xDefaultPrinter, error, path),
                       QStringLiteral("WARNING"));
    }
}

void TfrmREP000::PrintToPDF()
{
    const QString path = pdfFolder() + QLatin1Char('/') + PdfFileName(QStringLiteral("BUTTON"));
    if (!writePdf(path))
        return;
    sPDFLocation = path;
    // Calling an empty std::function throws, so a cleared hook is tested for and just means the
    // file is not opened.
    if (rep_OpenFile)
        rep_OpenFile(path);
}

void TfrmREP000::MailReport()
{
    if (m_desktopMail->isChecked()) {
        // This changes the member, not a copy: the new title is the mail subject below and also
        // stays for later uses of xRepTitle in this viewer.
        if (xRepName == QLatin1String("PUR010"))
            xRepTitle = "Purchase-Order-" + xDocNo;
        const QString path = pdfFolder() + QLatin1Char('/') + PdfFileName(QStringLiteral("DESKTOP"));
        if (!writePdf(path))
            return;
        QString subject;
        if (!xRepTitle.trimmed().isEmpty())
            subject = xRepTitle;
        else if (!xAccount.trimmed().isEmpty())
            subject = "Account: " + xAccount + " - " + xRepTitle;
        // An argument list: no text here passes through a shell.
        QStringList args;
        if (!subject.isEmpty())
            args << QStringLiteral("--subject") << subject;
        if (!xMailMsgText.trimmed().isEmpty())
            args << QStringLiteral("--body") << xMailMsgText;
        args << QStringLiteral("--attach") << path;
        // Recipients may be separated by semicolon or comma. "ann; bob," gives two arguments, ann
        // and bob: empty pieces are dropped and blanks trimmed.
        for (const QString& to : xReportMailTo.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts))
            if (!to.trimmed().isEmpty())
                args << to.trimmed();
        if (!plat::StartProgram(QStringLiteral("xdg-email"), args))
            dlg_MessageBox(QStringLiteral("The desktop mail program could not be started.\rThe report was saved as ") +
                               path,
                           QStringLiteral("WARNING"));
        return;
    }
    const QString path = pdfFolder() + QLatin1Char('/') + PdfFileName(QStringLiteral("MAIL"));
    if (!writePdf(path))
        return;
    // The mail screen lives on the stack, so it must finish within this call; either the hook or
    // exec runs it to its end.
    TfrmREP000A mail(this);
    mail.edAttachment->setText(path);
    if (rep_MailScreenHook) rep_MailScreenHook(mail); else mail.exec();
}

void TfrmREP000::WhatsApp()
{
    const QString url = sfqor_GetParamValue(QStringLiteral("SYS"), 186);
    const QString token = sfqor_GetParamValue(QStringLiteral("SYS"), 189);
    // Parameter 186 decides the road. When it is filled, the PDF is written before the dialog is
    // asked for, so the file remains even if QOR930 cannot be shown. When it is blank no PDF is
    // made, and QOR930A is offered only if 189 is blank as well.
    if (!url.trimmed().isEmpty()) {
        const QString path = pdfFolder() + QLatin1Char('/') + PdfFileName(QStringLiteral("BUTTON"));
        if (!writePdf(path))
            return;
        sPDFLocation = path;
        if (!dlg_CanShow(QStringLiteral("QOR930")))
            return;
        TDialogRequest r;
        r.Kind = QStringLiteral("QOR930");
        r.Fields.insert(QStringLiteral("xAccount"), xAccount);
        r.Fields.insert(QStringLiteral("xCellNo"), QString());
        r.Fields.insert(QStringLiteral("xAttachment"), path);
        r.Fields.insert(QStringLiteral("memTitle"), xShortTitle);
        dlg_Show(r);
    } else if (token.trimmed().isEmpty() && dlg_CanShow(QStringLiteral("QOR930A"))) {
        TDialogRequest r;
        r.Kind = QStringLiteral("QOR930A");
        dlg_Show(r);
    }
}

// Takes the slot number from 1, while tabs count from 0. A number outside the tabs gives a null
// pointer, because the tab widget returns null there.
TSysGrid* TfrmREP000::grid(int n) const { return static_cast<TSysGrid*>(m_grids->widget(n - 1)); }

void TfrmREP000::GridFilter()
{
    const int n = m_grids->currentIndex() + 1;
    // The filter is carried over to the report only when the dialog call returns true; otherwise
    // dataset and preview stay as they were.
    if (sfqor_ShowGridFilter(xRepName, xRepTitle, QStringLiteral("0"), grid(n)))
        ApplyGridFilter(n);
}

// Carries the grid's visible selection over by row number. The slot n must be 1 to 5, as it
// indexes m_data directly; a slot without a dataset is ignored.
void TfrmREP000::ApplyGridFilter(int n)
{
    TRepDataset* data = m_data[n - 1].get();
    if (!data)
        return;
    // Collects the dataset rows behind the grid rows; a negative Source has none and is skipped.
    // Sources -1, 0 and 3 give the set {0, 3}, so dataset row 1 is left out of the report.
    QSet<int> pass;
    for (const auto& row : grid(n)->Model()->ExpandedRows())
        if (row.Source >= 0)
            pass.insert(row.Source);
    // The set is captured by value because the filter stays with the dataset after this method
    // returns. An empty set lets no row through.
    data->setFilter([pass](const TRepDataset&, int row) { return pass.contains(row); });
    // With grid output no template was loaded, so there is no document to lay out again; the
    // filter itself stays set.
    if (!m_template)
        return;
    TRepRunInput in;
    // The layout starts afresh from all datasets, not just the filtered one, because it rebuilds
    // the whole document.
    for (int i = 0; i < 5; ++i)
        if (m_data[i])
            in.datasets.insert(QStringLiteral("SQL%1").arg(i + 1, 2, 10, QLatin1Char('0')), m_data[i].get());
    try {
        // If the layout throws, the assignment does not happen: m_doc and the preview keep the
        // document from before.
        m_doc = rep_Layout(*m_template, in);
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("REP000-06"), QStringLiteral("Error loading report ") + xRepName +
                         QStringLiteral("\r") + e.Message, kUnit, QStringLiteral("GridFilter"));
        return;
    }
    m_preview->setDocument(m_doc);
    m_preview->firstPage();
    updateBoxes();
}

void TfrmREP000::OpenPdfFolder()
{
    // The desktop's file manager on the folder that holds the last PDF, or
    // on the PDF folder; an absolute path, never taken for an option.
    QString folder = sPDFLocation.trimmed().isEmpty() ? pdfFolder() : QFileInfo(sPDFLocation).absolutePath();
    // Before the first PDF the folder may be missing, and the file manager needs one to open.
    QDir().mkpath(folder);
    plat::StartProgram(QStringLiteral("xdg-open"), {QFileInfo(folder).absoluteFilePath()});
}

void TfrmREP000::runReport()
{
    if (!loadTemplate())
        return finish();
    // Folded to upper case, so "p" works like "P". P, D and Y finish without showing a window; any
    // other value, including an empty one, leads to the preview.
    const QString out = xOutPutType.toUpper();
    if (out == QLatin1String("P")) {
        const QString path = pdfFolder() + QLatin1Char('/') + PdfFileName(QStringLiteral("P"));
        if (writePdf(path))
            sPDFLocation = path;
        // Closes the viewer whether or not the PDF was written; after a failure sPDFLocation is
        // still empty, and that is what the caller sees.
        return finish();
    }
    if (out == QLatin1String("D") || out == QLatin1String("Y")) {
        printToDevice();
        return finish();
    }
    showPreview();
    if (rep_ViewerHook) rep_ViewerHook(*this); else exec();
    finish();
}

void TfrmREP000::showPreview()
{
    m_preview->setDocument(m_doc);
    m_pages->setCurrentIndex(0);
    m_preview->setZoom(100);
    m_preview->firstPage();
    updateBoxes();
}

void TfrmREP000::showGrid()
{
    // Makes the Grid button and Ctrl+G a toggle: a second use returns to the preview. For grid
    // output the way back is closed, since no document was laid out, and the grids are loaded
    // again instead.
    if (gridMode() && xGridOutPut.trimmed().toUpper() != QLatin1String("Y")) {
        m_pages->setCurrentIndex(0);
        return;
    }
    sg_SetCursor(QStringLiteral("SQL"));
    TQuery* cds[5] = {&qData->cds01, &qData->cds02, &qData->cds03, &qData->cds04, &qData->cds05};
    for (int n = 0; n < 5; ++n) {
        auto* g = static_cast<TSysGrid*>(m_grids->widget(n));
        // The columns are rebuilt on each visit; without clearing them first they would be added a
        // second time.
        g->ClearColumns();
        // Follows the same choice as BuildSQL: the caller's query where its flag is 1, otherwise
        // the viewer's own. An unused slot is null or not open and leaves its grid without
        // columns.
        const TQuery* q = xUseCDS[n] == 1 ? cds[n] : m_sets[n].get();
        if (!q || !q->Active())
            continue;
        for (int c = 0; c < q->FieldCount(); ++c)
            g->AddColumn(q->FieldName(c), q->FieldName(c));
        g->SetQuery(*q);
        sgrd_LoadGrids(g, g->ScreenID);
    }
    m_pages->setCurrentIndex(1);
    m_grids->setCurrentIndex(0);
    sg_SetCursor(QStringLiteral("RESET"));
}

void TfrmREP000::updateBoxes()
{
    m_pageBox->setText(QString::number(m_preview->currentPage()));
    m_zoomBox->setText(QString::number(m_preview->zoom()));
}

void TfrmREP000::finish()
{
    // Several ways of closing can meet here, for example Escape and then the call after the modal
    // loop; only the first one takes effect.
    if (m_closed)
        return;
    m_closed = true;
    xPDFLocation = sPDFLocation;
    // On the direct print and PDF roads, and when a hook replaced the modal loop, the dialog may
    // never have been shown, and there is nothing to accept.
    if (isVisible())
        accept();
}

// Cases that return skip the refresh of the boxes; those that break fall through to updateBoxes at
// the end. Keys not listed go to QDialog.
void TfrmREP000::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int zoom = m_preview->zoom();
    QScrollBar* vs = m_preview->verticalScrollBar();
    switch (event->key()) {
    // Handled here rather than by QDialog, so that Escape also passes through finish and publishes
    // the PDF path.
    case Qt::Key_Escape: finish(); return;
    case Qt::Key_P:
        if (ctrl) {
            printToDevice();
            finish();
            return;
        }
        break;
    case Qt::Key_E:
        if (ctrl) { MailReport(); return; }
        break;
    case Qt::Key_G:
        if (ctrl) { showGrid(); return; }
        break;
    case Qt::Key_Home: m_preview->firstPage(); break;
    case Qt::Key_End: m_preview->lastPage(); break;
    case Qt::Key_PageUp: m_preview->priorPage(); break;
    case Qt::Key_PageDown: m_preview->nextPage(); break;
    case Qt::Key_Up:
        // Below 55 percent the arrows turn pages, from 55 upwards they scroll one step: at 54 Up
        // goes to the previous page, at 55 it moves within the view.
        if (zoom < 55) m_preview->priorPage(); else vs->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        if (zoom < 55) m_preview->nextPage(); else vs->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    // The arrows change the zoom by 2 and stop at 50 and 300: Left at 51 would give 49 and is held
    // at 50, Right at 299 would give 301 and is held at 300.
    case Qt::Key_Left: m_preview->setZoom(qMax(50, zoom - 2)); break;
    case Qt::Key_Right: m_preview->setZoom(qMin(300, zoom + 2)); break;
    default:
        QDialog::keyPressEvent(event);
        return;
    }
    updateBoxes();
}

// Sees events before the watched widgets do. Returning true consumes an event; whatever is not
// handled here goes on to QDialog's filter.
bool TfrmREP000::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_zoomBox && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            bool ok = false;
            const int z = m_zoomBox->text().trimmed().toInt(&ok);
            // Text that is not a whole number, such as "abc", leaves the zoom alone, and
            // updateBoxes then puts the current value back in the box.
            if (ok) m_preview->setZoom(z);
            updateBoxes();
            m_zoomBox->selectAll();
            return true;
        }
    }
    // The navigation keys are sent to the viewer's own handler and consumed; otherwise the preview
    // could use them for its own scrolling and the page and zoom rules would not apply.
    if ((watched == m_preview || watched == m_preview->viewport()) && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left: case Qt::Key_Right:
        case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown:
            keyPressEvent(k);
            return true;
        default: break;
        }
    }
    // Uses the same limit of 55 as the arrow keys: below it each wheel event turns one page, a
    // positive delta such as 120 going back and -120 going forward. From 55 upwards the wheel is
    // left to the preview.
    if (watched == m_preview->viewport() && event->type() == QEvent::Wheel && m_preview->zoom() < 55) {
        auto* w = static_cast<QWheelEvent*>(event);
        if (w->angleDelta().y() > 0) m_preview->priorPage(); else m_preview->nextPage();
        updateBoxes();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
