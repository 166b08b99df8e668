/*
 * Reads a report template from XML into a TRepTemplate, or throws EQorError with the template's
 * name, line and column. TLoader::run walks the root's children in one pass, and each reader
 * consumes its element to the end tag, so the loop above it goes on with the next sibling.
 * Expressions are compiled as they are met, using the dataset and default scope held in m_dataset
 * and m_defaultScope. Aggregates gather in one list, and resolveScopes settles their scopes after
 * the last element, since a group may be declared after the band that names it.
 */
#include "SysReportTemplate.h"

#include "DataQuery.h"
#include "SysReportEngine.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// A loader serves one load: the reader only moves forward, and m_t points at the local template of
// run, so the reading methods work only while run is active.
class TLoader {
public:
    // The text is decoded first and kept, so that the reader's character offsets index m_text
    // directly. Offsets into the raw bytes would drift after the first letter that takes more than
    // one byte.
    TLoader(const QByteArray& xml, const QString& name) : m_text(QString::fromUtf8(xml)), m_name(name)
    {
        m_xml.addData(m_text);
    }

    TRepTemplate run()
    {
        rep_RegisterBuiltins();
        TRepTemplate t;
        t.name = m_name;
        m_t = &t;
        if (!m_xml.readNextStartElement())
            failHere(QStringLiteral("no report element"));
        if (m_xml.name() != QLatin1String("report"))
            failHere(QStringLiteral("the root element must be <report>"));
        const QString ver = attr("version");
        // No version means 1. Text that is no integer becomes 0 and is refused by the range test.
        t.version = ver.isEmpty() ? 1 : ver.toInt();
        if (t.version < 1 || t.version > kRepTemplateVersion)
            failHere(QStringLiteral("template version %1 is not known").arg(ver));
        // The name given in the template wins over the caller's, while error messages keep the
        // caller's name through m_name.
        if (!attr("name").isEmpty())
            t.name = attr("name");

        while (m_xml.readNextStartElement()) {
            const auto n = m_xml.name();
            if (n == QLatin1String("page"))
                readPage();
            else if (n == QLatin1String("dataset"))
                readDataset();
            else if (n == QLatin1String("band"))
                readBand();
            else if (n == QLatin1String("group"))
                readGroup();
            else
                failHere(QStringLiteral("unknown element <%1>").arg(n.toString()));
        }
        // readNextStartElement also answers false on malformed XML, and the loops inside the
        // readers end quietly in the same way. This check is what tells a broken template from one
        // that was read to its end.
        if (m_xml.hasError())
            failAt(m_xml.lineNumber(), m_xml.columnNumber(), m_xml.errorString());
        if (!t.dataset(QStringLiteral("SQL01")))
            failAt(1, 1, QStringLiteral("the master dataset SQL01 is missing"));
        // Every band's dataset must be declared.
        auto checkDataset = [&](const TRepBand& b) {
            if (b.present && !t.dataset(b.dataset))
                failAt(1, 1, QStringLiteral("a band reads the unknown dataset %1").arg(b.dataset));
        };
        for (const TRepBand& b : t.subDetails)
            checkDataset(b);
        resolveScopes();
        return t;
    }

private:
    // ---- places
    [[noreturn]] void failAt(qint64 line, qint64 column, const QString& message)
    {
        throw EQorError(QStringLiteral("Report template %1, line %2, column %3: %4")
                            .arg(m_name)
                            .arg(line)
                            .arg(column)
                            .arg(message));
    }
    [[noreturn]] void failHere(const QString& message)
    {
        failAt(m_xml.lineNumber(), m_xml.columnNumber(), message);
    }
    [[noreturn]] void failOffset(qint64 offset, const QString& message)
    {
        qint64 line = 1, col = 1;
        for (qint64 i = 0; i < offset && i < m_text.size(); ++i) {
            if (m_text.at(i) == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        failAt(line, col, message);
    }
    // Where the value of an attribute of the current start tag begins in
    // the template text.
    qint64 attrOffset(const char* name) const
    {
        // The reader stands just behind the start tag, and XML allows no raw < inside an attribute
        // value, so the last one before this point opens the tag. That holds only until the reader
        // moves on to a child or the end tag. A missing attribute answers with the start of the
        // tag.
        const qint64 end = m_xml.characterOffset();
        const qint64 start = m_text.lastIndexOf('<', end - 1);
        const QRegularExpression re(QStringLiteral("\\b%1\\s*=\\s*[\"']").arg(QLatin1String(name)));
        const auto m = re.match(m_text.mid(start, end - start));
        return m.hasMatch() ? start + m.capturedEnd() : start;
    }

    QString attr(const char* name) const { return m_xml.attributes().value(QLatin1String(name)).toString(); }
    bool flag(const char* name) const
    {
        // Any other word, like a missing attribute, counts as false without an error.
        const QString v = attr(name).trimmed().toLower();
        return v == QLatin1String("true") || v == QLatin1String("y") || v == QLatin1String("1") ||
               v == QLatin1String("yes");
    }
    double number(const char* name, double fallback)
    {
        const QString v = attr(name);
        // A missing and an empty attribute both take the fallback; text that does not parse is
        // refused at its own place instead of being read as 0.
        if (v.isEmpty())
            return fallback;
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            failOffset(attrOffset(name), QStringLiteral("%1 must be a number").arg(QLatin1String(name)));
        return d;
    }

    // ---- elements
    void readPage()
    {
        TRepPageDef& p = m_t->page;
        // Sizes are in millimetres; the defaults make an upright A4 sheet with margins of 10.
        p.width = number("width", 210);
        p.height = number("height", 297);
        p.left = number("left", 10);
        p.top = number("top", 10);
        p.right = number("right", 10);
        p.bottom = number("bottom", 10);
        // An orientation, when given, turns the sheet; without one the page
        // stands as its width and height say (a roll may be wider than long).
        const QString orientation = attr("orientation").toLower();
        if (!orientation.isEmpty() && orientation != QLatin1String("portrait") &&
            orientation != QLatin1String("landscape"))
            failOffset(attrOffset("orientation"), QStringLiteral("orientation is portrait or landscape"));
        // Swaps only when the sheet lies the other way: landscape with 210 by 297 becomes 297 by
        // 210, while 297 by 210 stays as it is. The margins keep their sides, so the test for room
        // must follow the swap.
        if (!orientation.isEmpty() && (orientation == QLatin1String("landscape")) != (p.width > p.height))
            std::swap(p.width, p.height);
        if (p.width <= p.left + p.right || p.height <= p.top + p.bottom)
            failHere(QStringLiteral("the margins leave no room on the page"));
        m_xml.skipCurrentElement();
    }

    void readDataset()
    {
        TRepDatasetDef d;
        // Upper-cased before the test, so "sql02" is accepted and stored as SQL02.
        d.name = attr("name").toUpper();
        static const QRegularExpression valid(QStringLiteral("^SQL0[1-5]$"));
        if (!valid.match(d.name).hasMatch())
            failHere(QStringLiteral("a dataset is named SQL01 to SQL05, not \"%1\"").arg(d.name));
        if (m_t->dataset(d.name))
            failHere(QStringLiteral("dataset %1 is declared twice").arg(d.name));
        d.groupBy = attr("groupBy");
        d.orderBy = attr("orderBy");
        // Each pair is the master's field, then this dataset's own; a bare name stands for both.
        // "DocNo=InvNo,Line" gives DocNo with InvNo and Line with Line.
        for (const QString& pair : attr("keys").split(',', Qt::SkipEmptyParts)) {
            const QString master = pair.section('=', 0, 0).trimmed();
            const QString own = pair.contains('=') ? pair.section('=', 1).trimmed() : master;
            d.keys.append({master, own});
        }
        if (d.name == QLatin1String("SQL01") && !d.keys.isEmpty())
            failHere(QStringLiteral("the master dataset has no keys"));
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("sql"))
                d.sql = m_xml.readElementText();
            else
                failHere(QStringLiteral("unknown element <%1> in a dataset").arg(m_xml.name().toString()));
        }
        m_t->datasets.append(d);
    }

    // Shared by the bands and by group headers and footers. The two members that compile reads are
    // set before the first item; otherwise an item would be compiled against the dataset and scope
    // of the band read before it.
    void readBandBody(TRepBand& b, const QString& defaultScope)
    {
        b.present = true;
        b.height = number("height", 0);
        b.keepTogether = flag("keepTogether");
        b.pageBreakBefore = flag("pageBreakBefore");
        if (!attr("dataset").isEmpty())
            b.dataset = attr("dataset").toUpper();
        m_dataset = b.dataset;
        m_defaultScope = defaultScope;
        while (m_xml.readNextStartElement())
            b.items.append(readItem());
    }

    // A band that may occur once is filled in place in the template, and its present mark refuses
    // a second one. A sub-detail is built in a local and appended when complete, so a template may
    // hold several.
    void readBand()
    {
        const QString type = attr("type").toLower();
        TRepBand* b = nullptr;
        TRepBand sub;
        if (type == QLatin1String("title"))
            b = &m_t->title;
        else if (type == QLatin1String("pageheader"))
            b = &m_t->pageHeader;
        else if (type == QLatin1String("detail"))
            b = &m_t->detail;
        else if (type == QLatin1String("subdetail"))
            b = &sub;
        else if (type == QLatin1String("summary"))
            b = &m_t->summary;
        else if (type == QLatin1String("pagefooter"))
            b = &m_t->pageFooter;
        else
            failHere(QStringLiteral("unknown band type \"%1\"").arg(type));
        if (b != &sub && b->present)
            failHere(QStringLiteral("a second %1 band").arg(type));
        static const TRepBand::Kind kinds[] = {TRepBand::Title, TRepBand::PageHeader, TRepBand::Detail,
                                               TRepBand::SubDetail, TRepBand::Summary, TRepBand::PageFooter};
        static const char* const names[] = {"title", "pageheader", "detail", "subdetail", "summary", "pagefooter"};
        // The two tables run in parallel, so an entry added to one needs its partner in the other
        // and a new loop limit. The type was checked above, so one entry matches.
        for (int i = 0; i < 6; ++i)
            if (type == QLatin1String(names[i]))
                b->kind = kinds[i];
        const bool running = b->kind == TRepBand::Detail || b->kind == TRepBand::SubDetail;
        const bool page = b->kind == TRepBand::PageHeader || b->kind == TRepBand::PageFooter;
        // The default scope follows from the kind of band: the page for page headers and footers,
        // the report for title and summary, and the innermost group for detail and sub-detail.
        // That group is not known yet, so kInner holds its place.
        readBandBody(*b, running ? QString::fromLatin1(kInner) : page ? QStringLiteral("PAGE") : QStringLiteral("REPORT"));
        if (b == &sub) {
            if (sub.dataset == QLatin1String("SQL01"))
                failHere(QStringLiteral("a sub-detail band reads one of SQL02 to SQL05"));
            m_t->subDetails.append(sub);
        }
    }

    void readGroup()
    {
        TRepGroup g;
        g.name = attr("name").toUpper();
        // An unnamed group is numbered by its position, so the second one becomes GROUP2. The
        // duplicate test below covers these made-up names as well.
        if (g.name.isEmpty())
            g.name = QStringLiteral("GROUP%1").arg(m_t->groups.size() + 1);
        for (const TRepGroup& o : m_t->groups)
            if (o.name == g.name)
                failHere(QStringLiteral("group %1 is declared twice").arg(g.name));
        // resolveScopes takes PAGE and REPORT as scopes of their own before it looks at the
        // groups, so an aggregate could not reach a group with such a name.
        if (g.name == QLatin1String("PAGE") || g.name == QLatin1String("REPORT") || g.name == QLatin1String("GROUP"))
            failHere(QStringLiteral("\"%1\" cannot name a group").arg(g.name));
        g.keepTogether = flag("keepTogether");
        g.pageBreakBefore = flag("pageBreakBefore");
        m_dataset = QStringLiteral("SQL01");
        // Compiled before the header and footer are read, while attrOffset can still find the
        // group's own tag. The expression is compiled against the master dataset, and false hands
        // over no list for aggregates.
        compile(g.expr, attr("expr"), attrOffset("expr"), false);
        g.header.kind = TRepBand::GroupHeader;
        g.footer.kind = TRepBand::GroupFooter;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("header"))
                readBandBody(g.header, g.name);
            else if (m_xml.name() == QLatin1String("footer"))
                readBandBody(g.footer, g.name);
            else
                failHere(QStringLiteral("unknown element <%1> in a group").arg(m_xml.name().toString()));
        }
        m_t->groups.append(g);
    }

    TRepItem readItem()
    {
        TRepItem it;
        const QString n = m_xml.name().toString();
        // The index in this table is cast to TRepItem::Kind below, so the names must stand in the
        // order of that enumeration.
        static const char* const names[] = {"text", "field", "expr", "image", "line", "box", "barcode"};
        int kind = -1;
        for (int i = 0; i < 7; ++i)
            if (n == QLatin1String(names[i]))
                kind = i;
        if (kind < 0)
            failHere(QStringLiteral("unknown item <%1>").arg(n));
        it.kind = TRepItem::Kind(kind);
        it.x = number("x", 0);
        it.y = number("y", 0);
        it.w = number("w", 0);
        it.h = number("h", 0);
        if (!attr("font").isEmpty())
            it.font.family = attr("font");
        it.font.size = number("size", 9);
        it.font.bold = flag("bold");
        it.font.italic = flag("italic");
        const QString align = attr("align").toLower();
        // An unknown word counts as left here and as top below, without an error. One horizontal
        // and one vertical flag are joined in the same value.
        it.align = align == QLatin1String("right")    ? int(Qt::AlignRight)
                   : align == QLatin1String("center") ? int(Qt::AlignHCenter)
                                                      : int(Qt::AlignLeft);
        const QString valign = attr("valign").toLower();
        it.align |= valign == QLatin1String("middle")   ? int(Qt::AlignVCenter)
                    : valign == QLatin1String("bottom") ? int(Qt::AlignBottom)
                                                        : int(Qt::AlignTop);
        it.mask = attr("mask");
        it.wrap = flag("wrap");
        it.pen = number("pen", 0.2);
        it.fill = attr("fill");
        it.text = attr("text");
        it.barcodeType = attr("type").toUpper();

        if (it.kind == TRepItem::Field) {
            if (attr("field").isEmpty())
                failHere(QStringLiteral("a field item names its field"));
            // A field name is compiled like an expression, as are both image sources below, so a
            // mistake shows at load with its line and column.
            compile(it.value, attr("field"), attrOffset("field"), true);
        } else if (it.kind == TRepItem::Expr || it.kind == TRepItem::Barcode) {
            compile(it.value, attr("expr"), attrOffset("expr"), true);
        } else if (it.kind == TRepItem::Image) {
            if (!attr("field").isEmpty()) {
                it.imageFromField = true;
                it.field = attr("field");
                compile(it.value, attr("field"), attrOffset("field"), true);
            } else {
                compile(it.value, attr("file"), attrOffset("file"), true);
            }
        }
        if (it.kind == TRepItem::Barcode) {
            static const QStringList types = {QStringLiteral("EAN13"), QStringLiteral("CODE39"),
                                              QStringLiteral("CODE128"), QStringLiteral("QR")};
            if (!types.contains(it.barcodeType))
                failOffset(attrOffset("type"), QStringLiteral("unknown bar-code type \"%1\"").arg(it.barcodeType));
        }
        // Asks whether the attribute is there, not whether it has content: visible="" goes to
        // compile and is refused as empty, while a missing attribute leaves the expression
        // uncompiled.
        if (m_xml.attributes().hasAttribute(QLatin1String("visible")))
            compile(it.visible, attr("visible"), attrOffset("visible"), true);
        // Must come last, because the offsets used above count back from the end of the start tag.
        m_xml.skipCurrentElement();
        return it;
    }

    // Compiles text into e with the dataset and default scope now in force. An error position
    // counts from the start of the expression, so offset must be the place of its first character
    // in the template.
    void compile(TRepExpr& e, const QString& text, qint64 offset, bool aggregates)
    {
        if (text.trimmed().isEmpty())
            failOffset(offset, QStringLiteral("empty expression"));
        TRepCompileScope scope;
        scope.dataset = m_dataset;
        scope.defaultScope = m_defaultScope;
        scope.aggregates = aggregates ? &m_t->aggregates : nullptr;
        const size_t before = m_t->aggregates.size();
        TRepExprError err;
        if (!e.compile(text, scope, &err))
            failOffset(offset + err.position, err.message);
        // Keeps m_aggregateOffsets in step with the template's aggregates, one offset for each
        // that this expression added. If the list held 2 and the expression brings 2 more, entries
        // 2 and 3 both get its offset, and resolveScopes can still name the place after the reader
        // has moved on.
        for (size_t i = before; i < m_t->aggregates.size(); ++i)
            m_aggregateOffsets.append(offset);
    }

    // Aggregates of detail bands collect over the innermost group, known only
    // once every group is read; every named scope must exist.
    void resolveScopes()
    {
        // The group declared last is the innermost. Without groups, a detail aggregate collects
        // over the whole report.
        const QString innermost = m_t->groups.isEmpty() ? QStringLiteral("REPORT") : m_t->groups.last().name;
        for (size_t i = 0; i < m_t->aggregates.size(); ++i) {
            TRepAggregateDef& a = m_t->aggregates[i];
            if (a.scope == QLatin1String(kInner))
                a.scope = innermost;
            if (a.scope == QLatin1String("PAGE") || a.scope == QLatin1String("REPORT"))
                continue;
            bool found = false;
            for (const TRepGroup& g : m_t->groups)
                found = found || g.name == a.scope;
            if (!found)
                failOffset(m_aggregateOffsets.value(qsizetype(i)),
                           QStringLiteral("%1 collects over the unknown group %2").arg(a.function, a.scope));
        }
    }

    // XML 1.0 does not allow this control character, so a scope written in a template cannot be
    // mistaken for the mark.
    static constexpr const char* kInner = "\x01INNER";

    QString m_text;
    QString m_name;
    QXmlStreamReader m_xml;
    TRepTemplate* m_t = nullptr;
    // What compile works with at the moment: readBandBody sets both members, and readGroup sets
    // the dataset for the group's expression.
    QString m_dataset = QStringLiteral("SQL01");
    QString m_defaultScope = QStringLiteral("REPORT");
    QList<qint64> m_aggregateOffsets;
};

} // namespace

TRepTemplate TRepTemplate::load(const QByteArray& xml, const QString& name)
{
    TLoader loader(xml, name);
    return loader.run();
}

// The file name without its last extension serves as the name until the template gives its own:
// "invoice.a4.xml" becomes invoice.a4. A file that cannot be opened throws, as a faulty template
// does.
TRepTemplate TRepTemplate::loadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EQorError(QStringLiteral("Report template %1 cannot be read: %2").arg(path, f.errorString()));
    return load(f.readAll(), QFileInfo(path).completeBaseName());
}

// Ignores case and answers null when no dataset has the name. The result points into the datasets
// list, so it must not be kept while datasets are still being appended.
const TRepDatasetDef* TRepTemplate::dataset(const QString& name) const
{
    for (const TRepDatasetDef& d : datasets)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}
