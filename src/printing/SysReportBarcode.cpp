/*
 * Has zint encode one value as a vector drawing, then scales that drawing to the item's box and
 * copies its bars and texts into the result. The zint symbol lives only during the call, so the
 * result holds no pointers into it. Bad input comes back as an error text, not as an exception.
 */
#include "SysReportBarcode.h"

#include <zint.h>

#include <memory>

TRepBarcodeShape rep_Barcode(const QString& type, const QString& data, const QSizeF& box)
{
    TRepBarcodeShape out;
    // The deleter frees the symbol on every return below, early ones included.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> sym(ZBarcode_Create(), ZBarcode_Delete);
    if (!sym) {
        out.error = QStringLiteral("no memory for the bar code");
        return out;
    }
    const bool qr = type == QLatin1String("QR");
    if (type == QLatin1String("EAN13"))
        sym->symbology = BARCODE_EANX;
    else if (type == QLatin1String("CODE39"))
        sym->symbology = BARCODE_CODE39;
    else if (type == QLatin1String("CODE128"))
        sym->symbology = BARCODE_CODE128;
    else if (qr)
        sym->symbology = BARCODE_QRCODE;
    else {
        out.error = QStringLiteral("unknown bar-code type %1").arg(type);
        return out;
    }
    sym->show_hrt = qr ? 0 : 1;
    sym->input_mode = UNICODE_MODE;
    const QByteArray bytes = data.toUtf8();
    if (bytes.isEmpty()) {
        out.error = QStringLiteral("no data");
        return out;
    }
    const int rc = ZBarcode_Encode_and_Buffer_Vector(sym.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                     int(bytes.size()), 0);
    // Warnings lie below ZINT_ERROR and are let through, as the drawing is still usable.
    if (rc >= ZINT_ERROR || !sym->vector) {
        out.error = QString::fromLatin1(sym->errtxt);
        return out;
    }
    const zint_vector* v = sym->vector;
    // Keeps the divisions below from a zero size; the result then has neither bars nor an error
    // text.
    if (v->width <= 0 || v->height <= 0)
        return out;
    double sx = box.width() / v->width;
    double sy = box.height() / v->height;
    double ox = 0, oy = 0;
    // A drawing of 50 x 50 in a box of 40 x 30 has scales 0.8 and 0.6; the smaller makes it 30 x
    // 30, with 5 left free on each side.
    if (qr) {
        sx = sy = std::min(sx, sy);
        ox = (box.width() - v->width * sx) / 2;
        oy = (box.height() - v->height * sy) / 2;
    }
    for (const zint_vector_rect* r = v->rectangles; r; r = r->next)
        if (r->colour <= 0 || r->colour == 7)   // foreground or black
            out.bars.append(QRectF(ox + r->x * sx, oy + r->y * sy, r->width * sx, r->height * sy));
    // Text takes the smaller scale, so a box stretched one way does not enlarge the digits.
    const double ts = std::min(sx, sy);
    for (const zint_vector_string* s = v->strings; s; s = s->next) {
        TRepBarcodeShape::TText t;
        t.baseline = QPointF(ox + s->x * sx, oy + s->y * sy);
        t.size = s->fsize * ts;
        t.halign = s->halign;
        t.text = QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length);
        out.texts.append(t);
    }
    return out;
}
