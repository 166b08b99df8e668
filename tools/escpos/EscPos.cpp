/*
 * Turns a printer byte stream into a list of items and shows them as text or as a picture. Parse
 * cuts the stream with the help of two command tables; Dump and Render both start from its result,
 * so they agree on where a command ends. Dump joins items into listing lines. Render hands them to
 * a Renderer, which keeps the printer's state, collects runs in m_line and paints them when a line
 * is fed, moving m_y down the page.
 */
#include "EscPos.h"

#include "SysCodePage.h"

#include <QCryptographicHash>
#include <QFont>
#include <QFontDatabase>
#include <QPainter>

#include <zint.h>

namespace escpos {

namespace {

// args counts the fixed argument bytes after the two command bytes. With -1 the length depends on
// the data, and Parse needs a branch of its own for that code.
struct CommandShape {
    char code;
    int args;           // -1: special
    const char* name;
};

const CommandShape k_esc[] = {
    {'@', 0, "ESC @"}, {'!', 1, "ESC !"}, {'E', 1, "ESC E"}, {'-', 1, "ESC -"}, {'0', 0, "ESC 0"},
    {'2', 0, "ESC 2"}, {'a', 1, "ESC a"}, {'D', -1, "ESC D"}, {'P', 1, "ESC P"}, {'m', 0, "ESC m"},
    {'i', 0, "ESC i"}, {'p', 3, "ESC p"}, {'d', 1, "ESC d"},
};
const CommandShape k_gs[] = {
    {'B', 1, "GS B"}, {'h', 1, "GS h"}, {'w', 1, "GS w"}, {'H', 1, "GS H"}, {'f', 1, "GS f"},
    {'/', 1, "GS /"}, {'k', -1, "GS k"}, {'v', -1, "GS v 0"}, {'V', -1, "GS V"},
};

// A linear search that returns nullptr for a code not in the table; Parse then makes the two bytes
// a stray item.
const CommandShape* find(const CommandShape* begin, const CommandShape* end, char c)
{
    for (const CommandShape* s = begin; s != end; ++s)
        if (s->code == c)
            return s;
    return nullptr;
}

} // namespace

// The items cover the stream in order and without gaps: i moves past exactly the bytes put into an
// item, and pending text is flushed before anything else is added.
QList<Item> Parse(const QByteArray& s)
{
    QList<Item> items;
    QByteArray text;
    const auto flushText = [&] {
        if (!text.isEmpty()) {
            Item t;
            t.kind = Item::Text;
            t.bytes = text;
            items.append(t);
            text.clear();
        }
    };
    const auto stray = [&](qsizetype from, qsizetype count) {
        Item st;
        st.kind = Item::Stray;
        st.bytes = s.mid(from, count);
        items.append(st);
    };
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        // Bytes from 0x80 up count as text too; they are decoded later with the code page, so
        // Parse does not need to know it.
        if (b >= 0x20 && b != 0x7F) {
            text.append(char(b));
            ++i;
            continue;
        }
        flushText();
        if (b == 0x0A) {
            Item lf;
            lf.kind = Item::LineFeed;
            lf.bytes = s.mid(i, 1);
            items.append(lf);
            ++i;
            continue;
        }
        if (b == 0x0D || b == 0x09) {
            Item c;
            c.kind = Item::Command;
            c.name = b == 0x0D ? QStringLiteral("CR") : QStringLiteral("HT");
            c.bytes = s.mid(i, 1);
            items.append(c);
            ++i;
            continue;
        }
        // Other control bytes become strays of one byte, and so does an ESC or GS that is the
        // stream's last byte and has no code after it.
        if ((b != 0x1B && b != 0x1D) || i + 1 >= n) {
            stray(i, 1);
            ++i;
            continue;
        }
        const char code = s[i + 1];
        const CommandShape* cmd = b == 0x1B ? find(std::begin(k_esc), std::end(k_esc), code)
                                     : find(std::begin(k_gs), std::end(k_gs), code);
        // The length of an unknown command is not known, so only its two bytes are set aside and
        // reading goes on right behind them; its arguments may then show up as text.
        if (!cmd) {
            stray(i, 2);
            i += 2;
            continue;
        }
        Item c;
        c.kind = Item::Command;
        c.name = QString::fromLatin1(cmd->name);
        qsizetype end = i + 2;
        bool complete = true;
        // Example: ESC p takes 3 bytes, so end is i + 5 and the command is complete only if the
        // stream holds at least that many.
        if (cmd->args >= 0) {
            end += cmd->args;
            complete = end <= n;
            if (complete)
                c.args = s.mid(i + 2, cmd->args);
        } else if (cmd->code == 'D' && b == 0x1B) {
            // Tab positions up to the ending NUL (at most 32).
            qsizetype j = i + 2;
            // Example: for 1B 44 08 10 00 at i = 0, j stops at 4, data is 08 10 and end is 5. The
            // NUL is consumed but not stored.
            while (j < n && s[j] != '\0' && j - (i + 2) < 32)
                ++j;
            complete = j < n;
            c.data = s.mid(i + 2, j - (i + 2));
            end = j + 1;
        } else if (cmd->code == 'k') {
            complete = i + 2 < n;
            if (complete) {
                const unsigned char m = static_cast<unsigned char>(s[i + 2]);
                c.args = s.mid(i + 2, 1);
                // Bar code types 0 to 6 have text ended by a NUL. Above that a length byte follows
                // the type, and args holds both bytes; args[0] is the type in either form.
                if (m <= 6) {
                    qsizetype j = i + 3;
                    while (j < n && s[j] != '\0')
                        ++j;
                    complete = j < n;
                    c.data = s.mid(i + 3, j - (i + 3));
                    end = j + 1;
                } else {
                    complete = i + 3 < n;
                    const int len = complete ? static_cast<unsigned char>(s[i + 3]) : 0;
                    c.args = s.mid(i + 2, 2);
                    c.data = s.mid(i + 4, len);
                    // Example: type 67 with length 12 ends at i + 16, four bytes of head and
                    // twelve of data. A NUL within the data does not end it here.
                    end = i + 4 + len;
                    complete = complete && end <= n;
                }
            }
        } else if (cmd->code == 'v') {
            complete = i + 7 < n && s[i + 2] == '0';
            if (complete) {
                // args starts behind the '0', so the width sits at index 1 and 2 and the height at
                // 3 and 4, low byte first. raster relies on these places.
                c.args = s.mid(i + 3, 5);
                const auto u = [&](qsizetype k) { return int(static_cast<unsigned char>(s[k])); };
                const int rowBytes = u(i + 4) + 256 * u(i + 5);
                const int rows = u(i + 6) + 256 * u(i + 7);
                // Widened before multiplying, since 65535 times 65535 does not fit an int.
                // Example: 72 bytes a row and 24 + 256 * 1 = 280 rows make 20160 bytes of data.
                end = i + 8 + qsizetype(rowBytes) * rows;
                complete = end <= n;
                c.data = s.mid(i + 8, qsizetype(rowBytes) * rows);
            }
        } else if (cmd->code == 'V') {
            complete = i + 2 < n;
            if (complete) {
                const unsigned char m = static_cast<unsigned char>(s[i + 2]);
                // Types 65 and 66 carry one more byte behind the type, the others none.
                const int args = (m == 65 || m == 66) ? 2 : 1;
                end = i + 2 + args;
                complete = end <= n;
                c.args = s.mid(i + 2, args);
            }
        }
        // A command cut off by the end of the stream takes all the remaining bytes as one stray
        // item. Nothing is left to read after it, so the loop ends.
        if (!complete) {
            stray(i, n - i);
            break;
        }
        c.bytes = s.mid(i, end - i);
        items.append(c);
        i = end;
    }
    flushText();
    return items;
}

namespace {
QString hexArgs(const QByteArray& args)
{
    QStringList parts;
    for (const char c : args)
        parts << QStringLiteral("%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(' '));
}

// Needs cp_Decode to give one character for each byte, because bytes[k] is looked up beside
// text[k].
QString quoted(const QByteArray& bytes, const QString& codePage)
{
    QString out = QStringLiteral("\"");
    const QString text = cp_Decode(bytes, codePage);
    for (int k = 0; k < text.size(); ++k) {
        const QChar ch = text[k];
        const unsigned char raw = static_cast<unsigned char>(bytes[k]);
        // A '?' that comes from a byte of 0x80 or above is taken as a failed decoding and printed
        // as the byte, for example \x81. A real question mark is 0x3F and stays as it is.
        if (ch == QLatin1Char('"') || ch == QLatin1Char('\\'))
            out += QLatin1Char('\\') + QString(ch);
        else if (raw >= 0x80 && ch == QLatin1Char('?'))
            out += QStringLiteral("\\x") + QString::number(raw, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            out += ch;
    }
    return out + QLatin1Char('"');
}
} // namespace

QStringList Dump(const QByteArray& stream, const QString& codePage)
{
    QStringList lines;
    QString current;
    // Pieces of one printed line are joined by a blank: text, HT, text and LF give "Total" HT
    // "9.50" LF on a single listing line.
    const auto add = [&](const QString& piece) { current += (current.isEmpty() ? QString() : QStringLiteral(" ")) + piece; };
    const auto end = [&] {
        if (!current.isEmpty())
            lines << current;
        current.clear();
    };
    for (const Item& it : Parse(stream)) {
        switch (it.kind) {
        case Item::Text:
            add(quoted(it.bytes, codePage));
            break;
        case Item::LineFeed:
            add(QStringLiteral("LF"));
            end();
            break;
        case Item::Stray:
            // Closes the line begun so far, so that the stray bytes appear behind the text that
            // came before them.
            end();
            lines << "STRAY " + hexArgs(it.bytes);
            break;
        case Item::Command:
            // These two occur inside a printed line and stay in it; the other commands close it
            // and get a line of their own.
            if (it.name == QLatin1String("CR") || it.name == QLatin1String("HT")) {
                add(it.name);
                break;
            }
            end();
            if (it.name == QLatin1String("GS v 0")) {
                // The first 12 hexadecimal digits of the hash are enough to tell whether two
                // listings hold the same picture, without printing its rows.
                const QByteArray sum = QCryptographicHash::hash(it.data, QCryptographicHash::Sha1).toHex().left(12);
                lines << QStringLiteral("GS v 0 %1 (%2 bytes, sha1 %3)")
                             .arg(hexArgs(it.args)).arg(it.data.size()).arg(QString::fromLatin1(sum));
            } else if (it.name == QLatin1String("GS k")) {
                // Both values go into one arg call, so a "%1" inside the bar code text is not
                // replaced.
                lines << QStringLiteral("GS k %1 \"%2\"").arg(hexArgs(it.args), QString::fromLatin1(it.data));
            } else if (it.name == QLatin1String("ESC D")) {
                lines << QStringLiteral("ESC D %1 00").arg(hexArgs(it.data));
            } else {
                lines << (it.args.isEmpty() ? it.name : it.name + " " + hexArgs(it.args));
            }
            break;
        }
    }
    // Text without a final LF would be missing from the listing without this.
    end();
    return lines;
}

// ---------------------------------------------------------------- picture

namespace {

const int k_paper = 576;

// Cell sizes are in dots. A line of 576 dots holds 48 characters of font A (576 / 12) or 64 of
// font B (576 / 9), half as many in double width.
struct Style {
    bool fontB = false, bold = false, doubleH = false, doubleW = false, underline = false, reverse = false;
    int cellW() const { return (fontB ? 9 : 12) * (doubleW ? 2 : 1); }
    int cellH() const { return (fontB ? 17 : 24) * (doubleH ? 2 : 1); }
};

struct Run {
    QString text;       // characters, or a mark's label
    Style style;
    bool mark = false;
    int x = -1;         // fixed start (after a tab), -1: follows
};

// Style changes apply to text that arrives later, since each run copies m_style. Alignment and
// pitch are read only when the line is fed, so the values in force at that moment govern the whole
// line.
class Renderer {
public:
    explicit Renderer(const QString& codePage) : m_codePage(codePage)
    {
        // The static registers the font once per process. If the file is missing, Qt substitutes
        // another font for the family name; the cells keep their size.
        static const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
        Q_UNUSED(id);
        m_page = QImage(k_paper, 4000, QImage::Format_RGB32);
        m_page.fill(Qt::white);
    }

    void run(const QList<Item>& items)
    {
        for (const Item& it : items)
            handle(it);
        // The last line is printed even when no LF follows it.
        if (!m_line.isEmpty())
            feed();
    }

    QImage result() const { return m_page.copy(0, 0, k_paper, m_y + 20); }

private:
    // Call this before opening a painter on m_page, as it may replace the image. Example: at m_y =
    // 3950 a height of 30 needs 4020 with the reserve of 40, so the page grows from 4000 to 8000.
    // The reserve also leaves room for the 20 dots result adds.
    void ensure(int height)
    {
        if (m_y + height + 40 <= m_page.height())
            return;
        QImage bigger(k_paper, qMax(m_page.height() * 2, m_y + height + 400), QImage::Format_RGB32);
        bigger.fill(Qt::white);
        QPainter p(&bigger);
        p.drawImage(0, 0, m_page);
        m_page = bigger;
    }

    void mark(const QString& label)
    {
        Run r;
        r.text = label;
        r.mark = true;
        m_line.append(r);
    }

    void text(const QByteArray& bytes)
    {
        Run r;
        r.text = cp_Decode(bytes, m_codePage);
        r.style = m_style;
        // The tab position belongs to the first text after it; later runs follow on from there.
        if (m_tabX >= 0) {
            r.x = m_tabX;
            m_tabX = -1;
        }
        m_line.append(r);
    }

    // A mark takes 7 dots a character plus 8 for its box: "pulse 00 19 FA" has 14 characters and
    // is 106 dots wide. feed and the HT branch both measure with this, so positions match what is
    // drawn.
    int runWidth(const Run& r) const
    {
        if (r.mark)
            return 7 * int(r.text.size()) + 8;
        return r.style.cellW() * int(r.text.size());
    }

    void feed()
    {
        // An empty line counts as 24 dots high, one row of font A.
        int width = 0, height = m_line.isEmpty() ? 24 : 0;
        for (const Run& r : m_line) {
            width = (r.x >= 0 ? r.x : width) + runWidth(r);
            height = qMax(height, r.mark ? 20 : r.style.cellH());
        }
        // The line is as tall as its tallest run plus 2, but not less than the set pitch: font A
        // gives max(26, 30) = 30, double height max(50, 30) = 50.
        const int pitch = qMax(height + 2, m_pitch);
        ensure(pitch);
        // Ten characters of font A are 120 dots wide and start at 228 when centred. A line wider
        // than the paper starts at 0 and is cut off at the right edge, not wrapped.
        int x = m_align == 1 ? (k_paper - width) / 2 : m_align == 2 ? k_paper - width : 0;
        x = qMax(0, x);
        QPainter p(&m_page);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        // Runs of different height stand on this common bottom edge.
        const int base = m_y + height;
        for (const Run& r : m_line) {
            if (r.x >= 0)
                x = r.x;
            if (r.mark) {
                const QRect box(x + 2, base - 18, runWidth(r) - 4, 18);
                p.fillRect(box, QColor(255, 225, 225));
                p.setPen(QColor(200, 0, 0));
                p.drawRect(box);
                QFont f(QStringLiteral("DejaVu Sans Mono"));
                f.setPixelSize(11);
                p.setFont(f);
                p.drawText(box, Qt::AlignCenter, r.text);
                x += runWidth(r);
                continue;
            }
            const Style& st = r.style;
            QFont f(QStringLiteral("DejaVu Sans Mono"));
            f.setPixelSize(st.fontB ? 15 : 20);
            f.setBold(st.bold);
            p.setFont(f);
            const int w = st.cellW(), h = st.cellH();
            for (const QChar ch : r.text) {
                const QRect cell(x, base - h, w, h);
                if (st.reverse)
                    p.fillRect(cell, Qt::black);
                p.setPen(st.reverse ? Qt::white : Qt::black);
                // Scaling the painter stretches the normal glyph to double size, so the rectangle
                // below keeps the plain cell size. Without save and restore the scale would build
                // up from character to character.
                p.save();
                p.translate(cell.topLeft());
                p.scale(st.doubleW ? 2.0 : 1.0, st.doubleH ? 2.0 : 1.0);
                p.drawText(QRect(0, 0, st.fontB ? 9 : 12, st.fontB ? 17 : 24), Qt::AlignCenter, QString(ch));
                p.restore();
                if (st.underline)
                    p.fillRect(QRect(x, base - 2, w, 2), st.reverse ? Qt::white : Qt::black);
                x += w;
            }
        }
        m_y += pitch;
        m_line.clear();
        m_tabX = -1;
    }

    // Shared by rasters and bar codes. Pending text is fed first so that the image starts below
    // it.
    void block(const QImage& img)
    {
        if (!m_line.isEmpty())
            feed();
        ensure(img.height());
        int x = m_align == 1 ? (k_paper - img.width()) / 2 : m_align == 2 ? k_paper - img.width() : 0;
        // Counts only when the tab came on an empty line, because feeding pending text has already
        // cleared m_tabX.
        if (m_tabX >= 0)
            x = m_tabX;
        QPainter p(&m_page);
        p.drawImage(qMax(0, x), m_y, img);
        m_y += img.height();
        m_tabX = -1;
    }

    // Parse passes a raster on only when all its rows are there, so indexing data by row and byte
    // stays inside it.
    void raster(const Item& it)
    {
        const auto u = [&](int k) { return int(static_cast<unsigned char>(it.args[k])); };
        const int rowBytes = u(1) + 256 * u(2), rows = u(3) + 256 * u(4);
        QImage img(rowBytes * 8, rows, QImage::Format_RGB32);
        img.fill(Qt::white);
        for (int y = 0; y < rows; ++y)
            for (int b = 0; b < rowBytes; ++b) {
                const unsigned char byte = static_cast<unsigned char>(it.data[y * rowBytes + b]);
                // The highest bit is the leftmost dot: 0x80 in byte 2 of a row sets x = 16.
                for (int bit = 0; bit < 8; ++bit)
                    if (byte & (0x80 >> bit))
                        img.setPixel(b * 8 + bit, y, qRgb(0, 0, 0));
            }
        // A raster at the left margin ignores the line's justification.
        const int align = m_align;
        // block reads m_align, so it is zero for this one call and put back for the lines that
        // follow.
        m_align = 0;
        block(img);
        m_align = align;
    }

    void barcode(const Item& it)
    {
        const unsigned char m = static_cast<unsigned char>(it.args[0]);
        zint_symbol* sym = ZBarcode_Create();
        // Types 2 and 67 are drawn as EAN, 4 and 69 as Code 39, the rest as Code 128.
        sym->symbology = (m == 2 || m == 67) ? BARCODE_EANX : (m == 4 || m == 69) ? BARCODE_CODE39 : BARCODE_CODE128;
        const int rc = ZBarcode_Encode(sym, reinterpret_cast<const unsigned char*>(it.data.constData()),
                                       int(it.data.size()));
        // Results below ZINT_ERROR are warnings and still leave a symbol to draw. On an error the
        // symbol is freed here and a mark with the text takes the bar code's place.
        if (rc >= ZINT_ERROR) {
            ZBarcode_Delete(sym);
            mark(QStringLiteral("bar code refused: ") + QString::fromLatin1(it.data));
            feed();
            return;
        }
        const int module = qBound(1, m_barWidth, 6);
        // One white dot is left on either side: 95 modules at width 3 give 95 * 3 + 2 = 287 dots.
        QImage img(sym->width * module + 2, m_barHeight, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        // Here the lowest bit comes first, the reverse of a raster: column 10 is bit 2 of byte 1.
        for (int col = 0; col < sym->width; ++col)
            if ((sym->encoded_data[0][col >> 3] >> (col & 7)) & 1)
                p.fillRect(QRect(1 + col * module, 0, module, m_barHeight), Qt::black);
        // The painter has to let go of img before block uses it, and the symbol is freed only
        // after its last column was read.
        p.end();
        ZBarcode_Delete(sym);
        block(img);
    }

    void cut(const QString& label)
    {
        if (!m_line.isEmpty())
            feed();
        ensure(30);
        QPainter p(&m_page);
        QPen pen(QColor(200, 0, 0));
        pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.drawLine(0, m_y + 14, k_paper, m_y + 14);
        QFont f(QStringLiteral("DejaVu Sans Mono"));
        f.setPixelSize(12);
        p.setFont(f);
        // Blanks the middle of the dashed line for the label, so it must follow drawLine. The box
        // is centred: (576 - 176) / 2 = 200.
        p.fillRect(QRect(200, m_y + 5, 176, 18), Qt::white);
        p.drawText(QRect(200, m_y + 5, 176, 18), Qt::AlignCenter, label);
        m_y += 30;
    }

    void handle(const Item& it)
    {
        switch (it.kind) {
        case Item::Text:
            text(it.bytes);
            return;
        case Item::LineFeed:
            feed();
            return;
        case Item::Stray:
            mark("?" + hexArgs(it.bytes));
            return;
        case Item::Command:
            break;
        }
        // A missing argument byte reads as 0.
        const auto arg = [&](int k) { return it.args.size() > k ? int(static_cast<unsigned char>(it.args[k])) : 0; };
        const QString& n = it.name;
        if (n == QLatin1String("CR")) {
            return;
        } else if (n == QLatin1String("HT")) {
            // Adds up the line as feed does, without the shift for alignment.
            int used = 0;
            for (const Run& r : m_line)
                used = (r.x >= 0 ? r.x : used) + runWidth(r);
            for (const char t : m_tabs) {
                const int x = static_cast<unsigned char>(t) * 12;
                // Stops are columns of 12 dots whatever the font. With stops 8 and 16, eight
                // characters of font A end at 96; the first stop is not beyond that, so the text
                // goes to 192. Without a further stop the tab has no effect.
                if (x > used) {
                    m_tabX = x;
                    return;
                }
            }
        } else if (n == QLatin1String("ESC @")) {
            // These values repeat the members' initial ones and must be changed together with
            // them. The pending line and the position on the page stay.
            m_style = Style();
            m_align = 0;
            m_pitch = 30;
            m_tabs.clear();
            m_barHeight = 162;
            m_barWidth = 3;
        } else if (n == QLatin1String("ESC !")) {
            // Sets five attributes at once, so it also ends bold or underline switched on by their
            // own commands; reverse stays. Example: 0x38 is bold (0x08) with double height (0x10)
            // and double width (0x20) in font A.
            const int v = arg(0);
            m_style.fontB = v & 0x01;
            m_style.bold = v & 0x08;
            m_style.doubleH = v & 0x10;
            m_style.doubleW = v & 0x20;
            m_style.underline = v & 0x80;
        } else if (n == QLatin1String("ESC E")) {
            m_style.bold = arg(0) & 1;
        } else if (n == QLatin1String("ESC -")) {
            m_style.underline = (arg(0) & 0x03) != 0;
        } else if (n == QLatin1String("GS B")) {
            m_style.reverse = arg(0) & 1;
        } else if (n == QLatin1String("ESC 0")) {
            m_pitch = 25;   // 1/8 inch at 203 dots an inch
        } else if (n == QLatin1String("ESC 2")) {
            m_pitch = 30;
        } else if (n == QLatin1String("ESC a")) {
            const int v = arg(0);
            // The value may come as a number or as its ASCII digit: 49 is '1', 50 is '2'. Others
            // mean left.
            m_align = (v == 1 || v == 49) ? 1 : (v == 2 || v == 50) ? 2 : 0;
        } else if (n == QLatin1String("ESC D")) {
            m_tabs = it.data;
        } else if (n == QLatin1String("GS h")) {
            // A height of 0 would give an empty image to paint on. The width is stored as it comes
            // and limited to 1 to 6 in barcode.
            m_barHeight = qMax(1, arg(0));
        } else if (n == QLatin1String("GS w")) {
            m_barWidth = arg(0);
        } else if (n == QLatin1String("GS k")) {
            barcode(it);
        } else if (n == QLatin1String("GS v 0")) {
            raster(it);
        } else if (n == QLatin1String("ESC m") || n == QLatin1String("ESC i") || n == QLatin1String("GS V")) {
            cut(QStringLiteral("- - cut (%1) - -").arg(n));
        } else if (n == QLatin1String("ESC P")) {
            mark(QStringLiteral("ESC P %1").arg(hexArgs(it.args)));
        } else if (n == QLatin1String("ESC p")) {
            mark(QStringLiteral("pulse %1").arg(hexArgs(it.args)));
        } else if (n == QLatin1String("GS /")) {
            mark(QStringLiteral("GS / %1").arg(hexArgs(it.args)));
        } else if (n == QLatin1String("ESC d")) {
            // With text pending, ESC d 3 feeds four times: once for the text, then three blank
            // lines.
            if (!m_line.isEmpty())
                feed();
            for (int k = 0; k < arg(0); ++k)
                feed();
        }
    }

    QString m_codePage;
    QImage m_page;
    // Starts at 10 to leave a margin above the first line; it is the top of the next line to be
    // painted.
    int m_y = 10;
    Style m_style;
    int m_align = 0, m_pitch = 30, m_barHeight = 162, m_barWidth = 3, m_tabX = -1;
    QByteArray m_tabs;
    QList<Run> m_line;
};

} // namespace

// Needs a QGuiApplication, since it loads fonts and draws text. Each call has its own Renderer, so
// no printer state carries over from one stream to the next.
QImage Render(const QByteArray& stream, const QString& codePage)
{
    Renderer r(codePage);
    r.run(Parse(stream));
    return r.result();
}

} // namespace escpos
