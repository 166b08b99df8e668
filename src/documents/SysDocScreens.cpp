/*
 * Calls the static Register function of each screen class included above, one after the other; a
 * new screen needs its include and its own line here to be registered along with them.
 */
#include "SysDocScreens.h"

#include "forms/DEB108.h"
#include "forms/POS030.h"
#include "forms/POS030A.h"
#include "forms/POS030B.h"
#include "forms/POS330.h"
#include "forms/POS330A.h"
#include "forms/QOR001.h"
#include "forms/QOR002.h"
#include "forms/QOR010.h"
#include "forms/QOR012.h"
#include "forms/QOR021.h"

void doc_RegisterScreens()
{
    TfrmDEB108::Register();
    TfrmQOR001::Register();
    TfrmQOR002::Register();
    TfrmQOR021::Register();
    TfrmPOS030::Register();
    TfrmPOS030A::Register();
    TfrmPOS030B::Register();
    TfrmPOS330::Register();
    TfrmPOS330A::Register();
    TfrmQOR010::Register();
    TfrmQOR012::Register();
}
