/*
 * Counts ten seconds down before an idle program ends, giving the user a button to stay. showEvent
 * starts the count, Tick lowers it, and Register turns Terminated into the answer that
 * sg_ShowIdleShutdown reads.
 */
#include "CMN012.h"

#include "SysMessages.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmCMN012::TfrmCMN012(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmCMN012");
    setWindowTitle(QStringLiteral("Application Shutdown"));
    auto* text = new QLabel(QStringLiteral("This application has been idle and is shutting down..."), this);
    Gauge = new QProgressBar(this);
    Gauge->setRange(0, 10);
    Gauge->setValue(10);
    btnReturn = new QPushButton(QStringLiteral("Return to Application"), this);
    btnReturn->setObjectName("btnReturn");
    auto* v = new QVBoxLayout(this);
    v->addWidget(text);
    v->addWidget(Gauge);
    v->addWidget(btnReturn);
    Timer = new QTimer(this);
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &TfrmCMN012::Tick);
    connect(btnReturn, &QPushButton::clicked, this, [this] {
        Timer->stop();
        reject();
    });
    resize(380, 140);
}

void TfrmCMN012::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Count = 10;
    Gauge->setValue(Count);
    Timer->start();
}

void TfrmCMN012::Tick()
{
    // The timer rests during the tick, so processEvents below cannot deliver another tick inside
    // this one.
    Timer->stop();
    --Count;
    // From 10, the first tick shows 9 and the tenth reaches 0 and ends the program. Terminated is
    // set before accept so that the answer is right once exec returns.
    if (Count < 1) {
        Terminated = true;
        QCoreApplication::exit(0);
        accept();
        return;
    }
    Gauge->setValue(Count);
    QCoreApplication::processEvents();
    Timer->start();
}

void TfrmCMN012::Register()
{
    dlg_RegisterScreen(QStringLiteral("CMN012"), [](const TDialogRequest&) {
        TfrmCMN012 f;
        f.exec();
        TDialogAnswer a;
        // The return button, Escape and closing the window leave Terminated false and answer OK.
        a.Result = f.Terminated ? QStringLiteral("TERMINATED") : QStringLiteral("OK");
        return a;
    });
}

bool sg_ShowIdleShutdown()
{
    TDialogRequest r;
    r.Kind = QStringLiteral("CMN012");
    return dlg_Show(r).Result != "TERMINATED";
}
