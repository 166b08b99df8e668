#include "SysAnaScreens.h"

#include "SysMessages.h"
#include "SysScreen.h"
#include "forms/POS050.h"
#include "forms/POS050A.h"
#include "forms/POS050B.h"

#include <QApplication>

void ana_RegisterScreens()
{
    // Salesrep commissions: the run list, the run screen (modal) and the
    // run view (a new child window each time).
    scr_Register(QStringLiteral("POS050"), [] { return new TfrmPOS050; });
    scr_Register(QStringLiteral("POS050B"), [] { return new TfrmPOS050B; });
    dlg_RegisterScreen(QStringLiteral("POS050A"), [](const TDialogRequest&) {
        TfrmPOS050A f(QApplication::activeWindow());
        f.exec();
        TDialogAnswer a;
        a.Fields.insert(QStringLiteral("xComNo"), QString::number(f.SavedComNo));
        return a;
    });
}
