#pragma once
// Salesrep commission runs, without widgets: the checks of the run screen's
// inputs, the run itself (salesreps, returns moved onto the rep of the sale
// they return, the sales of the period, the commissions) and saving it, and
// the upkeep of saved runs (deleting a run with its audit row, the report's
// selection). The screens POS050, POS050A and POS050B call these.
//
// A run is set-based: the returns of all its reps are moved by one
// database function in one transaction, the sales are one grouped read, the
// commissions are worked out here, and the run is saved in one batch.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TQuery;

// What the run screen's edits hold.
struct TSalesCommInput {
    QString FromDate, ToDate;   // "yyyy/mm/dd"
    double BaseLimit = 0;
    double TargetComm = 0;       // % paid from the base GP% up
    double BelowTargetComm = 0;  // % paid below the base GP%
    double BaseGP = 0;
    QString HeadGroup;           // "*ALL*", a head-group code, or empty
};

// One salesrep's row of a run.
struct TSalesCommRep {
    QString RepCode, RepName;
    double SalesExcl = 0, CostExcl = 0, Profit = 0;   // sales less returns
    double Commission = 0, NetCommission = 0;
    int Invoices = 0, CrNotes = 0;                    // sales lines, return lines
    int CashSaleCnt = 0, AccSaleCnt = 0, CashRetnCnt = 0, AccRetnCnt = 0;
    double CashSales = 0, AccountSales = 0;
    double CashReturns = 0, AccReturns = 0;           // positive amounts
    double NetSales = 0;                              // sales less the base limit
    double GP = 0;                                    // the GP% that chose the rate
};

struct TSalesCommTotals {
    double SalesExcl = 0, CostExcl = 0, Profit = 0, NetSales = 0, Commission = 0, NetCommission = 0;
};

// The first failing check of the inputs: the status text and the name of
// the edit that takes the focus; an empty message when every check passes.
struct TSalesCommRefusal {
    QString Message;
    QString Focus;
};
TSalesCommRefusal scm_Validate(const TSalesCommInput& in);

// The head-group code of a head-group list item ("FD - Food" gives "FD").
QString scm_HeadGroupCode(const QString& itemText);
// A POS parameter that presets an amount input: blank or no number gives 0.
double scm_PresetAmount(const QString& parameterValue);

// GP%, net sales and commission of sales and profit under the inputs.
struct TSalesCommFigures {
    double GP = 0, NetSales = 0, Commission = 0;
};
TSalesCommFigures scm_Commission(double sales, double profit, const TSalesCommInput& in);

// Adds document lines of one transaction type to a rep: sales add, returns
// subtract; the type's count and amount columns grow.
void scm_AddLines(TSalesCommRep& rep, const QString& txTp, int lines, double total, double cost, double profit);

// ---- the steps of a run, on the session's company and branch. A failed
// read shows the error screen (screen "POS050A") and answers false.

// The commission-earning reps of the branch for the head group, by code.
bool scm_LoadReps(const TSalesCommInput& in, QList<TSalesCommRep>& reps);
// Moves the returns of the reps' sales of the period onto those reps, in
// one transaction. False when the batch failed (reported by the runner).
bool scm_MoveReturns(const TSalesCommInput& in, const QList<TSalesCommRep>& reps);
// Sums the reps' document lines of the period (one grouped read).
bool scm_LoadSales(const TSalesCommInput& in, QList<TSalesCommRep>& reps);
// Works out every rep's GP%, net sales and commission.
void scm_Calculate(const TSalesCommInput& in, QList<TSalesCommRep>& reps);
TSalesCommTotals scm_Totals(const QList<TSalesCommRep>& reps);
// The header insert and one detail insert per rep of run comNo.
QStringList scm_SaveStatements(const TSalesCommInput& in, const QList<TSalesCommRep>& reps, int comNo);

// What a run reports while it works: a status text with its kind ("Warn")
// and the progress of the current step.
struct TSalesCommProgress {
    std::function<void(const QString& kind, const QString& text)> Status;
    std::function<void(int done, int total)> Step;
};

struct TSalesCommOutcome {
    bool Saved = false;
    int ComNo = 0;
    QList<TSalesCommRep> Reps;
};
// The whole run: reps, a run number, returns, sales, commissions and the
// save in one batch. Stops without writing when no rep is found or no
// run number is defined (both shown on the error screen). A failure of the
// numbering itself raises, with nothing saved.
TSalesCommOutcome scm_Process(const TSalesCommInput& in, const TSalesCommProgress& progress = {});

// ---- shared by the salesrep and the cashier runs

// The next run number of the session's branch from the "POSCOM" sequence.
// 0 when the sequence gives none, shown on the error screen of the screen
// given (routine "SaveData"); a failure of the numbering itself raises.
int scm_NextRunNumber(const QString& screen);
// Runs statements as one new batch, in one transaction. False when the
// batch failed (reported by the runner).
bool scm_SaveBatch(const QStringList& statements);

// ---- saved runs

// Sets the list's query: the runs of the session's company and branch,
// newest first.
void scm_PrepareRuns(TQuery& q);

// What the list knows of a run it deletes.
struct TSalesCommRun {
    int ComNo = 0;
    double SalesExcl = 0, Commpaid = 0, Netcommpaid = 0;
};
// Deletes a run of the session's branch (header and rep rows) and writes a
// SYSAUDIT row naming it and its totals, in one batch. False when the
// batch failed (reported by the runner).
bool scm_DeleteRun(const TSalesCommRun& run);

// The where text of the commission report's datasets for a run of the
// session's company and branch.
QString scm_ReportWhere(int comNo);
