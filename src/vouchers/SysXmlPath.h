#pragma once
// A small walker over an XML document for the location paths the air-time
// switch's replies are read with (Qt 6 keeps no XPath engine):
//   "//a/b/c"  every element c that is a child of a b that is a child of an
//              a anywhere in the document, in document order;
//   "/a/b"     the same from the root element a.
// Steps are element names; nothing else of XPath is understood.
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

QList<QDomElement> xml_Select(const QDomDocument& doc, const QString& path);
// The first element the path selects; a null element when none.
QDomElement xml_SelectFirst(const QDomDocument& doc, const QString& path);
