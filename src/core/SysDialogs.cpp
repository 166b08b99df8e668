// The showing routines of the standard dialogs: each creates its screen,
// fills the screen's x-fields from the request, shows it modally and frees
// it. The default dialog host uses them (dlg_RegisterStandardScreens).
#include "SysFuncGlobal.h"
#include "SysMessages.h"
#include "forms/CMN001.h"
#include "forms/CMN002.h"
#include "forms/CMN003.h"
#include "forms/CMN004.h"
#include "forms/CMN006.h"
#include "forms/CMN007.h"
#include "forms/CMN008.h"

#include <QMessageBox>

namespace {

// A positive TimerMs wins over the xTimer field. A field that is empty or no number gives 0; with
// TimerMs 0 and the field "3000" the result is 3000.
int timerOf(const TDialogRequest& r)
{
    return r.TimerMs > 0 ? r.TimerMs : r.field(QStringLiteral("xTimer")).toInt();
}

// The screen is a local object: exec() holds the caller until it closes, and it is freed on
// return. The default answer carries no choice, as there is none to make.
TDialogAnswer showError(const TDialogRequest& r)
{
    TfrmCMN001 f;
    f.xErrorNo = r.field("xErrorNo");
    f.xMessage = r.field("xMessage");
    f.xComment = r.field("xComment");
    f.xPrgName = r.field("xPrgName");
    f.xRoutine = r.field("xRoutine");
    f.xVersion = r.field("xVersion");
    f.xLogMsg = r.field("xLogMsg");
    // A comment of blanks counts as none. This comes before the move, so that the centring
    // functions are given the box with its comment already hidden.
    if (f.xComment.trimmed().isEmpty())
        f.HideComment();
    f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
    f.exec();
    return TDialogAnswer();
}

TDialogAnswer showInformation(const TDialogRequest& r)
{
    TfrmCMN002 f;
    f.xMessage = r.field("xMessage");
    f.xVersion = r.field("xVersion");
    // Must be set before exec(), which returns only when the box has closed.
    f.xTimer = timerOf(r);
    f.exec();
    return TDialogAnswer();
}

TDialogAnswer showMessage(const TDialogRequest& r)
{
    TfrmCMN003 f;
    f.xMessage = r.field("xMessage");
    f.xTimer = timerOf(r);
    f.exec();
    return TDialogAnswer();
}

TDialogAnswer showWarning(const TDialogRequest& r)
{
    TfrmCMN006 f;
    f.xWarning = r.field("xWarning");
    f.xTimer = timerOf(r);
    f.exec();
    return TDialogAnswer();
}

// Both questions answer through here, so their callers meet the same two words, "YES" and "NO".
TDialogAnswer yesNo(bool yes)
{
    TDialogAnswer a;
    a.Result = yes ? QStringLiteral("YES") : QStringLiteral("NO");
    return a;
}

// The request's timer is not passed on, so no time limit is set for the question. xResult is read
// after exec() and before the screen goes out of scope.
TDialogAnswer askYesNo(const TDialogRequest& r)
{
    TfrmCMN004 f;
    f.xTitle = r.field("xTitle");
    f.xMessage = r.field("xMessage");
    f.exec();
    return yesNo(f.xResult);
}

TDialogAnswer askPrint(const TDialogRequest& r)
{
    TfrmCMN007 f;
    f.xMessage = r.field("xMessage");
    f.exec();
    return yesNo(f.xResult);
}

TDialogAnswer showSecurityAccess(const TDialogRequest& r)
{
    TfrmCMN008 f;
    f.xErrorNo = r.field("xErrorNo");
    f.xPrgName = r.field("xPrgName");
    f.xRoutine = r.field("xRoutine");
    // Level is the second argument of the horizontal centring; a missing or non-numeric field
    // gives 0, the value showError uses.
    f.move(sg_CentreLeft(&f, r.field("Level").toInt()), sg_CentreTop(&f, 0));
    f.exec();
    return TDialogAnswer();
}

// A standard message box with the icon and caption of its kind.
TDialogAnswer showMessageBox(const TDialogRequest& r)
{
    // The comparison is exact, so a lower-case "warning", an empty field or an unknown word ends
    // in the last branch, as an error.
    const QString icon = r.field("Icon");
    QMessageBox box;
    if (icon == "WARNING") {
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(QStringLiteral("Warning"));
    } else if (icon == "INFORMATION") {
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QStringLiteral("Information"));
    } else {
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(QStringLiteral("Error"));
    }
    // Without this Qt guesses the format, and a message holding tags could be shown as rich text
    // instead of as written.
    box.setTextFormat(Qt::PlainText);
    box.setText(dlg_DisplayText(r.field("xMessage")));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return TDialogAnswer();
}

} // namespace

// Hands over the functions only: no screen is built until its function is called. The names are
// the keys under which the screens are registered, so a changed name here must be changed in the
// requests as well.
void dlg_RegisterStandardScreens()
{
    dlg_RegisterScreen(QStringLiteral("ERROR"), showError);
    dlg_RegisterScreen(QStringLiteral("INFORMATION"), showInformation);
    dlg_RegisterScreen(QStringLiteral("MESSAGE"), showMessage);
    dlg_RegisterScreen(QStringLiteral("WARNING"), showWarning);
    dlg_RegisterScreen(QStringLiteral("YESNO"), askYesNo);
    dlg_RegisterScreen(QStringLiteral("PRINT"), askPrint);
    dlg_RegisterScreen(QStringLiteral("SECURITY"), showSecurityAccess);
    dlg_RegisterScreen(QStringLiteral("MESSAGEBOX"), showMessageBox);
}
