/*
 * Disconnects a receiver from all its descendants, which findChildren collects recursively by
 * default.
 */
#include "SysTeardown.h"

#include <QObject>

void sg_DisconnectFrom(QObject* receiver)
{
    const QList<QObject*> children = receiver->findChildren<QObject*>();
    for (QObject* child : children)
        QObject::disconnect(child, nullptr, receiver, nullptr);
}
