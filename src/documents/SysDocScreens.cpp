#include "SysDocScreens.h"

#include "forms/DEB108.h"
#include "forms/QOR001.h"
#include "forms/QOR002.h"
#include "forms/QOR021.h"

void doc_RegisterScreens()
{
    TfrmDEB108::Register();
    TfrmQOR001::Register();
    TfrmQOR002::Register();
    TfrmQOR021::Register();
}
