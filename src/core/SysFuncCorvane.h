#pragma once
// The program's own business helpers: parameter and access-right readers,
// the end-of-day check, lock timer and shared business rules.
#include <QString>

// The value in force of parameter No of owner Code ("CO", "BRANCH", "USER"
// or a module code), or empty text when there is none.
QString sfqor_GetParamValue(const QString& code, int no);
