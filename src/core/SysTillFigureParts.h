#pragma once
// A till's over/short from its parts: the one figure every screen, slip and
// stored column of the cash-up uses (the till board reads the parts in
// SysTillFigure; the cash-up summary slip prints them).
//
//   over/short = round2((close float + counted + pickups)
//                       - (open float + takings) - return vouchers)
//
// takings, counted and pickups take all ten tenders, wallets included; the
// takings are what the till row holds, already net of returns and payouts.
// One rounding to two places (half to even), never a negative zero.
#include <QString>
#include <QStringList>

struct TTillFigureParts {
    double openFloat = 0, closeFloat = 0, takings = 0, counted = 0, pickups = 0, returnVouchers = 0;
};

double tfg_OverShort(const TTillFigureParts& p);

// The ten tenders' columns of a till row, in tender order (cash, cheques,
// credit cards, vouchers, transfers, wallets, extra tenders 1 to 4): the
// takings (Cash ... TenderAmount4, named so in the pickups too) and the
// counts (CashCount ... Tender4Count).
const QStringList& tfg_TakingsColumns();
const QStringList& tfg_CountColumns();

// SQL for the parts a till row does not hold, for a till given by
// expressions of the outer statement (its company, branch, till number,
// cash-up number and cash-up date; quoted literals or parameters).
// The condition that picks the rows of a till's cash-up in a table of its
// pickups or payouts (alias and date column given): that cash-up's rows, or
// for a cash-up of 0 the rows of the date that carry no number.
QString tfg_CashupRowsWhere(const QString& alias, const QString& dateColumn, const QString& co,
                            const QString& branch, const QString& tillNo, const QString& cashupNo,
                            const QString& date);
// The same for POSTillPickUps under alias p.
QString tfg_PickupsWhere(const QString& co, const QString& branch, const QString& tillNo, const QString& cashupNo,
                         const QString& date);
// The sum of the till's pickups over every tender.
QString tfg_PickupsExpr(const QString& co, const QString& branch, const QString& tillNo, const QString& cashupNo,
                        const QString& date);
// The sum of the branch's return vouchers ("POSCSR") the till issued on the
// date.
QString tfg_ReturnVouchersExpr(const QString& co, const QString& branch, const QString& tillNo,
                               const QString& date);
