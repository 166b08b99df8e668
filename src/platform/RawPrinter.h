#pragma once
// Raw printing: one job of bytes, sent unchanged to a slip printer. The
// printer name chooses the road: an absolute path (/dev/usb/lp0, a file) is
// written directly; any other name is a CUPS queue that receives the job in
// raw format. Tests install their own backend and look at the jobs.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace plat {

class RawPrinter {
public:
    virtual ~RawPrinter() = default;
    // Sends one whole job. False with the reason in *error when the printer
    // could not take it; a job is never sent in part by this layer.
    virtual bool SendJob(const QString& printer, const QString& jobName, const QByteArray& data, QString* error);
    // The CUPS queues this workstation can print to.
    virtual QStringList Queues();
};

void SetRawPrinter(RawPrinter* printer);   // nullptr restores the real one
bool SendRawJob(const QString& printer, const QString& jobName, const QByteArray& data, QString* error);
QStringList RawPrinterQueues();

// The real roads, callable by name (the default backend picks one of them).
bool WriteRawToPath(const QString& path, const QByteArray& data, QString* error);
bool SendRawToCups(const QString& queue, const QString& jobName, const QByteArray& data, QString* error);

// A backend that keeps every job in memory; it can be told to refuse jobs.
class CaptureRawPrinter : public RawPrinter {
public:
    struct Job {
        QString Printer;
        QString Name;
        QByteArray Data;
    };
    QList<Job> Jobs;
    QString FailWith;   // not empty: every job is refused with this reason
    bool SendJob(const QString& printer, const QString& jobName, const QByteArray& data, QString* error) override;
    QStringList Queues() override { return {}; }
};

// Installs a backend for the lifetime of a scope.
class ScopedRawPrinter {
public:
    explicit ScopedRawPrinter(RawPrinter* printer) { SetRawPrinter(printer); }
    ~ScopedRawPrinter() { SetRawPrinter(nullptr); }
    ScopedRawPrinter(const ScopedRawPrinter&) = delete;
    ScopedRawPrinter& operator=(const ScopedRawPrinter&) = delete;
};

} // namespace plat
