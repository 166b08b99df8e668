/*
 * Runs the main window of the point-of-sale program: menus, toolbar, status bars and the area that
 * holds the child screens. The constructor builds everything with the session buttons off; the
 * first show then queues FormShow, whose RunStartUp loads settings, connects, checks the version,
 * logs in and sets the session up. Menu entries reach OpenChildForm by way of the launcher table,
 * which ties captions, screen codes and rights together. Timers watch idleness, trigger counts and
 * requests to come forward. A failed start-up and an ordinary close both end in closeEvent, where
 * FormClose stops timers, closes screens and disconnects.
 */
#include "MAIN000.h"

#include "DataUCMN.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMDI.h"
#include "SysMachine.h"
#include "SysMessages.h"
#include "SysScreen.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "forms/CMN010.h"
#include "platform/Launcher.h"
#include "platform/Platform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qor {
// Set by the constructor and cleared by the destructor, so code outside the class must allow for
// null, as applyButtons does.
TfrmMAIN000* frmMAIN000 = nullptr;
}

// The icon lives in the core library's resources; a static library's
// resources are registered by hand.
static void initIcons() { Q_INIT_RESOURCE(corvane_icons); }

QIcon main_ProgramIcon()
{
    initIcons();
    return QIcon(QStringLiteral(":/corvane/qorPOS.png"));
}
using namespace qor;

namespace {

const QColor kBackground(75, 75, 74);

// The frame's background: the colour, the product logo and the company logo.
class TMainArea : public QMdiArea {
public:
    explicit TMainArea(QWidget* parent) : QMdiArea(parent) { setBackground(kBackground); }
    QPixmap CompanyLogo;

protected:
    // The area scrolls, so drawing goes to its viewport, after the base class has filled the
    // background. The two captions are 500 wide and centred: at a width of 1200 they start at 350
    // and end at 850.
    void paintEvent(QPaintEvent* e) override
    {
        QMdiArea::paintEvent(e);
        QPainter p(viewport());
        const int w = viewport()->width(), h = viewport()->height();
        QFont f = font();
        f.setPointSize(40);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(210, 210, 205));
        p.drawText(QRect(w / 2 - 250, 110, 500, 70), Qt::AlignCenter, QStringLiteral("CORVANE"));
        f.setPointSize(16);
        f.setBold(false);
        p.setFont(f);
        p.setPen(QColor(170, 170, 165));
        p.drawText(QRect(w / 2 - 250, 180, 500, 40), Qt::AlignCenter, QStringLiteral("Point of Sale"));
        // The bottom of the logo stays 120 pixels above the lower edge: in a view 700 high, a logo
        // of 100 starts at 480.
        if (!CompanyLogo.isNull())
            p.drawPixmap(20, h - CompanyLogo.height() - 120, CompanyLogo);
    }
};

// Each row joins a menu item's object name and caption to a screen code, a window title and two
// access rights. A right of 0 means no check: addItem stores menuRight only when it is set, and
// OpenChildForm asks for launcherRight only when it is set. Item names and codes must stay unique,
// since both look-ups stop at the first match.
const QList<TLauncherEntry> kLauncher = {
    {"MNU010_ViewSalesStats1", "View &Daily Stats", "POS020", "Daily Sales Stats", 2, 2},
    {"MNU011_HourlySalesStats1", "&Hourly Sales Stats", "POS023", "Hourly Sales Stats", 2, 35},
    {"MNU020_DocumentReprints1", "&Document Reprints", "POS040", "Document Reprints", 3, 3},
    {"MNU030_ParkSales1", "&Park Sales", "POS060", "Park Sales Enquiry", 7, 7},
    {"MNU040_Commissions1", "&Commissions", "POS050", "Commissions Utility", 11, 11},
    {"MNU050_CashierCommissions1", "Cas&hier Commissions", "POS050D", "Cashier Commissions Utility", 11, 36},
    {"MNU110_TillMaster1", "&Till Master", "POS010", "Till Master Maintenance", 14, 14},
    {"MNU125_OfflineTillUtilities1", "&Offline Till Utilities", "POS081", "Offline Till Registration", 0, 38},
    {"MNU120_Cashiers1", "&Cashiers", "POS070", "Cashier Master Maintenance", 33, 33},
    {"MNU145_EmployeeMaster1", "&Employee Master", "POS130", "Employee Master", 0, 0},
    {"MNU130_Vouchers1", "&Vouchers", "POS930", "Voucher Maintenance", 16, 16},
    {"MNU135_AirTimeCategories1", "&Air-Time Categories", "POS120", "AirTime Categories", 0, 39},
    {"MNU140_ChequeRegister1", "Cheque &Register", "POS030", "Cheque Register", 23, 22},
    {"MNU210_OpenTills1", "&Open Tills", "POS110", "Open Tills Utility", 0, 42},
    {"MNU220_Pickups1", "&Pickups", "COF010", "Till Pickups", 0, 0},
    {"MNU250_CashDropVerification1", "Cash-&Drop Verification", "COF060", "Cash Drop Verification", 0, 0},
    {"MNU230_CloseTills1", "Close &Tills", "POS100", "Close Tills Utility", 26, 0},
    {"MNU250_CashOfficeCloseDay1", "Cash-&Office Close Day", "COF220", "Cash Office - Close Day", 0, 0},
    {"MNU240_SupervisorKey1", "&Supervisor Key", "COF070", "Generate Supervisor Keys", 0, 43},
    {"MNU340_BulkVoucherSMSUtility1", "Bulk Voucher SMS Utility", "POS960", "Bulk Voucher SMS Utility", 0, 0},
    {"MNU320_PastelDocumentExport1", "&Pastel Document Export", "POS330", "Pastel : Document Export", 32, 32},
    {"MNU311_CreditorBudgets1", "&Creditor Budgets", "POS320", "Creditor Store Budgets", 27, 27},
    {"MNU3121_SalesBudgetDetail1", "&Detail", "POS310", "Debtor Sales Budgets - Detail", 28, 28},
    {"MNU3122_SalesBudgetSummary1", "&Summary", "POS311", "Debtor Sales Budgets - Summary", 28, 28},
    {"MNU330_BlueLabelAirTimeRecon1", "&Blue Label AirTime Recon", "POS940", "Blue Label Air Time Recon", 0, 29},
};

// Compares the characters, not the pointers, and returns a pointer into the constant table.
// buildMenus uses the result without a test, so a name listed there must exist in kLauncher.
const TLauncherEntry* entryByItem(const char* item)
{
    for (const TLauncherEntry& e : kLauncher)
        if (qstrcmp(e.menuItem, item) == 0)
            return &e;
    return nullptr;
}

const TLauncherEntry* entryByCode(const QString& code)
{
    for (const TLauncherEntry& e : kLauncher)
        if (code == QLatin1String(e.code))
            return &e;
    return nullptr;
}

// A screen of another subsystem through the dialog seam, when one exists.
TDialogAnswer showScreen(const QString& kind, const QMap<QString, QString>& fields = {})
{
    // Without a registered screen the caller gets CANCEL and no fields, much as if the user had
    // backed out.
    TDialogAnswer none;
    none.Result = QStringLiteral("CANCEL");
    if (!dlg_CanShow(kind))
        return none;
    TDialogRequest r;
    r.Kind = kind;
    r.Fields = fields;
    return dlg_Show(r);
}

// Installed as the hook by which the screen manager sets the toolbar buttons. Either grid or excel
// is enough for the Excel button; the other grid buttons need grid itself.
void applyButtons(bool print, bool grid, bool excel)
{
    if (!frmMAIN000)
        return;
    if (QToolButton* b = frmMAIN000->Button("btnMainPrint"))
        b->setEnabled(print);
    for (const char* name : {"btnMainGridCustom", "btnMainGridGroupBox", "btnMainGridColSort", "btnMainGridRestore"})
        if (QToolButton* b = frmMAIN000->Button(QString::fromLatin1(name)))
            b->setEnabled(grid);
    if (QToolButton* b = frmMAIN000->Button("btnMainGridExcel"))
        b->setEnabled(grid || excel);
}

} // namespace

const QList<TLauncherEntry>& main_LauncherTable() { return kLauncher; }

TfrmMAIN000::TfrmMAIN000(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("frmMAIN000");
    setWindowTitle(QStringLiteral("CORVANE : Point of Sale Module"));
    // Every window of the program, the modal screens included, carries it.
    QApplication::setWindowIcon(main_ProgramIcon());
    frmMAIN000 = this;

    m_mdi = new TMainArea(this);
    smdi_SetArea(m_mdi);
    smdi_SetButtonsHook(applyButtons);
    // A null window means no screen is active, and then every screen is told Deactivated.
    // Otherwise the others are told first and the new one last, so the newcomer has the last word.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* w) {
        for (TQorScreen* s : smdi_Screens())
            if (!w || s != w->widget())
                s->Deactivated();
        if (w)
            if (auto* s = qobject_cast<TQorScreen*>(w->widget()))
                s->Activated();
    });

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(m_mdi, 1);
    setCentralWidget(central);

    // Menus come before the toolbar: buildToolBar ends with SetSessionButtons(false), which also
    // disables the three switch actions, and those must already be in m_actions. The trigger
    // panels need m_mdi as their parent.
    buildMenus();
    buildToolBar();
    buildStatusBars();
    for (TStatusBar* bar : {CompanyStatusBar, StatusBar1, HeadOfficeBar, MessageStatusBar})
        v->addWidget(bar);
    buildTriggerPanels();

    OTLStatsTimer = new QTimer(this);
    // Ten seconds between counts; RunStartUp starts the timer only when branch parameter 134 is
    // "Y".
    OTLStatsTimer->setInterval(10000);
    connect(OTLStatsTimer, &QTimer::timeout, this, [this] { sg_Guard("MAIN000", "OTLStatsTimerTimer", [this] { OTLStatsTimerTick(); }); });

    m_idleTimer = new QTimer(this);
    m_idleTimer->setInterval(1000);
    connect(m_idleTimer, &QTimer::timeout, this, [this] { CheckIdle(); });

    // Another module of the suite may ask this window to come to the front.
    auto* raiseTimer = new QTimer(this);
    // The request is polled once a second, so the window may take that long to answer. showNormal
    // comes first because raising alone does not restore a minimised window.
    raiseTimer->setInterval(1000);
    connect(raiseTimer, &QTimer::timeout, this, [this] {
        if (plat::TakeRaiseRequest()) {
            showNormal();
            raise();
            activateWindow();
        }
    });
    raiseTimer->start();
    // A filter on the application sees the events of its widgets, so input in child screens and
    // dialogs also counts as activity in eventFilter.
    qApp->installEventFilter(this);

    resize(1280, 800);
    smdi_SetMainButtons("NNN");
}

TfrmMAIN000::~TfrmMAIN000()
{
    // The hooks and the area lead to this window and its widgets. They are cleared while these
    // still exist, so nothing later calls into a destroyed window.
    qApp->removeEventFilter(this);
    smdi_SetButtonsHook(nullptr);
    smdi_SetOutputNoticeHook(nullptr);
    smdi_SetArea(nullptr);
    if (frmMAIN000 == this)
        frmMAIN000 = nullptr;
}

// Without a parent the menu goes on the menu bar. The menu's own action is stored under its name,
// so ApplyMenuAccess can switch a whole group as it does one item; a right of 0 leaves the group
// unguarded.
QMenu* TfrmMAIN000::addGroup(QMenu* parent, const QString& name, const QString& caption, int right)
{
    QMenu* m = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    m->setObjectName(name);
    m_actions.insert(name, m->menuAction());
    if (right)
        m_menuRights.insert(name, right);
    return m;
}

void TfrmMAIN000::addItem(QMenu* menu, const TLauncherEntry& e)
{
    QAction* a = menu->addAction(QString::fromLatin1(e.caption));
    a->setObjectName(QString::fromLatin1(e.menuItem));
    m_actions.insert(a->objectName(), a);
    if (e.menuRight)
        m_menuRights.insert(a->objectName(), e.menuRight);
    const QString code = QString::fromLatin1(e.code), title = QString::fromLatin1(e.title);
    connect(a, &QAction::triggered, this, [this, code, title] {
        sg_Guard("MAIN000", "MenuClick", [&] { OpenChildForm(code, title); });
    });
}

void TfrmMAIN000::buildMenus()
{
    // A null name in the list stands for a separator.
    auto items = [this](QMenu* m, std::initializer_list<const char*> names) {
        for (const char* n : names) {
            if (!n)
                m->addSeparator();
            else
                addItem(m, *entryByItem(n));
        }
    };
    QMenu* tx = addGroup(nullptr, "MNU000_Transactions1", QStringLiteral("     &Transactions          "), 0);
    items(tx, {"MNU010_ViewSalesStats1", "MNU011_HourlySalesStats1", nullptr, "MNU020_DocumentReprints1",
               "MNU030_ParkSales1", nullptr, "MNU040_Commissions1", "MNU050_CashierCommissions1"});
    // 37 here, like 41, 44 and 45 below, is the right that guards the whole group; without it the
    // items inside cannot be reached from the menu, whatever their own rights.
    QMenu* mf = addGroup(nullptr, "MNU100_MasterFiles1", QStringLiteral("     &Master Files          "), 37);
    items(mf, {"MNU110_TillMaster1", "MNU125_OfflineTillUtilities1", nullptr, "MNU120_Cashiers1",
               "MNU145_EmployeeMaster1", nullptr, "MNU130_Vouchers1", "MNU135_AirTimeCategories1",
               "MNU140_ChequeRegister1"});
    QMenu* tc = addGroup(nullptr, "MNU200_TillsCashup1", QStringLiteral("     Till && &Cashup          "), 41);
    items(tc, {"MNU210_OpenTills1", "MNU220_Pickups1", "MNU250_CashDropVerification1", "MNU230_CloseTills1",
               "MNU250_CashOfficeCloseDay1", nullptr, "MNU240_SupervisorKey1"});
    QMenu* ut = addGroup(nullptr, "MNU300_Utilities1", QStringLiteral("     &Utilities          "), 44);
    items(ut, {"MNU340_BulkVoucherSMSUtility1", nullptr, "MNU320_PastelDocumentExport1"});
    QMenu* sb = addGroup(ut, "MNU310_StoreBudgets1", QStringLiteral("&Store Budgets"), 45);
    items(sb, {"MNU311_CreditorBudgets1"});
    QMenu* sales = addGroup(sb, "MNU312_SalesBudgets1", QStringLiteral("&Sales Budgets"), 0);
    items(sales, {"MNU3121_SalesBudgetDetail1", "MNU3122_SalesBudgetSummary1"});
    items(ut, {"MNU330_BlueLabelAirTimeRecon1"});
    QMenu* ex = addGroup(nullptr, "MNU900_Exit1", QStringLiteral("     &Exit     "), 0);
    QAction* exit = ex->addAction(QStringLiteral("&Exit"));
    exit->setObjectName("MNU910_Exit1");
    m_actions.insert(exit->objectName(), exit);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    // These actions belong to the window and not to a menu, so the key alone brings them up. The
    // handler keeps the bare name pointer, so pass string literals.
    auto shortcut = [this](const char* name, const QKeySequence& key, std::function<void()> run) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        addAction(a);
        m_actions.insert(a->objectName(), a);
        connect(a, &QAction::triggered, this, [run, name] { sg_Guard("MAIN000", QString::fromLatin1(name), run); });
    };
    shortcut("acSwopModules", QKeySequence(Qt::ALT | Qt::Key_F10), [] { showScreen("CMN998"); });
    shortcut("acSwopDatabase", QKeySequence(Qt::ALT | Qt::Key_F11), [this] { SwopDatabase(); });
    shortcut("acSwopCompany", QKeySequence(Qt::ALT | Qt::Key_F12), [this] {
        if (xBranchCategory != "H" && xBranchCategory != "T")
            return;
        showScreen("CMN997");
        // A switch that succeeded brings its own rights; a refused one left
        // the old ones, so applying them again changes nothing.
        ApplyMenuAccess();
        CompanyStatusBar->SetPanelText(1, xCO);
        CompanyStatusBar->SetPanelText(2, xCOName);
        CompanyStatusBar->SetPanelText(4, xBranch);
        CompanyStatusBar->SetPanelText(5, xBRName);
    });
}

void TfrmMAIN000::buildToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("Point of Sale"));
    bar->setObjectName("pnlMenuBar");
    bar->setMovable(false);
    auto* caption = new QLabel(QStringLiteral("  Point of Sale  "), bar);
    QFont f = caption->font();
    f.setBold(true);
    caption->setFont(f);
    bar->addWidget(caption);
    const struct {
        const char* name;
        const char* text;
        const char* hint;
        QStyle::StandardPixmap icon;
    } buttons[] = {
        {"btnSwopDatabase", "Database", "[Alt-F11] Swop Database", QStyle::SP_DriveNetIcon},
        {"btnSwopModules", "Modules", "[Alt-F10] - Swop Modules", QStyle::SP_DesktopIcon},
        {"btnMainPrint", "Print", "Print Screen/Grid", QStyle::SP_FileDialogDetailedView},
        {"btnMainGridCustom", "Customise", "Customise Grid Settings", QStyle::SP_FileDialogListView},
        {"btnMainGridExcel", "Excel", "Export Grid to Excel", QStyle::SP_DialogSaveButton},
        {"btnMainGridGroupBox", "Group", "Enable/Disable Group Box", QStyle::SP_FileDialogNewFolder},
        {"btnMainGridColSort", "Sort", "Enable/Disable Column Sorting", QStyle::SP_ArrowDown},
        {"btnMainGridRestore", "Restore", "Restore Grid after Search", QStyle::SP_BrowserReload},
        {"btnMainForms", "Forms", "Show/Select an Open Form", QStyle::SP_TitleBarNormalButton},
        {"btnMainTile", "Tile", "Tile Open Forms", QStyle::SP_TitleBarMaxButton},
        {"btnMainCascade", "Cascade", "Cascade Open Forms", QStyle::SP_TitleBarShadeButton},
        {"btnSystemInfo", "System", "Switch to the CORVANE Menu", QStyle::SP_ComputerIcon},
        {"btnTeamViewer", "Support", "Corvane TeamViewer Quick Support", QStyle::SP_MessageBoxQuestion},
        {"btnRelease", "Releases", "View Software Release Notes", QStyle::SP_FileDialogInfoView},
        {"btnInsights", "B.I.", "Corvane Business Insights (B.I. Tools)", QStyle::SP_FileDialogContentsView},
        {"btnMainClose", "Exit", "Exit from the System", QStyle::SP_DialogCloseButton},
    };
    for (const auto& b : buttons) {
        auto* t = new QToolButton(bar);
        t->setObjectName(QString::fromLatin1(b.name));
        t->setText(QString::fromLatin1(b.text));
        t->setToolTip(QString::fromLatin1(b.hint));
        t->setIcon(style()->standardIcon(b.icon));
        t->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        bar->addWidget(t);
        m_buttons.insert(t->objectName(), t);
    }
    // Looks the button up by name, so the name must be in the table above: a missing one would
    // give connect a null sender and the click would do nothing.
    auto on = [this](const char* name, std::function<void()> run) {
        connect(m_buttons.value(QString::fromLatin1(name)), &QToolButton::clicked, this,
                [run, name] { sg_Guard("MAIN000", QString::fromLatin1(name) + "Click", run); });
    };
    on("btnSwopDatabase", [this] { SwopDatabase(); });
    on("btnSwopModules", [] { showScreen("CMN998"); });
    on("btnMainPrint", [] { SendToolbarCommand("PRINT"); });
    on("btnMainGridCustom", [] { SendToolbarCommand("GRIDCUSTOM"); });
    on("btnMainGridExcel", [] { SendToolbarCommand("GRIDEXCEL"); });
    on("btnMainGridGroupBox", [] { SendToolbarCommand("GRIDGROUP"); });
    on("btnMainGridColSort", [] { SendToolbarCommand("GRIDCOLSORT"); });
    on("btnMainGridRestore", [] { SendToolbarCommand("GRIDRESTORE"); });
    on("btnMainForms", [this] { ShowOpenForms(); });
    on("btnMainTile", [this] { m_mdi->tileSubWindows(); });
    on("btnMainCascade", [this] { m_mdi->cascadeSubWindows(); });
    on("btnSystemInfo", [] { showScreen("CMN902"); });
    on("btnTeamViewer", [] { plat::StartProgram(QStringLiteral("qorHELP"), {}); });
    on("btnRelease", [] { showScreen("CMN100"); });
    on("btnInsights", [] {
        plat::StartProgram(QStringLiteral("qorIBI"), {xUserCode, xUserPswd, QString::number(xDBRecID), xCO, xBranch});
    });
    on("btnMainClose", [this] { close(); });
    SetSessionButtons(false);
}

void TfrmMAIN000::SetSessionButtons(bool loggedIn)
{
    // Until a user has logged in only Exit acts; the print and grid buttons
    // follow the active screen's mask.
    for (auto it = m_buttons.constBegin(); it != m_buttons.constEnd(); ++it)
        if (it.key() != "btnMainClose" && !it.key().startsWith("btnMainGrid") && it.key() != "btnMainPrint")
            it.value()->setEnabled(loggedIn);
    // The key combinations must follow the buttons, or Alt-F11 would still switch databases before
    // a log-in.
    for (const char* name : {"acSwopModules", "acSwopDatabase", "acSwopCompany"})
        if (QAction* a = m_actions.value(QString::fromLatin1(name)))
            a->setEnabled(loggedIn);
}

void TfrmMAIN000::buildStatusBars()
{
    CompanyStatusBar = new TStatusBar(this);
    CompanyStatusBar->setObjectName("CompanyStatusBar");
    // Panels 0 and 3 are fixed labels; company code and name go in 1 and 2, branch code and name
    // in 4 and 5. fillStatusBars and the company switch write by these numbers, so the order must
    // hold.
    for (const auto& [text, width] : {std::pair{"Company", 70}, {"", 60}, {"", 300}, {"Branch", 60}, {"", 60}, {"", 300}})
        CompanyStatusBar->AddPanel(QString::fromLatin1(text), width);
    CompanyStatusBar->installEventFilter(this);

    StatusBar1 = new TStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    for (int w : {230, 120, 150, 120, 200, 300})
        StatusBar1->AddPanel(QString(), w);

    HeadOfficeBar = new TStatusBar(this);
    HeadOfficeBar->setObjectName("HeadOfficeBar");
    HeadOfficeBar->AddPanel(QStringLiteral("H e a d    O f f i c e"), 300);
    HeadOfficeBar->setVisible(false);

    MessageStatusBar = new TStatusBar(this);
    MessageStatusBar->setObjectName("MessageStatusBar");
    // Panel 1 carries the day-end notice, 2 the link to the logs and 4 the output notice; the
    // click handler and the writers rely on these positions.
    MessageStatusBar->AddPanel(QString(), 30, true);
    MessageStatusBar->AddPanel(QString(), 30, true);
    MessageStatusBar->AddPanel(QStringLiteral("*View Day-End Logs"), 220, true);
    MessageStatusBar->AddPanel(QString(), 200);
    MessageStatusBar->AddPanel(QString(), 200);
    // The last panel says where the last slip or report went.
    smdi_SetOutputNoticeHook([bar = MessageStatusBar](const QString& text) { bar->SetPanelText(4, text); });
    connect(MessageStatusBar, &TStatusBar::PanelClick, this, [](int panel) {
        if (panel != 2)
            return;
        sg_Guard("MAIN000", "MessageStatusBarClick", [] {
            xOpenFormTitle = QStringLiteral("View End-of-Day Logs");
            smdi_OpenForm(QStringLiteral("QOR126"), true, QString());
        });
    });
}

void TfrmMAIN000::buildTriggerPanels()
{
    // Parented to the MDI area and left out of any layout: OTLStatsTimerTick places it at the top
    // right itself and decides whether it shows.
    grpOTLTrig = new QFrame(m_mdi);
    grpOTLTrig->setObjectName("grpOTLTrig");
    grpOTLTrig->setFrameShape(QFrame::StyledPanel);
    grpOTLTrig->setStyleSheet(QStringLiteral("QFrame#grpOTLTrig { background: #3a3a3a; border-radius: 4px; }"));
    auto* h = new QHBoxLayout(grpOTLTrig);
    ledOTLTrig = new QLabel(grpOTLTrig);
    ledOTLTrig->setObjectName("ledOTLTrig");
    ledOTLTrig->setFixedSize(18, 18);
    auto* view = new QPushButton(QStringLiteral("View Alerts"), grpOTLTrig);
    view->setObjectName("btnViewOTLTrigs");
    h->addWidget(ledOTLTrig);
    h->addWidget(view);
    grpOTLTrig->adjustSize();
    grpOTLTrig->setVisible(false);
    connect(view, &QPushButton::clicked, this, [this] { sg_Guard("MAIN000", "btnViewOTLTrigsClick", [this] { ViewAlerts(); }); });

    ledBlink = new QTimer(this);
    ledBlink->setInterval(500);
    auto paintLed = [this](const QString& colour) {
        ledOTLTrig->setStyleSheet(QStringLiteral("background: %1; border-radius: 9px; border: 1px solid #222;").arg(colour));
    };
    paintLed("lime");
    // Flips between bright and dark red every half second while the timer runs; paintLed is
    // captured by copy because it is local to this method.
    connect(ledBlink, &QTimer::timeout, this, [this, paintLed] {
        m_ledOn = !m_ledOn;
        paintLed(m_ledOn ? QStringLiteral("red") : QStringLiteral("#5a0000"));
    });

    pnlOTLStats = new QFrame(m_mdi);
    pnlOTLStats->setObjectName("pnlOTLStats");
    pnlOTLStats->setFrameShape(QFrame::StyledPanel);
    pnlOTLStats->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(pnlOTLStats);
    v->addWidget(new QLabel(QStringLiteral("Offline Trigger Counts"), pnlOTLStats));
    grdOTLTrigs = new QTableWidget(pnlOTLStats);
    grdOTLTrigs->setObjectName("grdOTLTrigs");
    grdOTLTrigs->verticalHeader()->setVisible(false);
    grdOTLTrigs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(grdOTLTrigs);
    lblTimeCount = new QLabel(QStringLiteral("Last Count: 00:00:00"), pnlOTLStats);
    v->addWidget(lblTimeCount);
    v->addWidget(new QLabel(QStringLiteral("Double Click on Grid to View Trigger Details"), pnlOTLStats));
    auto* close = new QPushButton(QStringLiteral("Close"), pnlOTLStats);
    close->setObjectName("btnClose");
    v->addWidget(close);
    pnlOTLStats->resize(280, 260);
    pnlOTLStats->setVisible(false);
    // Hides the panel without emptying it; ViewAlerts rebuilds the grid at the next opening.
    connect(close, &QPushButton::clicked, pnlOTLStats, &QWidget::hide);
    connect(grdOTLTrigs, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        sg_Guard("MAIN000", "grdOTLTrigsDblClick", [&] {
            // The till number is taken from column 0, whichever column was clicked; a cell without
            // an item passes an empty text.
            const QTableWidgetItem* item = grdOTLTrigs->item(row, 0);
            showScreen("QOR800", {{"xTillNo", item ? item->text() : QString()}});
        });
    });

    imgCompany = new QLabel(this);
    imgCompany->setObjectName("imgCompany");
    imgCompany->setVisible(false);
}

void TfrmMAIN000::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Show events can come again after minimising or hiding, so the flag keeps start-up to one
    // run. The zero timer lets the window finish showing before the start-up's dialogs can open.
    if (!m_shown) {
        m_shown = true;
        QTimer::singleShot(0, this, [this] { FormShow(); });
    }
}

// Gives up the start-up: the busy cursor is put back first, then close leads through closeEvent to
// FormClose and the end of the program.
void TfrmMAIN000::endStartUp()
{
    sg_SetCursor("RESET");
    close();
}

bool TfrmMAIN000::FormShow()
{
    m_shown = true;   // the sequence runs once, whoever starts it
    const bool ok = RunStartUp();
    if (StartUpDone)
        StartUpDone(ok);
    return ok;
}

// Each step builds on those before it: settings before the common database, that before the
// version check and log-in, and the log-in before rights, status bars and branch parameters. A
// step that fails calls endStartUp and returns false, so later steps do not run with half a
// session.
bool TfrmMAIN000::RunStartUp()
{
    sg_SetCursor("BUSY");
    smdi_SetMainButtons("NNN");
    // Every date and number the program makes is written by its own helpers;
    // the process locale is fixed so Qt's own formatting agrees with them.
    QLocale::setDefault(QLocale::c());
    xSuite = QStringLiteral("CORVANE");
    xModCode = QStringLiteral("POS");
    sg_InitSystem();
    sfqor_CreateWorkGrids();

    // The arguments are kept from index 1; index 0 stays empty. A seventh or later argument is
    // ignored.
    QString args[7];
    for (int i = 0; i < 6 && i < Arguments.size(); ++i)
        args[i + 1] = Arguments[i];

    if (!sg_LoadWorkstationSettings()) {
        dlg_MessageBox("The workstation settings file was not found:\r" + plat::SettingsFilePath(), "ERROR");
        endStartUp();
        return false;
    }

    QString user, pswd, db, co, branch;
    // The suite's own module switch passes the log-in in the environment
    // as well; it is taken once and not handed on.
    if (args[1].trimmed().isEmpty() && qEnvironmentVariableIsSet("CORVANE_LOGIN")) {
        // One value a line, in the order user, password, database, company, branch, goes to
        // args[1] to args[5].
        const QStringList login = qEnvironmentVariable("CORVANE_LOGIN").split('\n');
        qunsetenv("CORVANE_LOGIN");
        for (int i = 0; i < 5 && i < login.size(); ++i)
            args[i + 1] = login[i];
    }
    if (!args[1].trimmed().isEmpty()) {
        // A first argument with % names a server category and moves the rest along by one: "%ABC"
        // gives xSvrCat "ABC" and the user is then args[2]. At most ten characters after the sign
        // are kept.
        if (args[1].startsWith('%')) {
            xSvrCat = args[1].mid(1, 10).trimmed();
            user = args[2], pswd = args[3], db = args[4], co = args[5], branch = args[6];
        } else {
            user = args[1], pswd = args[2], db = args[3], co = args[4], branch = args[5];
        }
    }

    try {
        if (!cData->ConnectDB_Common()) {
            endStartUp();
            return false;
        }
    } catch (...) {
        // Without the common database there is no session to work in: the
        // error is shown, then the program ends.
        sg_HandleException("MAIN000", "FormShow", std::current_exception());
        endStartUp();
        return false;
    }

    try {
        // The title comes before the version check because that check stores it with a new record,
        // and fills it from the table when it is still blank.
        if (Hooks.GetEXETitle)
            xEXEDescription = Hooks.GetEXETitle(xEXEName);
        if (!xEXEDescription.trimmed().isEmpty())
            QGuiApplication::setApplicationDisplayName(xEXEDescription);
        xEXEVersion = smc_GetEXEVersion();
        if (!sg_CheckEXEVersion()) {
            endStartUp();
            return false;
        }

        bool loggedIn = false;
        bool dbIsNumber = false;
        // "3" passes and "3A" does not: toInt accepts the text only as a whole.
        const int dbNo = db.trimmed().toInt(&dbIsNumber);
        // A database number that is not a whole number cannot name an
        // entry: the interactive log-in follows.
        if (!user.trimmed().isEmpty() && !pswd.trimmed().isEmpty() && !db.trimmed().isEmpty() && dbIsNumber &&
            Hooks.SilentLogIn)
            loggedIn = Hooks.SilentLogIn(user, pswd, dbNo, co, branch);
        // Reached when the silent log-in was skipped or failed. Without an interactive hook that
        // succeeds there is no user, so the program ends.
        if (!loggedIn && !(Hooks.InteractiveLogIn && Hooks.InteractiveLogIn())) {
            endStartUp();
            return false;
        }

        StatusBarsAtStartUp();
        SetSessionButtons(true);
        ApplyMenuAccess();
        // Follows SetSessionButtons(true), which would otherwise turn module switching back on.
        // With a server category set, both the key and the button go off.
        if (!xSvrCat.trimmed().isEmpty()) {
            m_actions.value("acSwopModules")->setEnabled(false);
            m_buttons.value("btnSwopModules")->setEnabled(false);
        }
        imgCompany->setVisible(false);
        if (Hooks.LoadSmallImage && Hooks.LoadSmallImage(QStringLiteral("IMGLOGO")) == 1) {
            QPixmap logo;
            if (logo.loadFromData(xMemStream)) {
                // Large logos shrink to 120 high and small ones keep their size: 300 becomes 120,
                // 80 stays 80. The cast holds because the constructor makes m_mdi as a TMainArea.
                static_cast<TMainArea*>(m_mdi)->CompanyLogo = logo.scaledToHeight(qMin(120, logo.height()));
                imgCompany->setPixmap(logo);
                imgCompany->setVisible(true);
                m_mdi->viewport()->update();
            }
        }
        // The day OpenChildForm later compares with, to notice a program left open past midnight.
        sLogInDate = sg_GetDate(0);
        if (Hooks.CheckReleaseNotes) {
            const QString released = Hooks.CheckReleaseNotes();
            if (!released.trimmed().isEmpty())
                m_buttons.value("btnRelease")->setToolTip("Release Notes : Released on " + released);
        }
        CheckDayEndRunning();
        if (sfqor_GetParamValue("BRANCH", 134) == "Y")
            OTLStatsTimer->start();
        const int minutes = sfqor_Get_LockAppTimer(xEXEName);
        if (minutes > 0)
            SetIdleLock(minutes);
    } catch (...) {
        // A step that raised leaves no usable session either.
        sg_HandleException("MAIN000", "FormShow", std::current_exception());
        endStartUp();
        return false;
    }
    sg_SetCursor("RESET");
    return true;
}

void TfrmMAIN000::StatusBarsAtStartUp()
{
    // Written here and not in fillStatusBars, so a later switch of database keeps the first
    // connection time.
    StatusBar1->SetPanelText(0, " Connected : " + sg_GetDate(0) + " - " + sg_GetTime());
    fillStatusBars();
}

void TfrmMAIN000::RefreshStatusBars()
{
    fillStatusBars();
    ApplyMenuAccess();
}

void TfrmMAIN000::fillStatusBars()
{
    CompanyStatusBar->SetPanelText(1, xCO);
    CompanyStatusBar->SetPanelText(2, xCOName);
    CompanyStatusBar->SetPanelText(4, xBranch);
    CompanyStatusBar->SetPanelText(5, xBRName);
    StatusBar1->SetPanelText(1, "User : " + xUserCode);
    StatusBar1->SetPanelText(2, "Version  :   " + xEXEVersion);
    StatusBar1->SetPanelText(3, "Period : " + QString::number(xAP));
    StatusBar1->SetPanelText(4, "Database : " + xDBDBase.trimmed());
    StatusBar1->SetPanelText(5, (xBranchCategory == "H" || xBranchCategory == "T")
                                    ? QStringLiteral("Press  [Alt-F12]  to Switch between Company and/or Branch ")
                                    : QStringLiteral("CORVANE Software"));
    HeadOfficeBar->setVisible(false);
    HeadOfficeBar->setVisible(xBranchCategory == "H");
}

// Each name in m_menuRights was also put into m_actions by addGroup or addItem, so the look-up
// finds an action. Entries with a right of 0 are not in the map and are left as they are.
void TfrmMAIN000::ApplyMenuAccess()
{
    // Every guarded entry follows the rights of the session now loaded, so
    // a later log-in or switch with more rights enables what an earlier one
    // disabled.
    for (auto it = m_menuRights.constBegin(); it != m_menuRights.constEnd(); ++it)
        m_actions.value(it.key())->setEnabled(sfqor_GetAccessValue("POS", it.value()) == "Y");
}

// Sets both the flag and the panel. OpenChildForm repeats it while the flag is Y, so the notice
// goes away at the next screen opened after the day-end finishes.
void TfrmMAIN000::CheckDayEndRunning()
{
    if (sfqor_Check_DayEnd_Progress()) {
        xDayEndRunning = QStringLiteral("Y");
        sg_StatusMessage("Msg", QStringLiteral("*Day-End Running"), MessageStatusBar, 1);
    } else {
        sg_ClearStatusMessage(MessageStatusBar, 1);
        xDayEndRunning = QStringLiteral("N");
    }
}

bool TfrmMAIN000::OpenChildForm(const QString& code, const QString& title)
{
    // ForceCtrl stands in for a held Ctrl key. The keyboard is read before the checks below, which
    // may take time, as the key may be let go meanwhile.
    const bool ctrl = ForceCtrl || (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
    if (xDayEndRunning == "Y")
        CheckDayEndRunning();
    const QString today = sg_GetDate(0);
    // The dates are compared as text, so sg_GetDate(0) must give a form that sorts by day. The new
    // date is stored before the check runs, so it is done once a day and not for each screen.
    if (sLogInDate < today) {
        sLogInDate = today;
        End_Of_Day_Check();
    }
    const TLauncherEntry* e = entryByCode(code);
    if (!e)
        return false;
    // Asked in addition to the menu right, which may be a different number; POS030 carries 23 and
    // 22. An enabled menu item can thus still be refused here.
    if (e->launcherRight && !sfqor_CheckUserAccess("POS", e->launcherRight, "Y"))
        return false;
    if (!scr_Registered(code))
        return false;   // a screen of a subsystem not built opens nothing
    xOpenFormTitle = title;
    return smdi_OpenForm(code, ctrl, QStringLiteral("L"));
}

void TfrmMAIN000::ShowOpenForms()
{
    const TDialogAnswer a = showScreen("CMN009");
    const QString no = a.Fields.value("xFormNo").trimmed();
    if (no.isEmpty())
        return;
    for (TQorScreen* s : smdi_Screens())
        if (s->Hint == no) {
            smdi_BringForward(s);
            return;
        }
}

void TfrmMAIN000::SwopDatabase()
{
    const TDialogAnswer a = showScreen("CMN994");
    const QString name = a.Fields.value("xDBDisplayName");
    if (a.Result != "OK" || name.trimmed().isEmpty())
        return;
    sg_SetCursor("BUSY");
    // The SwitchDatabase hook, when set, does the whole change: 0 is success, 1 an invalid choice,
    // and any other value a log-in error shown if xErrMessage has text. Without it the name is
    // verified and the current user logged in again to xDBRecID.
    if (Hooks.SwitchDatabase) {
        const int outcome = Hooks.SwitchDatabase(name);
        if (outcome == 1) {
            sg_StatusMessage("Error", QStringLiteral("Invalid Database Selected"), MessageStatusBar, 2);
        } else if (outcome == 0) {
            // Open screens belong to the former database, so they close only once the switch has
            // succeeded; a failed one leaves them open.
            smdi_CloseAllForms();
            RefreshStatusBars();
        } else if (!xErrMessage.trimmed().isEmpty()) {
            dlg_MessageBox("System Log-In ERROR\r\r" + xErrMessage, "ERROR");
        }
    } else if (!Hooks.VerifyDatabase || !Hooks.VerifyDatabase(name)) {
        sg_StatusMessage("Error", QStringLiteral("Invalid Database Selected"), MessageStatusBar, 2);
    } else if (Hooks.LogIn && Hooks.LogIn(xUserCode, xUserPswd, xDBRecID, QString(), QString())) {
        smdi_CloseAllForms();
        RefreshStatusBars();
    } else if (!xErrMessage.trimmed().isEmpty()) {
        dlg_MessageBox("System Log-In ERROR\r\r" + xErrMessage, "ERROR");
    }
    sg_SetCursor("RESET");
}

void TfrmMAIN000::OTLStatsTimerTick()
{
    // Stopped while the counting runs and started again at the end, so a slow refresh cannot
    // overlap with another; the ten seconds run from the end of one count to the next.
    OTLStatsTimer->stop();
    if (Hooks.RefreshTriggerCounts)
        Hooks.RefreshTriggerCounts();
    lblTimeCount->setText("Last Count: " + sg_GetTime());
    const int total = Hooks.TriggerTotal ? Hooks.TriggerTotal() : 0;
    if (total < 1) {
        grpOTLTrig->setVisible(false);
        ledBlink->stop();
        ledOTLTrig->setStyleSheet(QStringLiteral("background: lime; border-radius: 9px; border: 1px solid #222;"));
    } else {
        // Placed again at each count so that it follows a resized window: in a view 1200 wide, a
        // panel of 150 goes to x 1030.
        grpOTLTrig->move(m_mdi->viewport()->width() - grpOTLTrig->width() - 20, 10);
        grpOTLTrig->setVisible(true);
        grpOTLTrig->raise();
        ledBlink->start();
    }
    OTLStatsTimer->start();
}

void TfrmMAIN000::ViewAlerts()
{
    // Copies the work grid as it stands now; a later count does not change the open panel. Without
    // a work grid the panel opens with its cells empty.
    grdOTLTrigs->clear();
    if (xGridTrigStats) {
        grdOTLTrigs->setColumnCount(xGridTrigStats->columnCount());
        // Row 0 of the work grid is its header row; the headers come along
        // as the column labels.
        grdOTLTrigs->setRowCount(qMax(0, xGridTrigStats->rowCount() - 1));
        for (int c = 0; c < xGridTrigStats->columnCount(); ++c) {
            const QTableWidgetItem* h = xGridTrigStats->horizontalHeaderItem(c);
            grdOTLTrigs->setHorizontalHeaderItem(c, new QTableWidgetItem(h ? h->text() : QString()));
            grdOTLTrigs->setColumnWidth(c, xGridTrigStats->columnWidth(c));
        }
        for (int r = 1; r < xGridTrigStats->rowCount(); ++r)
            for (int c = 0; c < xGridTrigStats->columnCount(); ++c) {
                const QTableWidgetItem* it = xGridTrigStats->item(r, c);
                auto* copy = new QTableWidgetItem(it ? it->text() : QString());
                copy->setTextAlignment(Qt::AlignCenter);
                // Moves up by one for the header row: with 4 work rows, rows 1 to 3 land in 0 to
                // 2. The table takes ownership of each item, hence the copies.
                grdOTLTrigs->setItem(r - 1, c, copy);
            }
    }
    pnlOTLStats->move(m_mdi->viewport()->width() - 300, 60);
    pnlOTLStats->setVisible(true);
    pnlOTLStats->raise();
}

void TfrmMAIN000::SetIdleLock(int minutes)
{
    // 15 minutes give 900 seconds. The clock starts afresh here, so time spent on the log-in does
    // not count; 0 or less stops the watch.
    m_idleSeconds = minutes * 60;
    m_lastInput = QDateTime::currentMSecsSinceEpoch();
    if (m_idleSeconds > 0)
        m_idleTimer->start();
    else
        m_idleTimer->stop();
}

void TfrmMAIN000::CheckIdle()
{
    // The dialog below runs its own event loop, in which this timer keeps firing; m_locked stops a
    // second countdown from opening over the first.
    if (m_idleSeconds <= 0 || m_locked)
        return;
    // 900 seconds are compared as 900000 milliseconds; the wide type keeps the product from
    // overflowing with a large limit.
    if (QDateTime::currentMSecsSinceEpoch() - m_lastInput < qint64(m_idleSeconds) * 1000)
        return;
    m_locked = true;
    showMinimized();
    TDialogRequest r;
    r.Kind = QStringLiteral("CMN012");
    const TDialogAnswer a = dlg_Show(r);
    // m_locked stays set on this path, so no further countdown opens while the program ends.
    if (a.Result == "TERMINATED") {
        // The countdown ended the program; the closing steps do not run.
        QCoreApplication::exit(0);
        return;
    }
    showMaximized();
    // Restarted before the lock is lifted, or the next tick could still find the old idle time
    // past its limit.
    m_lastInput = QDateTime::currentMSecsSinceEpoch();
    m_locked = false;
}

bool TfrmMAIN000::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        m_lastInput = QDateTime::currentMSecsSinceEpoch();
        break;
    case QEvent::MouseButtonRelease:
        if (watched == CompanyStatusBar)
            sg_Guard("MAIN000", "CompanyStatusBarClick", [this] { m_actions.value("acSwopCompany")->trigger(); });
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMAIN000::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !m_mdi->activeSubWindow())
        smdi_SetMainButtons("NNN");
    QMainWindow::changeEvent(e);
}

void TfrmMAIN000::paintEvent(QPaintEvent* e) { QMainWindow::paintEvent(e); }

void TfrmMAIN000::closeEvent(QCloseEvent* e)
{
    // Cleans up before the window goes. quit is then called outright, so the program does not wait
    // for other windows to close.
    FormClose();
    QMainWindow::closeEvent(e);
    QCoreApplication::quit();
}

void TfrmMAIN000::FormClose()
{
    // A second close event can arrive while the program ends; the clean-up must run once.
    if (m_closed)
        return;
    m_closed = true;
    // Timers stop first so that no tick reaches a closed database. Screens close next, while the
    // connections are still there for them, and queries close before their connection is cut.
    OTLStatsTimer->stop();
    m_idleTimer->stop();
    smdi_CloseAllForms();
    if (qData)
        qData->Close_Query_QOR();
    if (cData) {
        cData->CloseDB_Common();
        cData->CorvaneCommon.Disconnect();
    }
    if (qData)
        qData->Corvane.Disconnect();
}
