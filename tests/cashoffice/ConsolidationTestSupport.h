#pragma once
// The consolidation screen as the day tests open it: owned by the test (a
// close only hides it), shown and active with the focus in the date box, so
// that its keys work.
#include "forms/COF220.h"

#include <QApplication>
#include <QLineEdit>
#include <memory>

namespace coftest {

inline std::unique_ptr<TfrmCOF220> openConsolidation()
{
    auto f = std::make_unique<TfrmCOF220>();
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    f->activateWindow();
    f->edTranDate->setFocus();
    QApplication::processEvents();
    return f;
}

} // namespace coftest
