#pragma once
// The main window: a multiple-document frame in which every screen opens as
// a child window, with the main menu, the tool bar, four status bars, the
// offline-trigger indicator and the idle lock. Its start-up sequence runs
// once, when it is first shown.
#include <QMainWindow>
#include <QMap>

#include <functional>

class QAction;
class QFrame;
class QIcon;
class QLabel;
class QMdiArea;
class QMenu;
class QTableWidget;
class QTimer;
class QToolButton;
class TStatusBar;

// What the main window needs of the log-in and other subsystems, given by
// the program at start-up (the core does not depend on them).
struct TMainHooks {
    std::function<bool(const QString& user, const QString& pswd, int db, const QString& co, const QString& br)> SilentLogIn;
    std::function<bool(const QString& user, const QString& pswd, int db, const QString& co, const QString& br)> LogIn;
    std::function<bool()> InteractiveLogIn;
    std::function<bool(const QString& displayName)> VerifyDatabase;
    std::function<QString(const QString& exeName)> GetEXETitle;
    std::function<QString()> CheckReleaseNotes;
    std::function<int(const QString& imageCode)> LoadSmallImage;   // 1 when found (in xMemStream)
    std::function<void()> RefreshTriggerCounts;
    std::function<int()> TriggerTotal;
    // Logs the session's user in to another database entry, keeping the
    // old session unless every step succeeded: 0 switched, 1 no such entry,
    // 2 the log-in was refused (reason in xErrMessage).
    std::function<int(const QString& displayName)> SwitchDatabase;
};

// One entry of the launcher table.
struct TLauncherEntry {
    const char* menuItem;
    const char* caption;
    const char* code;
    const char* title;
    int launcherRight;   // 0: none
    int menuRight;       // 0: none
};
const QList<TLauncherEntry>& main_LauncherTable();

// The program's own icon (a resource of the core library).
QIcon main_ProgramIcon();

class TfrmMAIN000 : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMAIN000(QWidget* parent = nullptr);
    ~TfrmMAIN000() override;

    TMainHooks Hooks;
    // The command line, without the program name.
    QStringList Arguments;
    // Told when the start-up sequence has ended, and whether it succeeded.
    std::function<void(bool ok)> StartUpDone;

    // The start-up sequence; false when start-up failed and the window is
    // closing (a failure that raised is shown first).
    bool FormShow();
    bool RunStartUp();

    bool OpenChildForm(const QString& code, const QString& title);
    // Whether Ctrl counts as held for the next launch (tests set it).
    bool ForceCtrl = false;

    void ApplyMenuAccess();
    // The tool buttons and switch keys that need a session.
    void SetSessionButtons(bool loggedIn);
    void CheckDayEndRunning();
    void RefreshStatusBars();
    void StatusBarsAtStartUp();
    void OTLStatsTimerTick();
    void SwopDatabase();
    void ShowOpenForms();
    void ViewAlerts();

    QString sLogInDate;
    bool Closing() const { return m_closed; }

    QMdiArea* MdiArea() const { return m_mdi; }
    QAction* MenuAction(const QString& menuItem) const { return m_actions.value(menuItem); }
    QToolButton* Button(const QString& name) const { return m_buttons.value(name); }

    TStatusBar* CompanyStatusBar;
    TStatusBar* StatusBar1;
    TStatusBar* HeadOfficeBar;
    TStatusBar* MessageStatusBar;
    QFrame* grpOTLTrig;
    QLabel* ledOTLTrig;
    QFrame* pnlOTLStats;
    QTableWidget* grdOTLTrigs;
    QLabel* lblTimeCount;
    QLabel* imgCompany;
    QTimer* OTLStatsTimer;
    QTimer* ledBlink;

    // The idle lock: minutes of no input before the countdown (0: off).
    void SetIdleLock(int minutes);
    int IdleSeconds() const { return m_idleSeconds; }
    void CheckIdle();   // called every second while the lock is on

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* e) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBars();
    void buildTriggerPanels();
    void fillStatusBars();
    void FormClose();
    void endStartUp();
    QMenu* addGroup(QMenu* parent, const QString& name, const QString& caption, int right);
    void addItem(QMenu* menu, const TLauncherEntry& entry);

    QMdiArea* m_mdi;
    QMap<QString, QAction*> m_actions;
    QMap<QString, int> m_menuRights;
    QMap<QString, QToolButton*> m_buttons;
    QTimer* m_idleTimer;
    qint64 m_lastInput = 0;
    int m_idleSeconds = 0;
    bool m_locked = false;
    bool m_shown = false;
    bool m_closed = false;
    bool m_ledOn = false;
};

namespace qor {
extern TfrmMAIN000* frmMAIN000;
}
