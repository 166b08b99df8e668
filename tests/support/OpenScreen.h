#pragma once
// The open screen of a class, opened by its code through the main window's
// launcher when none is open yet; a test failure when it does not open.
#include "SysMDI.h"
#include "SysScreen.h"

#include <QString>
#include <gtest/gtest.h>

template <class T>
T* tst_Screen(const QString& code)
{
    for (int pass = 0; pass < 2; ++pass) {
        for (TQorScreen* s : smdi_Screens())
            if (auto* f = qobject_cast<T*>(s))
                return f;
        if (pass == 0)
            smdi_OpenForm(code, false, QString());
    }
    ADD_FAILURE() << code.toStdString() << " did not open";
    return nullptr;
}
