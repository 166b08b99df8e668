#pragma once
// The dialog seam. Every message box, confirmation, error screen, over-ride
// screen and modal screen that library code opens goes through dlg_Show, so
// that tests can install an answerer and a silent log-in can show nothing.
#include <QMap>
#include <QString>
#include <QStringList>

struct TDialogRequest {
    QString Kind;                    // "ERROR", "MESSAGEBOX", "INFORMATION", "MESSAGE", "WARNING", "YESNO", ...
    QMap<QString, QString> Fields;   // the x... fields the showing routine fills
    int TimerMs = 0;                 // self-closing time, 0 for none

    QString field(const QString& name) const { return Fields.value(name); }
};

// What a dialog answered: "OK", "YES", "NO", "CANCEL", or a screen's own
// result text; Fields may carry values the screen hands back.
struct TDialogAnswer {
    QString Result = QStringLiteral("OK");
    QMap<QString, QString> Fields;
};

class TDialogHost {
public:
    virtual ~TDialogHost() = default;
    virtual TDialogAnswer Show(const TDialogRequest& request) = 0;
};

// Installs the host that shows dialogs (nullptr restores the default, which
// shows real Qt dialogs). The caller keeps ownership.
void dlg_SetHost(TDialogHost* host);
TDialogHost* dlg_Host();

TDialogAnswer dlg_Show(const TDialogRequest& request);

// While a silent scope is alive nothing is shown: each request's message is
// left in xErrMessage and the dialog answers its default (No, Cancel); the
// answer carries the field "Silent" = "Y".
class TSilentDialogs {
public:
    TSilentDialogs();
    ~TSilentDialogs();
    TSilentDialogs(const TSilentDialogs&) = delete;
    TSilentDialogs& operator=(const TSilentDialogs&) = delete;

private:
    TDialogHost* m_previous;
    class Host;
    Host* m_host;
};

// A standard message box with an icon ("ERROR", "WARNING", "INFORMATION")
// and an OK button.
void dlg_MessageBox(const QString& text, const QString& icon = QStringLiteral("ERROR"));

// The default host shows a registered screen for each kind (the error screen,
// the standard boxes, ...) and falls back to a plain message box for kinds
// that have none. A screen registered for a kind replaces the one before.
#include <functional>
using TDialogScreen = std::function<TDialogAnswer(const TDialogRequest&)>;
void dlg_RegisterScreen(const QString& kind, TDialogScreen screen);

// Whether a request of this kind would be answered by a screen: always when
// another host (a test's answerer, a silent scope) is installed, else only
// when a screen is registered for the kind. Callers of screens that may not
// exist yet ask first, so that nothing stands in for them.
bool dlg_CanShow(const QString& kind);

// The standard screens, which the default host registers before it shows its
// first dialog: "ERROR" the error screen TfrmCMN001, "INFORMATION" TfrmCMN002,
// "MESSAGE" TfrmCMN003, "YESNO" TfrmCMN004 (answers "YES" or "NO"),
// "WARNING" TfrmCMN006, "PRINT" TfrmCMN007 ("YES" or "NO"), "SECURITY"
// TfrmCMN008, and "MESSAGEBOX" a message box with its icon.
void dlg_RegisterStandardScreens();
