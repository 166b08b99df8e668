/*
 * Lays a report template and its datasets out into pages of positioned drawing operations. TLayout
 * binds the datasets, then run() walks the master rows, opens and closes groups where their values
 * change, and renders bands that flow down the page until the footer's top is reached. Expressions
 * read back through the TRepContext methods, so the current rows, the aggregates and the page
 * number must be right before a band is rendered. A band that moves to a new page is therefore
 * rendered again there. The page count is filled in last.
 */
#include "SysReportEngine.h"

#include "DataQuery.h"
#include "SysFuncGlobal.h"
#include "SysReportBarcode.h"
#include "SysReportMask.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Stands for the page count until the whole report is laid out.
const QString kPageCountMark = QStringLiteral("\x01PAGECOUNT\x01");

// Running state of one aggregate. min and max mean something only once any is set, which tells "no
// value yet" from a real 0.
struct TAggState {
    double sum = 0, min = 0, max = 0;
    qint64 count = 0;
    bool any = false;
};

// Where one dataset stands and which of its rows belong to the current
// master row.
struct TDataState {
    const TRepDataset* data = nullptr;
    const TRepDatasetDef* def = nullptr;
    QList<int> rows;                       // visible rows
    // Holds visible rows only, so a filtered row is never linked to a master row.
    QHash<QString, QList<int>> byKey;      // linked datasets: key text to rows
    QList<int> linked;                     // rows of the current master row
    // -1 means there is no row, and field() then gives a null value.
    int current = -1;
};

// Makes the text by which master and linked rows are matched. The separator after each part keeps
// "1","23" apart from "12","3". Values are trimmed, so padded columns still match, but case
// counts. Both sides must list their columns in the order of the dataset's key pairs.
QString keyText(const TRepDataset& d, int row, const QStringList& columns)
{
    QString k;
    for (const QString& c : columns) {
        k += d.value(row, c).toText().trimmed();
        k += QChar(0x1f);
    }
    return k;
}

// One layout run. It keeps references to the template and pointers to the caller's datasets, so
// both must outlive it, and run() can be used once because it moves the document out.
class TLayout : public TRepContext {
public:
    TLayout(const TRepTemplate& t, const TRepRunInput& in) : m_t(t)
    {
        // Date and time are fixed here, so every page prints the same ones even when the layout
        // takes a while.
        m_date = in.date.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")) : in.date;
        m_time = in.time.isEmpty() ? QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) : in.time;
        for (const TRepDatasetDef& def : t.datasets) {
            // The exact name wins; only without one is the name looked up regardless of case. The
            // state is stored under the template's spelling, which is the one field() looks for.
            const TRepDataset* d = in.datasets.value(def.name, nullptr);
            if (!d) {
                for (auto it = in.datasets.constBegin(); it != in.datasets.constEnd(); ++it)
                    if (it.key().compare(def.name, Qt::CaseInsensitive) == 0)
                        d = it.value();
            }
            TDataState s;
            s.data = d;
            s.def = &def;
            if (d) {
                s.rows = d->visibleRows();
                // In a key pair the first name is the master's column and the second the dataset's
                // own. Indexing the rows once saves a scan of the whole dataset for each master
                // row.
                if (def.name != QLatin1String("SQL01") && !def.keys.isEmpty()) {
                    QStringList own;
                    for (const auto& k : def.keys)
                        own << k.second;
                    for (int r : s.rows)
                        s.byKey[keyText(*d, r, own)].append(r);
                }
            }
            m_data.insert(def.name, s);
        }
        // Only the master is required. Another dataset without data stays in the map with no rows,
        // and its fields read as null.
        if (!m_data.value(QStringLiteral("SQL01")).data)
            throw EQorError(QStringLiteral("Report %1: no rows were given for the master dataset SQL01").arg(t.name));
        m_aggs.resize(t.aggregates.size());
        m_doc.name = t.name;
        m_doc.widthMM = t.page.width;
        m_doc.heightMM = t.page.height;
        m_bodyTop = t.page.top * kRepUnitsPerMM;
        // Bands may reach down to here. A page 297 mm high with a bottom margin of 10 and a footer
        // of 15 gives 272 mm, or 287 without a footer.
        m_footerTop = (t.page.height - t.page.bottom - (t.pageFooter.present ? t.pageFooter.height : 0)) *
                      kRepUnitsPerMM;
        m_left = t.page.left * kRepUnitsPerMM;
        m_width = (t.page.width - t.page.left - t.page.right) * kRepUnitsPerMM;
    }

    // Drives the report: title, then for each master row the footers of ended groups, the headers
    // of new ones and the detail, and finally the last footers and the summary. A master without
    // rows still gives one page with title, summary, header and footer where the template has
    // them.
    TRepDocument run()
    {
        TDataState& master = m_data[QStringLiteral("SQL01")];
        const int groups = int(m_t.groups.size());
        QList<TRepValue> previous;
        newPage(true);
        // The title reads the first row.
        if (!master.rows.isEmpty())
            setMasterRow(master.rows.first());
        if (m_t.title.present)
            place(m_t.title);
        for (int i = 0; i < master.rows.size(); ++i) {
            setMasterRow(master.rows.at(i));
            QList<TRepValue> keys;
            for (const TRepGroup& g : m_t.groups)
                keys.append(g.expr.eval(*this));
            // With two groups, a change in the inner one gives 1, so only that one closes and
            // reopens; a change in the outer one gives 0 and restarts both. If nothing changed it
            // stays at the group count and both loops below do nothing.
            int changed = groups;   // the outermost level whose value changed
            if (i == 0)
                changed = 0;
            else
                for (int g = 0; g < groups; ++g)
                    if (keys.at(g).toText() != previous.at(g).toText() || keys.at(g).kind != previous.at(g).kind) {
                        // A value of another kind starts a new group even when its text is the
                        // same.
                        changed = g;
                        break;
                    }
            if (i > 0 && changed < groups) {
                // Footers read the last row of the group that ends.
                setMasterRow(master.rows.at(i - 1));
                // Inner groups close before outer ones. The sums still belong to the ending group,
                // because the new row is not collected until detailRow().
                for (int g = groups - 1; g >= changed; --g)
                    if (m_t.groups.at(g).footer.present)
                        place(m_t.groups.at(g).footer);
                setMasterRow(master.rows.at(i));
            }
            // Must follow the footers, since startGroup() clears the sums they print.
            for (int g = changed; g < groups; ++g)
                startGroup(g, i);
            previous = keys;
            detailRow();
        }
        if (!master.rows.isEmpty())
            for (int g = groups - 1; g >= 0; --g)
                if (m_t.groups.at(g).footer.present)
                    place(m_t.groups.at(g).footer);
        if (m_t.summary.present)
            place(m_t.summary);
        finishPage();
        // Now the page count is known.
        const QString count = QString::number(m_doc.pages.size());
        // Texts are aligned when they are painted, so a right-aligned "Page 1 of 7" still ends at
        // its edge although the mark had another width.
        for (TRepPage& p : m_doc.pages)
            for (TRepOp& op : p.ops)
                if (op.kind == TRepOp::Text && op.text.contains(kPageCountMark))
                    op.text.replace(kPageCountMark, count);
        return std::move(m_doc);
    }

    // ---- context
    TRepValue field(const QString& dataset, const QString& column) const override
    {
        // The dataset name must match the template's spelling exactly; column names do not depend
        // on case.
        const auto it = m_data.constFind(dataset);
        if (it == m_data.constEnd() || !it->data || it->current < 0)
            return TRepValue();
        return it->data->value(it->current, column);
    }
    TRepValue variable(const QString& name) const override
    {
        if (name == QLatin1String("PAGE"))
            return TRepValue::number(m_pageNo);
        // This is a text mark and not a number, so an expression can join it to other text but
        // cannot calculate with it.
        if (name == QLatin1String("PAGECOUNT"))
            return TRepValue::string(kPageCountMark);
        if (name == QLatin1String("DATE"))
            return TRepValue::string(m_date);
        if (name == QLatin1String("TIME"))
            return TRepValue::string(m_time);
        return TRepValue();
    }
    // The id is the position in the template's aggregate list, which m_aggs follows. Over no rows
    // COUNT and SUM give 0, while MIN and MAX give null.
    TRepValue aggregate(int id) const override
    {
        const TAggState& s = m_aggs.at(size_t(id));
        const QString& f = m_t.aggregates.at(size_t(id)).function;
        if (f == QLatin1String("COUNT"))
            return TRepValue::number(double(s.count));
        if (f == QLatin1String("SUM"))
            return TRepValue::number(s.sum);
        if (!s.any)
            return TRepValue();
        return TRepValue::number(f == QLatin1String("MIN") ? s.min : s.max);
    }

private:
    // ---- rows
    void setMasterRow(int row)
    {
        TDataState& master = m_data[QStringLiteral("SQL01")];
        master.current = row;
        for (auto it = m_data.begin(); it != m_data.end(); ++it) {
            TDataState& s = it.value();
            if (&s == &master || !s.data)
                continue;
            // A dataset without keys offers all its visible rows to each master row.
            if (s.def->keys.isEmpty()) {
                s.linked = s.rows;
            } else {
                QStringList masterCols;
                for (const auto& k : s.def->keys)
                    masterCols << k.first;
                s.linked = s.byKey.value(keyText(*master.data, row, masterCols));
            }
            s.current = s.linked.isEmpty() ? -1 : s.linked.first();
        }
    }

    // Adds the dataset's current row to every aggregate over it. The row must already be current,
    // and each call counts it once more.
    void collect(const QString& dataset)
    {
        for (size_t i = 0; i < m_aggs.size(); ++i) {
            const TRepAggregateDef& a = m_t.aggregates[i];
            if (a.dataset != dataset)
                continue;
            TAggState& s = m_aggs[i];
            // COUNT counts rows without looking at the argument, so rows with a null value count
            // too.
            if (a.function == QLatin1String("COUNT")) {
                ++s.count;
                continue;
            }
            const TRepValue v = a.arg ? rep_Eval(*a.arg, *this) : TRepValue();
            // MIN and MAX pass over nulls: 5, null, 3 has the minimum 3.
            if (v.isNull() && a.function != QLatin1String("SUM"))
                continue;
            const double d = v.toNumber();
            s.sum += d;
            // The first value sets both ends; starting from the initial 0 would make 0 the minimum
            // of 5 and 3.
            s.min = s.any ? std::min(s.min, d) : d;
            s.max = s.any ? std::max(s.max, d) : d;
            s.any = true;
            ++s.count;
        }
    }

    // The scope is a group's name or PAGE. An aggregate whose scope is neither is never reset and
    // runs over the whole report.
    void resetScope(const QString& scope)
    {
        for (size_t i = 0; i < m_aggs.size(); ++i)
            if (m_t.aggregates[i].scope == scope)
                m_aggs[i] = TAggState{};
    }

    void detailRow()
    {
        if (m_t.detail.present) {
            countedOnce(m_t.detail, QStringLiteral("SQL01"));
        } else {
            // Without a detail band the row still has to reach the totals in the footers and the
            // summary.
            collect(QStringLiteral("SQL01"));
        }
        for (const TRepBand& sub : m_t.subDetails) {
            TDataState& s = m_data[sub.dataset];
            const QList<int> rows = s.linked;
            for (int r : rows) {
                s.current = r;
                countedOnce(sub, sub.dataset);
            }
            // Back to the first linked row, so that bands placed afterwards read the same row as
            // those before the loop.
            s.current = rows.isEmpty() ? -1 : rows.first();
        }
    }

    // Counts a row exactly once, whichever page it lands on.
    void countedOnce(const TRepBand& band, const QString& dataset)
    {
        // Rendering comes after counting, so a running total includes its own row, and this copy
        // lets the count be undone when the row moves to the next page. Take a page sum of 40, a
        // group sum of 100 and a row of 5. The closing page's footer prints 40, the new page
        // starts at 5, and the group sum ends at 105, not 110.
        const std::vector<TAggState> before = m_aggs;
        collect(dataset);
        TOut out = render(band);
        // The small tolerance absorbs rounding in sums of heights. A band taller than a page is
        // put on an empty page anyway; breaking again would not give it more room.
        if (m_y + out.height > m_footerTop + 0.01 && !m_pageEmpty) {
            const std::vector<TAggState> after = m_aggs;
            // The closing page's sums leave this row out.
            for (size_t i = 0; i < m_aggs.size(); ++i)
                if (m_t.aggregates[i].scope == QLatin1String("PAGE"))
                    m_aggs[i] = before[i];
            finishPage();
            newPage(false);   // resets the page's sums
            // Count the row again for the new page only.
            collect(dataset);
            for (size_t i = 0; i < m_aggs.size(); ++i)
                if (m_t.aggregates[i].scope != QLatin1String("PAGE"))
                    m_aggs[i] = after[i];
            // The first rendering carries the old page number and page sums, so it is thrown away.
            out = render(band);
        }
        put(std::move(out));
    }

    // Opens group g at a master row. Its sums are cleared first, so the header reads them empty
    // and the rows that follow fill them.
    void startGroup(int g, int masterIndex)
    {
        const TRepGroup& grp = m_t.groups.at(g);
        resetScope(grp.name);
        if ((grp.pageBreakBefore || grp.header.pageBreakBefore) && !m_pageEmpty) {
            finishPage();
            newPage(false);
        } else if (grp.keepTogether && !m_pageEmpty) {
            // The whole group on one page when it fits on a fresh one.
            const double need = groupHeight(g, masterIndex);
            const double room = m_footerTop - m_y;
            const double fresh = m_footerTop - m_freshTop;
            // With 80 left, a group needing 120 moves to a fresh page that offers 240. One needing
            // 300 would be split anyway, so it starts right here.
            if (need > room && need <= fresh) {
                finishPage();
                newPage(false);
            }
        }
        if (grp.header.present) {
            TOut out = render(grp.header);
            double need = out.height;
            if (grp.header.keepTogether && m_t.detail.present)
                need += m_t.detail.height * kRepUnitsPerMM;   // not alone at the foot of a page
            if (m_y + need > m_footerTop + 0.01 && !m_pageEmpty) {
                finishPage();
                newPage(false);
                out = render(grp.header);
            }
            put(std::move(out));
        }
    }

    // The height a group takes at the bands' own heights.
    double groupHeight(int g, int masterIndex)
    {
        const TDataState& master = m_data[QStringLiteral("SQL01")];
        const int keep = master.current;
        double h = 0;
        for (int k = g; k < m_t.groups.size(); ++k) {
            if (m_t.groups.at(k).header.present)
                h += m_t.groups.at(k).header.height;
            if (m_t.groups.at(k).footer.present)
                h += m_t.groups.at(k).footer.height;
        }
        const QString key = m_t.groups.at(g).expr.eval(*this).toText();
        for (int i = masterIndex; i < master.rows.size(); ++i) {
            setMasterRow(master.rows.at(i));
            if (m_t.groups.at(g).expr.eval(*this).toText() != key)
                break;
            if (m_t.detail.present)
                h += m_t.detail.height;
            for (const TRepBand& sub : m_t.subDetails)
                h += sub.height * m_data[sub.dataset].linked.size();
        }
        // The look-ahead moved the master row; without this the group's header would show the row
        // after the group.
        setMasterRow(keep);
        return h * kRepUnitsPerMM;
    }

    // ---- pages
    void newPage(bool first)
    {
        m_doc.pages.append(TRepPage{});
        ++m_pageNo;
        m_y = m_bodyTop;
        resetScope(QStringLiteral("PAGE"));
        m_pageEmpty = true;
        m_freshTop = m_y;
        if (m_t.pageHeader.present && !first)
            placeHeader();
        m_headerPending = first;
    }

    // put() marks the page as used, so the mark is cleared again afterwards: a page with nothing
    // but its header counts as empty and causes no further break. m_headerPending must be false on
    // entry, or put() would call back here.
    void placeHeader()
    {
        put(render(m_t.pageHeader));
        m_freshTop = m_y;
        m_pageEmpty = true;
    }

    // Closes the current page and must run before newPage(), while the page number, sums and
    // current row still belong to it. A header that is still pending is placed now, as in a report
    // without title, rows or summary. The footer goes to its fixed place and leaves m_y as it is.
    void finishPage()
    {
        if (m_headerPending && m_t.pageHeader.present) {
            m_headerPending = false;
            placeHeader();
        }
        if (m_t.pageFooter.present) {
            TOut out = render(m_t.pageFooter);
            const double y = m_footerTop;
            for (TRepOp& op : out.ops) {
                op.rect.translate(m_left, y);
                m_doc.pages.last().ops.append(op);
            }
        }
    }

    // Places the title, a group footer or the summary, with a page break when there is no room.
    // The title goes in before the pending header, which then follows below it; any other band
    // brings the header out first.
    void place(const TRepBand& band)
    {
        if (m_headerPending && band.kind != TRepBand::Title) {
            m_headerPending = false;
            if (m_t.pageHeader.present)
                placeHeader();
        }
        if (band.pageBreakBefore && !m_pageEmpty) {
            finishPage();
            newPage(false);
        }
        TOut out = render(band);
        if (m_y + out.height > m_footerTop + 0.01 && !m_pageEmpty) {
            finishPage();
            newPage(false);
            out = render(band);
        }
        put(std::move(out), band.kind == TRepBand::Title);
        if (band.kind == TRepBand::Title && m_headerPending) {
            m_headerPending = false;
            if (m_t.pageHeader.present)
                placeHeader();
        }
    }

    // ---- bands
    struct TOut {
        // At least the band's design height, and more when a text reaches further down.
        double height = 0;
        QList<TRepOp> ops;   // relative to the band's top left
    };

    // Moves a rendered band from its own coordinates to the page at m_y and advances m_y. It does
    // not test for room; callers do that beforehand.
    void put(TOut out, bool title = false)
    {
        if (m_headerPending && !title) {
            m_headerPending = false;
            if (m_t.pageHeader.present)
                placeHeader();
        }
        // No reserve to the exact size here: one per band made every band
        // copy the whole page's operations again.
        TRepPage& page = m_doc.pages.last();
        for (TRepOp& op : out.ops) {
            op.rect.translate(m_left, m_y);
            page.ops.append(std::move(op));
        }
        m_y += out.height;
        m_pageEmpty = false;
    }

    // Evaluates the band's items against the current rows, sums and page. Nothing is written to
    // the page, so the callers can measure the result, drop it and render again after a break.
    TOut render(const TRepBand& band)
    {
        TOut out;
        out.height = band.height * kRepUnitsPerMM;
        for (const TRepItem& it : band.items) {
            // A hidden item takes no part in the band's height either.
            if (it.visible.isValid() && !it.visible.eval(*this).toBool())
                continue;
            const QRectF r(it.x * kRepUnitsPerMM, it.y * kRepUnitsPerMM, it.w * kRepUnitsPerMM,
                           it.h * kRepUnitsPerMM);
            switch (it.kind) {
            case TRepItem::Text:
            case TRepItem::Field:
            case TRepItem::Expr: {
                QString text = it.kind == TRepItem::Text ? it.text : rep_FormatMask(it.mask, it.value.eval(*this));
                TRepOp op;
                op.kind = TRepOp::Text;
                op.font = it.font;
                op.flags = it.align | (it.wrap ? int(Qt::TextWordWrap) : 0);
                op.rect = r;
                // The pair goes first, or it would turn into two line breaks. The painter looks
                // only for \n when it decides whether a text has several lines.
                text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
                if (it.wrap) {
                    const QFontMetricsF fm(rep_Font(it.font));
                    const QRectF need = fm.boundingRect(QRectF(0, 0, r.width(), 1e9), op.flags, text);
                    // A box 10 high whose wrapped text needs 18 grows to 18, and the band with it
                    // if that passes its bottom edge. The other items of the band keep their
                    // places.
                    if (need.height() > r.height())
                        op.rect.setHeight(need.height());
                }
                op.text = text;
                out.height = std::max(out.height, op.rect.bottom());
                out.ops.append(op);
                break;
            }
            case TRepItem::Line: {
                TRepOp op;
                op.kind = TRepOp::Line;
                op.rect = r;
                op.pen = it.pen * kRepUnitsPerMM;
                out.ops.append(op);
                break;
            }
            case TRepItem::Box: {
                TRepOp op;
                op.kind = TRepOp::Box;
                op.rect = r;
                op.pen = it.pen * kRepUnitsPerMM;
                op.fill = it.fill;
                out.ops.append(op);
                break;
            }
            case TRepItem::Image: {
                const TRepValue v = it.value.eval(*this);
                const QImage img = it.imageFromField ? imageFromBytes(v.bytes) : imageFromFile(v.toText());
                // An empty or unreadable picture leaves its place blank, and the report goes on.
                if (img.isNull())
                    break;
                TRepOp op;
                op.kind = TRepOp::Image;
                // Kept in proportion, centred in the box.
                QSizeF s = img.size();
                // A square picture in a box of 40 x 20 becomes 20 x 20 and starts 10 from the
                // left.
                s.scale(r.size(), Qt::KeepAspectRatio);
                op.rect = QRectF(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2,
                                 s.width(), s.height());
                op.image = img;
                out.ops.append(op);
                break;
            }
            case TRepItem::Barcode: {
                const QString data = it.value.eval(*this).toText();
                // Type, data and size decide the shape, so a barcode repeated on many rows or
                // rendered again after a break is built once.
                const auto key = it.barcodeType + QChar(0x1f) + data + QChar(0x1f) +
                                 QString::number(it.w) + 'x' + QString::number(it.h);
                auto found = m_barcodes.constFind(key);
                if (found == m_barcodes.constEnd())
                    found = m_barcodes.insert(key, rep_Barcode(it.barcodeType, data, QSizeF(it.w, it.h)));
                const TRepBarcodeShape& shape = *found;
                for (const QRectF& b : shape.bars) {
                    TRepOp op;
                    op.kind = TRepOp::Box;
                    op.rect = QRectF(r.x() + b.x() * kRepUnitsPerMM, r.y() + b.y() * kRepUnitsPerMM,
                                     b.width() * kRepUnitsPerMM, b.height() * kRepUnitsPerMM);
                    op.fill = QStringLiteral("black");
                    out.ops.append(op);
                }
                for (const auto& t : shape.texts) {
                    TRepOp op;
                    op.kind = TRepOp::Text;
                    op.text = t.text;
                    op.font.family = it.font.family;
                    // Text sizes in the shape are in mm and fonts take points: 3 mm is about 8.5
                    // pt.
                    op.font.size = t.size * 72.0 / 25.4;
                    const double h = t.size * kRepUnitsPerMM * 1.2;
                    const double x = r.x() + t.baseline.x() * kRepUnitsPerMM;
                    const double base = r.y() + t.baseline.y() * kRepUnitsPerMM;
                    // The text box is 20 mm wider than the barcode and is hung on the anchor x.
                    // For a barcode 40 wide it is 60 wide, and centred on x = 50 it starts at 20.
                    const double w = (it.w + 20) * kRepUnitsPerMM;
                    const double left = t.halign == 1 ? x : t.halign == 2 ? x - w : x - w / 2;
                    // The shape gives a baseline but the painter wants a box, so the top lies 0.8
                    // of the line height above it: for size 3 the line is 3.6 and the top 2.88
                    // above.
                    op.rect = QRectF(left, base - h * 0.8, w, h);
                    op.flags = (t.halign == 1 ? int(Qt::AlignLeft) : t.halign == 2 ? int(Qt::AlignRight)
                                                                                  : int(Qt::AlignHCenter)) |
                               int(Qt::AlignTop);
                    out.ops.append(op);
                }
                break;
            }
            }
        }
        return out;
    }

    QImage imageFromBytes(const QByteArray& bytes)
    {
        if (bytes.isEmpty())
            return QImage();
        const size_t h = qHash(bytes);
        auto it = m_images.constFind(h);
        if (it == m_images.constEnd())
            it = m_images.insert(h, QImage::fromData(bytes));
        return *it;
    }
    // A path that does not load is remembered as a null image, so a missing file is tried once per
    // report and not on every row.
    QImage imageFromFile(const QString& path)
    {
        if (path.isEmpty())
            return QImage();
        auto it = m_files.constFind(path);
        if (it == m_files.constEnd())
            it = m_files.insert(path, QImage(path));
        return *it;
    }

    const TRepTemplate& m_t;
    QMap<QString, TDataState> m_data;
    // Runs parallel to the template's aggregates: the same index means the same aggregate.
    std::vector<TAggState> m_aggs;
    TRepDocument m_doc;
    QString m_date, m_time;
    int m_pageNo = 0;
    double m_y = 0, m_bodyTop = 0, m_footerTop = 0, m_left = 0, m_width = 0, m_freshTop = 0;
    // True while the page has nothing below its header. Page breaks test it so that they leave no
    // blank pages.
    bool m_pageEmpty = true;
    bool m_headerPending = false;
    QHash<QString, TRepBarcodeShape> m_barcodes;
    QHash<size_t, QImage> m_images;
    QHash<QString, QImage> m_files;
};

} // namespace

TRepDocument rep_Layout(const TRepTemplate& t, const TRepRunInput& input)
{
    TLayout layout(t, input);
    return layout.run();
}

QFont rep_Font(const TRepFontSpec& font)
{
    QFont f(font.family);
    // The pixel size is in page units, so text measured during layout fits the boxes, and the
    // painter's scale does the rest. A 12 pt font is a sixth of kRepUnitsPerInch. Qt needs a size
    // above 0, hence the minimum of 1.
    f.setPixelSize(std::max(1, int(std::lround(font.size * kRepUnitsPerInch / 72.0))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    // Hinting would fit glyphs to one resolution's pixels; without it widths scale evenly from
    // preview to paper.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

// ---- built-in functions

void rep_RegisterBuiltins()
{
    // Later calls do nothing, so any code that needs the functions may call this first.
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString cat = QStringLiteral("Built-in");
    // The functions index their arguments directly, so the number given here must cover the
    // highest index each one uses.
    auto reg = [&](const char* name, int arity, TRepFn fn) {
        rep_RegisterFunction(TRepFunction{QString::fromLatin1(name), QString(), cat, arity, std::move(fn)});
    };
    reg("Upper", 1, [](const QList<TRepValue>& a) { return TRepValue::string(a[0].toText().toUpper()); });
    reg("Trim", 1, [](const QList<TRepValue>& a) { return TRepValue::string(a[0].toText().trimmed()); });
    reg("Length", 1, [](const QList<TRepValue>& a) { return TRepValue::number(double(a[0].toText().size())); });
    // Copy(text, start from 1, count)
    reg("Copy", 3, [](const QList<TRepValue>& a) {
        // Copy("ABCDE", 2, 3) becomes mid(1, 3) and gives "BCD". A start below 1 counts as 1, and
        // a negative count gives an empty text.
        const int start = std::max(1, int(a[1].toNumber()));
        const int count = std::max(0, int(a[2].toNumber()));
        return TRepValue::string(a[0].toText().mid(start - 1, count));
    });
    reg("Round", 2, [](const QList<TRepValue>& a) {
        // The arguments change places: sg_RoundTo takes the report function's second argument
        // first.
        return TRepValue::number(sg_RoundTo(int(a[1].toNumber()), a[0].toNumber()));
    });
    reg("Format", 2, [](const QList<TRepValue>& a) { return TRepValue::string(rep_FormatMask(a[0].toText(), a[1])); });
    // The value of a selection criterion by its label (trimmed, any case).
    reg("Criteria", 1, [](const QList<TRepValue>& a) {
        const QString label = a[0].toText().trimmed();
        // The first criterion with the label wins, and an unknown label gives an empty text
        // instead of a null value.
        for (const TReportCriterion& c : qor::xReportCriteria)
            if (c.Criterion.trimmed().compare(label, Qt::CaseInsensitive) == 0)
                return TRepValue::string(c.Value);
        return TRepValue::string(QString());
    });
}
