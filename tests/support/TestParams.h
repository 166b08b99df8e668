#pragma once
// A parameter of the session's list set as a test needs it. The program
// reads the first entry of a code and number, so an entry already there
// takes the new value; otherwise one is added.
#include "SysFuncGlobal.h"

#include <QString>

inline void tst_SetParam(const QString& code, int no, const QString& value)
{
    for (TParameter& p : qor::xParameters)
        if (p.ParamNo == no && p.ParamCode.compare(code, Qt::CaseInsensitive) == 0) {
            p.ParamValue = value;
            return;
        }
    TParameter p;
    p.ParamCode = code;
    p.ParamNo = no;
    p.ParamValue = value;
    qor::xParameters << p;
}
