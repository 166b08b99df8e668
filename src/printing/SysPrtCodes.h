#pragma once
// The byte sequences the slip layouts send to an ESC/POS receipt printer of
// about 40 columns. Each is a control string: written alone, with no CR LF,
// and never through the text code page. "ESC" is 1B, "GS" 1D.
#include <QByteArray>
#include <initializer_list>

namespace prtc {

inline QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray b;
    for (unsigned char c : list)
        b.append(char(c));
    return b;
}

inline const QByteArray Init = bytes({0x1B, 0x40});                // ESC @: every mode back to its default
inline const QByteArray TitleMode = bytes({0x1B, 0x21, 0x31});     // ESC ! 31h: font B, double height and width
inline const QByteArray EmphasisedMode = bytes({0x1B, 0x21, 0x08});// ESC ! 08h: emphasised
inline const QByteArray ReverseOn = bytes({0x1D, 0x42, 0x01});     // GS B 1
inline const QByteArray ReverseOff = bytes({0x1D, 0x42, 0x00});    // GS B 0
inline const QByteArray BoldOn = bytes({0x1B, 0x45, 0x01});        // ESC E 1
inline const QByteArray BoldOn31 = bytes({0x1B, 0x45, 0x31});      // ESC E 31h (lowest bit set: on)
inline const QByteArray UnderlineOn = bytes({0x1B, 0x2D, 0x31});   // ESC - 31h: one-dot underline
inline const QByteArray UnderlineOff = bytes({0x1B, 0x2D, 0x30});  // ESC - 30h
inline const QByteArray LineSpacing8 = bytes({0x1B, 0x30});        // ESC 0: 1/8-inch line spacing
inline const QByteArray AlignCentre = bytes({0x1B, 0x61, 0x01});   // ESC a 1
inline const QByteArray AlignLeft = bytes({0x1B, 0x61, 0x00});     // ESC a 0
inline const QByteArray BarcodeHeight80 = bytes({0x1D, 0x68, 0x50});// GS h 80
inline const QByteArray BarcodeWidth3 = bytes({0x1D, 0x77, 0x03}); // GS w 3
inline const QByteArray BarcodeEAN13 = bytes({0x1D, 0x6B, 0x02});  // GS k 2 digits NUL
inline const QByteArray BarcodeCode39 = bytes({0x1D, 0x6B, 0x04}); // GS k 4 text NUL
inline const QByteArray HriNone = bytes({0x1D, 0x48, 0x00});       // GS H 0: no human-readable line
inline const QByteArray HriFontB = bytes({0x1D, 0x66, 0x01});      // GS f 1
inline const QByteArray RasterNormal = bytes({0x1D, 0x76, 0x30, 0x00}); // GS v 0, then xL xH yL yH data
inline const QByteArray SetTabStops = bytes({0x1B, 0x44});         // ESC D n... NUL
inline const QByteArray Tab = bytes({0x09});                       // HT
inline const QByteArray EscP1 = bytes({0x1B, 0x50, 0x01});         // ESC P 1: sent before every cut
inline const QByteArray PartialCut = bytes({0x1B, 0x6D});          // ESC m
// The cash drawer kick string, one control string: three ESC p m t1 t2
// pulses, each of its own five bytes and nothing between them, so no byte
// is left over to print at the head of the next slip.
inline const QByteArray DrawerKick = bytes({0x1B, 0x70, 0x31, 0x1B, 0x70, 0x1B, 0x70, 0x30, 0x1B, 0x70,
                                            0x1B, 0x70, 0x1B, 0x32, 0xFA});
// ESC p 31h: pulse on drawer pin 5; its two timing bytes are whatever is
// written next.
inline const QByteArray DrawerPulse = bytes({0x1B, 0x70, 0x31});
// GS /: print the downloaded bit image; its mode byte is whatever comes next.
inline const QByteArray PrintDownloaded = bytes({0x1D, 0x2F});
inline const QByteArray CrLf = bytes({0x0D, 0x0A});

} // namespace prtc
