#include "SysFuncCorvane.h"

#include "SysFuncGlobal.h"

QString sfqor_GetParamValue(const QString& code, int no)
{
    for (const TParameter& p : qor::xParameters)
        if (p.ParamCode == code && p.ParamNo == no)
            return p.ParamValue;
    return QString();
}
