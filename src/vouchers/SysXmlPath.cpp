/*
 * Resolves a location path step by step: the first step seeds a list of elements, and each later
 * step replaces that list with the matching children.
 */
#include "SysXmlPath.h"

#include <QStringList>

namespace {

// Tests from itself before its children, so matches come in document order. A match is still
// searched, since an element of the same name may be nested in it.
void descendants(const QDomElement& from, const QString& name, QList<QDomElement>& out)
{
    if (from.tagName() == name)
        out << from;
    for (QDomElement c = from.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        descendants(c, name, out);
}

} // namespace

QList<QDomElement> xml_Select(const QDomDocument& doc, const QString& path)
{
    const bool anywhere = path.startsWith(QLatin1String("//"));
    // "//a/b" loses two characters and "/a/b" one, both giving the steps a and b.
    const QStringList steps = path.mid(anywhere ? 2 : 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QList<QDomElement> current;
    const QDomElement root = doc.documentElement();
    if (steps.isEmpty() || root.isNull())
        return current;
    if (anywhere)
        descendants(root, steps.first(), current);
    else if (root.tagName() == steps.first())
        current << root;
    for (qsizetype i = 1; i < steps.size() && !current.isEmpty(); ++i) {
        QList<QDomElement> next;
        for (const QDomElement& e : current)
            for (QDomElement c = e.firstChildElement(steps[i]); !c.isNull(); c = c.nextSiblingElement(steps[i]))
                next << c;
        current = next;
    }
    return current;
}

QDomElement xml_SelectFirst(const QDomDocument& doc, const QString& path)
{
    const QList<QDomElement> found = xml_Select(doc, path);
    return found.isEmpty() ? QDomElement() : found.first();
}
