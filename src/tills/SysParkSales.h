#pragma once
// Park sales: the sales the tills put aside unfinished (POSParkHeader with
// their lines in POSParkDetails). The back office lists the branch's newest
// 500, narrows the list by document number or account, opens and closes
// them, and reads one with its lines. No widgets here.
#include <QString>
#include <QStringList>

// The list's statement: the session branch's park sales that meet every
// search condition, open ones first, newest first, at most 500.
QString psl_ListSQL(const QStringList& searchConditions);
// One search condition over the list (" AND " and the filter): the typed
// words must all occur in the column ("DocNo" or "Account"), quoted and
// without regard to case. Empty for a blank text.
QString psl_SearchCondition(const QString& column, const QString& text);

// The status the list shows: "A" "Open", "I" "Closed", anything else as
// stored.
QString psl_StatusText(const QString& status);

// The statement that sets a park sale's status ("A" open, "I" closed),
// found by its RecID within the session's company and branch.
QString psl_StatusStatement(int recID, const QString& status);

// The detail screen's margin figures; a percentage stays 0 unless both of
// its figures are non-zero.
struct TParkMargins {
    double NetProfit = 0;
    double GP = 0;
    double NetGP = 0;
};
TParkMargins psl_Margins(double profit, double rebates, double totalExcl);

// Which of the detail screen's figures the user may see.
struct TParkMasking {
    bool ShowCost = false;      // the two cost boxes
    bool ShowProfit = false;    // profit, rebates, net profit and the two GP boxes
    bool ShowGroup = false;     // the profit group at all
};
TParkMasking psl_Masking(const QString& allowViewCost, const QString& allowViewProfit);
