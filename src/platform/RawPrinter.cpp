/*
 * Sends print data unchanged to a place chosen by the form of the printer's name: an absolute path
 * is written to directly, and another name is taken as a CUPS queue, reached through the CUPS
 * module. SendRawJob and RawPrinterQueues go through g_printer, which SetRawPrinter can point at a
 * printer that only records its jobs; that object is not owned and must outlive its use.
 */
#include "RawPrinter.h"

#include "CupsModule.h"
#include "Module.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace plat {

namespace {
RawPrinter g_realPrinter;
RawPrinter* g_printer = &g_realPrinter;

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}
} // namespace

bool WriteRawToPath(const QString& path, const QByteArray& data, QString* error)
{
    // A device or a file: appended to, so that each copy of a slip is kept
    // as a printer would print them one after the other. O_NOCTTY keeps a
    // serial device from becoming the program's terminal.
    const QByteArray native = QFile::encodeName(path);
    // A missing file is made with rights for the owner alone; an existing one keeps its own.
    const int fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        setError(error, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    qint64 done = 0;
    // One write may take less than it is offered: if 400 of 1000 bytes go out, the next round
    // offers the other 600 from offset 400.
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0) {
            // A signal came before anything was written, so the same bytes are offered again.
            if (errno == EINTR)
                continue;
            // The text is taken before close, which may change errno.
            setError(error, QString::fromLocal8Bit(std::strerror(errno)));
            ::close(fd);
            return false;
        }
        done += n;
    }
    // Some file systems report a failed write only here, so the job counts as written only once
    // close succeeds.
    if (::close(fd) != 0) {
        setError(error, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

bool SendRawToCups(const QString& queue, const QString& jobName, const QByteArray& data, QString* error)
{
    QString why;
    auto* send = ModuleFunction<TCupsSend>(kCupsModule, kCupsSend, &why);
    if (!send) {
        setError(error, why);
        return false;
    }
    return send(queue, jobName, data, error);
}

bool RawPrinter::SendJob(const QString& printer, const QString& jobName, const QByteArray& data, QString* error)
{
    // The trimmed name decides the way and is also the target: " /dev/usb/lp0 " is opened as a
    // path, "office" goes to CUPS.
    const QString name = printer.trimmed();
    if (name.isEmpty()) {
        setError(error, QStringLiteral("no printer named"));
        return false;
    }
    if (QDir::isAbsolutePath(name))
        return WriteRawToPath(name, data, error);
    return SendRawToCups(name, jobName, data, error);
}

QStringList RawPrinter::Queues()
{
    QStringList names;
    // An empty list can mean that there are no queues or that the module could not be loaded.
    if (auto* queues = ModuleFunction<TCupsQueues>(kCupsModule, kCupsQueues))
        queues(&names);
    return names;
}

bool CaptureRawPrinter::SendJob(const QString& printer, const QString& jobName, const QByteArray& data,
                                QString* error)
{
    // A text in FailWith makes the job fail with it, and nothing is recorded.
    if (!FailWith.isEmpty()) {
        setError(error, FailWith);
        return false;
    }
    Jobs.append({printer, jobName, data});
    return true;
}

void SetRawPrinter(RawPrinter* printer) { g_printer = printer ? printer : &g_realPrinter; }

bool SendRawJob(const QString& printer, const QString& jobName, const QByteArray& data, QString* error)
{
    return g_printer->SendJob(printer, jobName, data, error);
}

QStringList RawPrinterQueues() { return g_printer->Queues(); }

} // namespace plat
