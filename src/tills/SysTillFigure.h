#pragma once
// A till's over/short: the one figure every screen, slip and stored column
// of the cash-up uses.
//
//   over/short = round2((close float + counted + pickups)
//                       - (open float + takings) - return vouchers)
//
// - takings, counted and pickups take all ten tenders, wallets included;
//   the takings are what the till row holds (net of returns and payouts);
// - pickups are those of the till's cash-up number; a cash-up number of 0
//   (a history row or a till not opened) takes the till's pickups of the
//   cash-up date that carry no number;
// - return vouchers are the branch's "POSCSR" vouchers of the till created
//   on the cash-up date (the business date for a live till);
// - one rounding to two places (half to even): the figure shown, its
//   comment and the stored value are the same number, "Balanced" only at
//   0.00. A closed till ("C") shows 0.
// The figure is stored in POSTillMaster.UnderOver and
// POSTillHistory.OverUnder; readers never deduct the vouchers again.
#include "SysTillClose.h"
#include "SysTillFigureParts.h"

#include <QList>
#include <QString>

// The arithmetic, tfg_OverShort: SysTillFigureParts.h.
// "Balanced" at 0.00, "SHORT" below, "Over" above.
QString tfg_Comment(double figure);

// The ten tenders of a till row: takings (Cash ... Wallets) and counts
// (CashCount ... WalletsCount).
double tfg_Takings(const TTillRow& row);
double tfg_Counted(const TTillRow& row);
bool tfg_TookNothing(const TTillRow& row);   // every tender's takings 0

// The SQL of the parts a till row does not hold (tfg_PickupsWhere,
// tfg_PickupsExpr, tfg_ReturnVouchersExpr): SysTillFigureParts.h.

// The session branch's till rows ("SELECT * FROM POSTillMaster" in till
// order) with two more columns, fig_pickups and fig_vouchers, for the
// business date given; one till only when tillNo is not empty. Values are
// quoted literals, so the text may run as a read of its own.
QString tfg_TillsSQL(const QString& date, const QString& tillNo = QString());

// One till of the board: the row as read and its figure.
struct TTillFigure {
    TTillRow row;
    QString tillNo, name, status;
    TTillFigureParts parts;
    double figure = 0;
    QString comment;
};
// From a row read by tfg_TillsSQL (fig_pickups and fig_vouchers included).
TTillFigure tfg_FromRow(const TTillRow& row);
