// The fingerprint module (libcorvane_fprint.so): TFingerDevice through
// libfprint. libfprint's headers come first: GLib names a member "signals",
// which Qt's keyword macro would otherwise replace.
#include <fprint.h>

#include "FingerDevice.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <memory>

namespace plat {

namespace {

QString errorText(const GError* e)
{
    return e ? QString::fromUtf8(e->message) : QString();
}

// The finger image of a scan, when the reader delivered one.
QImage printImage(FpPrint* print)
{
    if (!print)
        return QImage();
    FpImage* img = fp_print_get_image(print);
    if (!img)
        return QImage();
    gsize len = 0;
    const guchar* data = fp_image_get_data(img, &len);
    const int w = int(fp_image_get_width(img)), h = int(fp_image_get_height(img));
    if (!data || w <= 0 || h <= 0 || len < gsize(w) * gsize(h))
        return QImage();
    return QImage(data, w, h, w, QImage::Format_Grayscale8).copy();
}

FpPrint* readPrint(const QByteArray& data)
{
    if (data.isEmpty())
        return nullptr;
    GError* e = nullptr;
    FpPrint* p = fp_print_deserialize(reinterpret_cast<const guchar*>(data.constData()), gsize(data.size()), &e);
    g_clear_error(&e);
    return p;
}

} // namespace

// One running match: the prints read from the list, the list index of
// each, and where a row-by-row verification stands. It outlives a cancel
// until the library has answered.
class TFprintDevice;

struct TMatchRun {
    TFprintDevice* owner = nullptr;   // null once cancelled
    FpDevice* dev = nullptr;
    GCancellable* cancel = nullptr;
    GPtrArray* prints = nullptr;
    QList<int> index;
    int pos = 0;
    bool identify = false;
    bool inAnswer = false;   // the library's answer is being handled
    // Set when the library has answered, also after a cancel.
    std::shared_ptr<bool> answered = std::make_shared<bool>(false);

    ~TMatchRun()
    {
        *answered = true;
        g_clear_object(&cancel);
        if (prints)
            g_ptr_array_unref(prints);
        g_clear_object(&dev);
    }
};

class TFprintDevice final : public TFingerDevice {
public:
    TFprintDevice(TFingerEvents* events, QObject* context);
    ~TFprintDevice() override;

    bool Open(const QString& driver) override;
    void Close() override;
    bool IsOpen() const override;
    QString ErrorText() const override;
    QString DeviceName() const override;
    QString DeviceID() const override;
    bool CanIdentify() const override;
    void Match(const QList<QByteArray>& prints) override;
    void Cancel() override;
    bool Busy() const override;
    QByteArray Enrol() override;

private:
    TFingerEvents* events = nullptr;
    QObject* context = nullptr;
    FpContext* ctx = nullptr;
    FpDevice* dev = nullptr;
    QString error;
    TMatchRun* run = nullptr;
    QTimer* pump = nullptr;

    void start();
    void finish(TMatchRun* r, const TFingerResult& result);
    static void identified(GObject* source, GAsyncResult* res, gpointer data);
    static void verified(GObject* source, GAsyncResult* res, gpointer data);
    // Handles a failed try; true when the run goes on (a scan to repeat).
    bool failed(TMatchRun* r, GError* e);
};

// The library answers on GLib's main context. Qt's own event loop runs that
// context when it is built on GLib; otherwise a timer turns it while a match
// runs.
static bool qtRunsGlib()
{
    const QAbstractEventDispatcher* ed = QAbstractEventDispatcher::instance();
    return ed && QByteArray(ed->metaObject()->className()).contains("Glib");
}

TFprintDevice::TFprintDevice(TFingerEvents* events, QObject* context) : events(events), context(context)
{
    if (!qtRunsGlib()) {
        pump = new QTimer(context);
        pump->setInterval(20);
        QObject::connect(pump, &QTimer::timeout, context, [] { g_main_context_iteration(nullptr, FALSE); });
    }
}

TFprintDevice::~TFprintDevice()
{
    Close();
    delete pump;
}

bool TFprintDevice::Open(const QString& driver)
{
    Close();
    error.clear();
    ctx = fp_context_new();
    GPtrArray* devices = fp_context_get_devices(ctx);
    for (guint i = 0; devices && i < devices->len; ++i) {
        auto* found = FP_DEVICE(g_ptr_array_index(devices, i));
        if (driver.trimmed().isEmpty() || driver.trimmed() == QString::fromUtf8(fp_device_get_driver(found))) {
            dev = FP_DEVICE(g_object_ref(found));
            break;
        }
    }
    if (!dev) {
        error = driver.trimmed().isEmpty() ? QStringLiteral("No fingerprint reader found")
                                           : "No fingerprint reader of driver " + driver.trimmed() + " found";
        g_clear_object(&ctx);
        return false;
    }
    GError* e = nullptr;
    if (!fp_device_open_sync(dev, nullptr, &e)) {
        error = errorText(e);
        g_clear_error(&e);
        g_clear_object(&dev);
        g_clear_object(&ctx);
        return false;
    }
    return true;
}

void TFprintDevice::Close()
{
    if (!dev)
        return;
    Cancel();
    GError* e = nullptr;
    fp_device_close_sync(dev, nullptr, &e);
    g_clear_error(&e);
    g_clear_object(&dev);
    g_clear_object(&ctx);
}

bool TFprintDevice::IsOpen() const
{
    return dev != nullptr;
}

QString TFprintDevice::ErrorText() const
{
    return error;
}

QString TFprintDevice::DeviceName() const
{
    return dev ? QString::fromUtf8(fp_device_get_name(dev)) : QString();
}

QString TFprintDevice::DeviceID() const
{
    return dev ? QString::fromUtf8(fp_device_get_device_id(dev)) : QString();
}

bool TFprintDevice::CanIdentify() const
{
    return dev && fp_device_has_feature(dev, FP_DEVICE_FEATURE_IDENTIFY);
}

bool TFprintDevice::Busy() const
{
    return run != nullptr;
}

bool canReadPrint(const QByteArray& print)
{
    FpPrint* p = readPrint(print);
    if (!p)
        return false;
    g_object_unref(p);
    return true;
}

void TFprintDevice::Match(const QList<QByteArray>& prints)
{
    Cancel();
    auto* r = new TMatchRun;
    r->prints = g_ptr_array_new_with_free_func(g_object_unref);
    for (int i = 0; i < prints.size(); ++i) {
        FpPrint* p = readPrint(prints[i]);
        if (!p)
            continue;   // another maker's template, or no print at all
        g_ptr_array_add(r->prints, p);
        r->index << i;
    }
    if (!dev || r->index.isEmpty()) {
        // Nothing to wait for: the answer comes once the caller is back in
        // its event loop, as it would from the reader.
        TFingerResult result;
        if (!dev) {
            result.Failed = true;
            result.Error = QStringLiteral("No fingerprint reader is open");
        }
        delete r;
        // The context is the reader that owns this device and the events:
        // the answer is dropped with it.
        TFingerEvents* answer = events;
        QTimer::singleShot(0, context, [answer, result] { answer->Finished(result); });
        return;
    }
    r->owner = this;
    r->dev = FP_DEVICE(g_object_ref(dev));
    r->cancel = g_cancellable_new();
    r->identify = CanIdentify();
    run = r;
    if (pump)
        pump->start();
    start();
}

void TFprintDevice::start()
{
    TMatchRun* r = run;
    if (r->identify)
        fp_device_identify(r->dev, r->prints, r->cancel, nullptr, nullptr, nullptr, &TFprintDevice::identified, r);
    else
        fp_device_verify(r->dev, FP_PRINT(g_ptr_array_index(r->prints, r->pos)), r->cancel, nullptr, nullptr,
                         nullptr, &TFprintDevice::verified, r);
}

void TFprintDevice::finish(TMatchRun* r, const TFingerResult& result)
{
    run = nullptr;
    r->owner = nullptr;
    if (pump)
        pump->stop();
    events->Finished(result);
}

bool TFprintDevice::failed(TMatchRun* r, GError* e)
{
    const bool retry = e->domain == FP_DEVICE_RETRY;
    const QString text = errorText(e);
    g_error_free(e);
    if (retry) {
        r->inAnswer = true;
        events->Feedback(text);
        r->inAnswer = false;
        if (r->owner == this && run == r) {
            start();
            return true;
        }
        return false;
    }
    TFingerResult result;
    result.Failed = true;
    result.Error = text;
    finish(r, result);
    return false;
}

void TFprintDevice::identified(GObject* source, GAsyncResult* res, gpointer data)
{
    auto* r = static_cast<TMatchRun*>(data);
    FpPrint* match = nullptr;
    FpPrint* scan = nullptr;
    GError* e = nullptr;
    fp_device_identify_finish(FP_DEVICE(source), res, &match, &scan, &e);
    TFprintDevice* self = r->owner;
    if (!self) {
        // Cancelled: nobody waits for this answer any more.
        g_clear_error(&e);
        g_clear_object(&match);
        g_clear_object(&scan);
        delete r;
        return;
    }
    const QImage image = printImage(scan);
    if (!image.isNull())
        self->events->ImageReceived(image);
    g_clear_object(&scan);
    if (e) {
        g_clear_object(&match);
        if (!self->failed(r, e)) {
                delete r;
        }
        return;
    }
    TFingerResult result;
    for (guint i = 0; match && i < r->prints->len; ++i)
        if (g_ptr_array_index(r->prints, i) == match) {
            result.Matched = r->index[int(i)];
            break;
        }
    g_clear_object(&match);
    self->finish(r, result);
    delete r;
}

void TFprintDevice::verified(GObject* source, GAsyncResult* res, gpointer data)
{
    auto* r = static_cast<TMatchRun*>(data);
    gboolean match = FALSE;
    FpPrint* scan = nullptr;
    GError* e = nullptr;
    fp_device_verify_finish(FP_DEVICE(source), res, &match, &scan, &e);
    TFprintDevice* self = r->owner;
    if (!self) {
        g_clear_error(&e);
        g_clear_object(&scan);
        delete r;
        return;
    }
    const QImage image = printImage(scan);
    if (!image.isNull())
        self->events->ImageReceived(image);
    g_clear_object(&scan);
    if (e) {
        if (!self->failed(r, e)) {
                delete r;
        }
        return;
    }
    if (match) {
        TFingerResult result;
        result.Matched = r->index[r->pos];
        self->finish(r, result);
        delete r;
        return;
    }
    // Not this print: the next one in the list's order, with a new scan.
    ++r->pos;
    if (r->pos >= int(r->prints->len)) {
        self->finish(r, TFingerResult{});
        delete r;
        return;
    }
    self->start();
}

void TFprintDevice::Cancel()
{
    TMatchRun* r = run;
    if (!r)
        return;
    run = nullptr;
    r->owner = nullptr;
    if (pump)
        pump->stop();
    const std::shared_ptr<bool> answered = r->answered;
    g_cancellable_cancel(r->cancel);
    if (r->inAnswer)
        return;   // the answer's handler frees the run on its way out
    // The reader takes a new operation only once it has answered the
    // cancelled one; the run frees itself then.
    QElapsedTimer t;
    t.start();
    while (!*answered && t.elapsed() < 3000) {
        if (!g_main_context_iteration(nullptr, FALSE))
            QThread::msleep(2);
    }
}

QByteArray TFprintDevice::Enrol()
{
    error.clear();
    if (!dev) {
        error = QStringLiteral("No fingerprint reader is open");
        return QByteArray();
    }
    Cancel();
    GError* e = nullptr;
    FpPrint* print = fp_device_enroll_sync(dev, fp_print_new(dev), nullptr, nullptr, nullptr, &e);
    if (!print) {
        error = errorText(e);
        g_clear_error(&e);
        return QByteArray();
    }
    guchar* data = nullptr;
    gsize len = 0;
    QByteArray out;
    if (fp_print_serialize(print, &data, &len, &e))
        out = QByteArray(reinterpret_cast<const char*>(data), qsizetype(len));
    else
        error = errorText(e);
    g_clear_error(&e);
    g_free(data);
    g_object_unref(print);
    return out;
}

} // namespace plat

extern "C" Q_DECL_EXPORT plat::TFingerDevice* corvane_fprint_create(plat::TFingerEvents* events, QObject* context)
{
    return new plat::TFprintDevice(events, context);
}

extern "C" Q_DECL_EXPORT bool corvane_fprint_can_read(const QByteArray& print)
{
    return plat::canReadPrint(print);
}
