#include "MAIN000.h"

#include "DataUCMN.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysMessages.h"
#include "platform/Platform.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QTimer>

namespace qor {
TfrmMAIN000* frmMAIN000 = nullptr;
}
using namespace qor;

TfrmMAIN000::TfrmMAIN000(QWidget* parent) : QMainWindow(parent), m_mdi(new QMdiArea(this))
{
    setObjectName("frmMAIN000");
    setWindowTitle(QStringLiteral("CORVANE : Point of Sale Module"));
    setCentralWidget(m_mdi);
    resize(1280, 800);
}

void TfrmMAIN000::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        QTimer::singleShot(0, this, [this] { FormShow(); });
    }
}

bool TfrmMAIN000::FormShow()
{
    xSuite = QStringLiteral("CORVANE");
    xModCode = QStringLiteral("POS");
    sg_InitSystem();

    if (!sg_LoadWorkstationSettings()) {
        dlg_MessageBox("The workstation settings file was not found:\r" + plat::SettingsFilePath(), "ERROR");
        close();
        return false;
    }
    try {
        if (!cData->ConnectDB_Common()) {
            close();
            return false;
        }
    } catch (const EQorError& e) {
        // The window stays open without a session; closing it ends the run.
        sg_ShowError("999999", e.Message, "MAIN000", "FormShow");
        return false;
    }
    return true;
}

void TfrmMAIN000::closeEvent(QCloseEvent* e)
{
    FormClose();
    QMainWindow::closeEvent(e);
}

void TfrmMAIN000::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    m_mdi->closeAllSubWindows();
    qData->Close_Query_QOR();
    cData->CloseDB_Common();
    qData->CloseDB_QOR();
}
