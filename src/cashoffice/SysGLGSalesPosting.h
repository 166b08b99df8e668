#pragma once
// The day's general-ledger sales posting: one business day of the company
// turned into the journal lines of GLGSalesPosting, ready for the ledger
// program. Called by the cash-office close of day after the day is closed,
// and by the ledger buttons of the consolidation screen. A run never writes
// a journal that already exists, so it may be repeated for a day.
#include <QString>

// Unit state: set by the caller before a run, read after it.
extern QString glgspTranDate;       // "yyyy/mm/dd", the day to post
extern QString glgspSkipCOFValues;  // "Y" leaves out the per-branch cash-office lines
extern QString glgspErrorMsg;       // why the last run answered false
extern int glgspAP;                 // accounting period of the day, fixed at the start of a run
extern int glgspExistsCount;        // journals the last run found already present

// Posts the day of glgspTranDate. True when it wrote every line it found to
// write; false with glgspErrorMsg when it wrote nothing new or failed.
bool glgsp_PostSalesJournals();
