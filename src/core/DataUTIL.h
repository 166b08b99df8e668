#pragma once
// The workstation's local till database module.
#include "DataQuery.h"

#include <functional>
#include <vector>

class TtData {
public:
    TtData();

    TDBConnection CorvaneTILL{QStringLiteral("CorvaneTILL")};

    TQuery tUpdSQL{QStringLiteral("tUpdSQL"), &CorvaneTILL};
    TQuery tLoadQuery1{QStringLiteral("tLoadQuery1"), &CorvaneTILL};
    TQuery tLoadQuery2{QStringLiteral("tLoadQuery2"), &CorvaneTILL};
    TQuery tQuery1{QStringLiteral("tQuery1"), &CorvaneTILL};
    TQuery tQuery2{QStringLiteral("tQuery2"), &CorvaneTILL};
    TQuery tQuery3{QStringLiteral("tQuery3"), &CorvaneTILL};
    TQuery tQuery4{QStringLiteral("tQuery4"), &CorvaneTILL};
    TQuery tQuery5{QStringLiteral("tQuery5"), &CorvaneTILL};
    TQuery tQuery6{QStringLiteral("tQuery6"), &CorvaneTILL};
    TQuery tQuery7{QStringLiteral("tQuery7"), &CorvaneTILL};
    TQuery tQuery8{QStringLiteral("tQuery8"), &CorvaneTILL};
    TQuery tQuery9{QStringLiteral("tQuery9"), &CorvaneTILL};
    TQuery tQuery10{QStringLiteral("tQuery10"), &CorvaneTILL};
    TQuery tQuery11{QStringLiteral("tQuery11"), &CorvaneTILL};
    TQuery tQuery12{QStringLiteral("tQuery12"), &CorvaneTILL};
    TQuery cds01{QStringLiteral("cds01"), &CorvaneTILL};
    TQuery cds02{QStringLiteral("cds02"), &CorvaneTILL};
    TQuery cds03{QStringLiteral("cds03"), &CorvaneTILL};
    TQuery cds04{QStringLiteral("cds04"), &CorvaneTILL};
    TQuery cds05{QStringLiteral("cds05"), &CorvaneTILL};

    // Raised with the module after every successful connection, when set.
    std::function<void(TtData*)> OnConnectionResult;

    // (Re)connects from the "Local" values of the workstation settings.
    bool ConnectDB_TIL();
    void Disconnect_TIL();
    void Close_Query_TIL();
    void CloseDB_TIL();

    // Runs the batch in one transaction; leaves a failure's text in
    // xErrMessage and shows nothing.
    bool til_ExecSQL(int xMemoNo);

    // A run of many batches (the till database upgrade): while it is open
    // the till error file keeps every refused batch of the run, the first
    // replacing what the file held before, instead of only the last.
    void BeginErrorRun() { m_errorRun = true; m_errorRunRefused = false; }
    void EndErrorRun() { m_errorRun = false; }

private:
    bool m_errorRun = false;
    bool m_errorRunRefused = false;
    std::vector<TQuery*> queries() { return {&tUpdSQL, &tLoadQuery1, &tLoadQuery2, &tQuery1, &tQuery2, &tQuery3, &tQuery4, &tQuery5, &tQuery6, &tQuery7, &tQuery8, &tQuery9, &tQuery10, &tQuery11, &tQuery12, &cds01, &cds02, &cds03, &cds04, &cds05}; }
};

namespace qor {
extern TtData* tData;
}
