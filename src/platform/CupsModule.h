#pragma once
// The CUPS module (libcorvane_cups.so): raw jobs to CUPS queues and the list
// of queues, through libcups, loaded when a slip first goes to a queue.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace plat {

using TCupsSend = bool(const QString& queue, const QString& jobName, const QByteArray& data, QString* error);
using TCupsQueues = void(QStringList* names);
inline constexpr const char* kCupsModule = "cups";
inline constexpr const char* kCupsSend = "corvane_cups_send";
inline constexpr const char* kCupsQueues = "corvane_cups_queues";

} // namespace plat
