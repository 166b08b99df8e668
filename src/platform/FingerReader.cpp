/*
 * Passes calls on to a reader object made by the fingerprint module, and turns that object's
 * callbacks into Qt signals. Open, Match and Enrol load the module on first use through get(); the
 * other instance methods look only at a device that already exists, so asking for a state never
 * loads the library.
 */
#include "FingerReader.h"

#include "FingerDevice.h"
#include "Module.h"

#include <QTimer>

#include <memory>

namespace plat {

// The reader of the fingerprint module, made when first needed; the module's
// answers come back as this object's signals.
struct TFingerReader::Private final : TFingerEvents {
    TFingerReader* q = nullptr;
    std::unique_ptr<TFingerDevice> device;
    QString moduleError;

    TFingerDevice* get()
    {
        // A failed load leaves its text in moduleError, and that text keeps this object from
        // trying again.
        if (!device && moduleError.isEmpty()) {
            if (auto* create = ModuleFunction<TFingerDeviceFactory>(kFingerModule, kFingerFactory, &moduleError))
                device.reset(create(this, q));
        }
        return device.get();
    }

    void Finished(const TFingerResult& result) override { emit q->Finished(result); }
    void Feedback(const QString& text) override { emit q->Feedback(text); }
    void ImageReceived(const QImage& image) override { emit q->ImageReceived(image); }
};

TFingerReader::TFingerReader(QObject* parent) : QObject(parent), d(new Private)
{
    d->q = this;
}

TFingerReader::~TFingerReader()
{
    // The device holds a pointer to Private as its event receiver, so it is destroyed while
    // Private is still whole.
    d->device.reset();
    delete d;
}

bool TFingerReader::Open(const QString& driver)
{
    TFingerDevice* dev = d->get();
    return dev && dev->Open(driver);
}

void TFingerReader::Close()
{
    if (d->device)
        d->device->Close();
}

bool TFingerReader::IsOpen() const
{
    return d->device && d->device->IsOpen();
}

QString TFingerReader::ErrorText() const
{
    // Before a device exists this is the reason the module failed to load, or empty if nothing has
    // asked for it yet.
    return d->device ? d->device->ErrorText() : d->moduleError;
}

QString TFingerReader::DeviceName() const
{
    return d->device ? d->device->DeviceName() : QString();
}

QString TFingerReader::DeviceID() const
{
    return d->device ? d->device->DeviceID() : QString();
}

bool TFingerReader::CanIdentify() const
{
    return d->device && d->device->CanIdentify();
}

void TFingerReader::Match(const QList<QByteArray>& prints)
{
    if (TFingerDevice* dev = d->get()) {
        dev->Match(prints);
        return;
    }
    // Without the module there is no reader: the answer comes once the
    // caller is back in its event loop, as it would from the reader.
    TFingerResult result;
    result.Failed = true;
    result.Error = d->moduleError;
    // With this object as the timer's context, the answer is dropped if the reader is destroyed
    // first.
    QTimer::singleShot(0, this, [this, result] { emit Finished(result); });
}

void TFingerReader::Cancel()
{
    if (d->device)
        d->device->Cancel();
}

bool TFingerReader::Busy() const
{
    return d->device && d->device->Busy();
}

QByteArray TFingerReader::Enrol()
{
    TFingerDevice* dev = d->get();
    return dev ? dev->Enrol() : QByteArray();
}

bool TFingerReader::CanRead(const QByteArray& print)
{
    // No error text is asked for: a module that cannot be loaded gives false, just as an
    // unreadable print does.
    auto* canRead = ModuleFunction<TFingerPrintCheck>(kFingerModule, kFingerPrintCheck);
    return canRead && canRead(print);
}

} // namespace plat
