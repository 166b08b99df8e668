#include "SysAnaScreens.h"

#include "SysMessages.h"
#include "SysScreen.h"
#include "forms/POS020.h"
#include "forms/POS021.h"
#include "forms/POS022.h"
#include "forms/POS050.h"
#include "forms/POS050A.h"
#include "forms/POS050B.h"
#include "forms/POS050C.h"
#include "forms/POS050D.h"
#include "forms/POS050E.h"
#include "forms/POS023.h"
#include "forms/POS310.h"
#include "forms/POS311.h"
#include "forms/POS320.h"
#include "forms/STK124.h"
#include "forms/STK124A.h"
#include "forms/STK124B.h"
#include "forms/QOR028.h"
#include "forms/QOR039.h"
#include "forms/STK119A.h"
#include "forms/STK120.h"
#include "forms/STK156A.h"

#include <QApplication>

void ana_RegisterScreens()
{
    // Branch sales statistics, the branch day view (modal, handed the
    // cells of a day row as the fields xCell0 to xCell18) and the item
    // statistics (a new child window each time).
    scr_Register(QStringLiteral("POS020"), [] { return new TfrmPOS020; });
    scr_Register(QStringLiteral("POS022"), [] { return new TfrmPOS022; });
    dlg_RegisterScreen(QStringLiteral("POS021"), [](const TDialogRequest& r) {
        QStringList cells;
        for (int c = 0; c < 19; ++c)
            cells << r.field(QStringLiteral("xCell%1").arg(c));
        TfrmPOS021 f(cells, QApplication::activeWindow());
        if (f.Load())
            f.exec();
        return TDialogAnswer{};
    });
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
    // Cashier commissions: the run list, the run screen (modal) and the
    // run view (a new child window each time).
    scr_Register(QStringLiteral("POS050D"), [] { return new TfrmPOS050D; });
    scr_Register(QStringLiteral("POS050E"), [] { return new TfrmPOS050E; });
    dlg_RegisterScreen(QStringLiteral("POS050C"), [](const TDialogRequest&) {
        TfrmPOS050C f(QApplication::activeWindow());
        f.exec();
        TDialogAnswer a;
        a.Fields.insert(QStringLiteral("xComNo"), QString::number(f.SavedComNo));
        return a;
    });
    // Hourly sales statistics, with the rebuild of the daily summary rows.
    scr_Register(QStringLiteral("POS023"), [] { return new TfrmPOS023; });
    // Debtor budgets (detail and summary) and creditor store budgets.
    scr_Register(QStringLiteral("POS310"), [] { return new TfrmPOS310; });
    scr_Register(QStringLiteral("POS311"), [] { return new TfrmPOS311; });
    scr_Register(QStringLiteral("POS320"), [] { return new TfrmPOS320; });

    // Debtor and item sales statistics (a new child window each time), the
    // item sales summary of a debtor and day and one line in full (modal).
    scr_Register(QStringLiteral("STK124"), [] { return new TfrmSTK124; });
    TfrmSTK124A::Register();
    TfrmSTK124B::Register();

    // The stock item enquiry (a new child window each time), its alternate
    // supplier and manufacturer item screens and their pick lists (modal).
    scr_Register(QStringLiteral("STK120"), [] { return new TfrmSTK120; });
    TfrmSTK119A::Register();
    TfrmSTK156A::Register();
    TfrmQOR028::Register();
    TfrmQOR039::Register();
}
