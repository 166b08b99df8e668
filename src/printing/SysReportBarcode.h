#pragma once
// Bar codes and QR codes of report items, encoded by zint and kept as
// vectors: filled bars and the human-readable digits, in millimetres of the
// item's box, so every device draws them sharp.
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

struct TRepBarcodeShape {
    struct TText {
        QPointF baseline;   // mm; the point the text is aligned on
        double size = 0;    // mm, the text height
        int halign = 0;     // 0 centre, 1 left, 2 right
        QString text;
    };
    QList<QRectF> bars;     // mm within the box
    QList<TText> texts;
    QString error;          // why nothing could be encoded
};

// type: "EAN13", "CODE39", "CODE128" or "QR". A QR code keeps its squares
// square and is centred in the box; linear codes fill the box.
TRepBarcodeShape rep_Barcode(const QString& type, const QString& data, const QSizeF& box);
