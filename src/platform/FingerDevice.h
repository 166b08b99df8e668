#pragma once
// The fingerprint module's side of TFingerReader (FingerReader.h): the
// reader itself, through libfprint, in the module library
// libcorvane_fprint.so, so that libfprint and the GLib, GUsb and NSS
// libraries it brings are loaded only when a reader is first used. The
// module answers through TFingerEvents on the program's event loop.
#include "FingerReader.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

class QObject;

namespace plat {

class TFingerEvents {
public:
    virtual void Finished(const TFingerResult& result) = 0;
    virtual void Feedback(const QString& text) = 0;
    virtual void ImageReceived(const QImage& image) = 0;

protected:
    ~TFingerEvents() = default;
};

class TFingerDevice {
public:
    virtual ~TFingerDevice() = default;
    virtual bool Open(const QString& driver) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual QString ErrorText() const = 0;
    virtual QString DeviceName() const = 0;
    virtual QString DeviceID() const = 0;
    virtual bool CanIdentify() const = 0;
    virtual void Match(const QList<QByteArray>& prints) = 0;
    virtual void Cancel() = 0;
    virtual bool Busy() const = 0;
    virtual QByteArray Enrol() = 0;
};

// The module's entry point: a reader whose answers go to `events`; timers
// and deferred answers live on `context`, which outlives the reader.
using TFingerDeviceFactory = TFingerDevice*(TFingerEvents* events, QObject* context);
// Whether the library can read a stored print.
using TFingerPrintCheck = bool(const QByteArray& print);
inline constexpr const char* kFingerModule = "fprint";
inline constexpr const char* kFingerFactory = "corvane_fprint_create";
inline constexpr const char* kFingerPrintCheck = "corvane_fprint_can_read";

} // namespace plat
