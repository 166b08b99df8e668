#pragma once
// The style and image repository: named image lists that screens and the
// status-message painter draw from. It has no behaviour of its own.
#include <QIcon>
#include <QList>
#include <QMap>
#include <QString>

class TsData {
public:
    TsData();
    // The icon at an index of a named image list; a null icon when absent.
    QIcon Image(const QString& list, int index) const;
    void SetImages(const QString& list, const QList<QIcon>& icons) { m_lists[list] = icons; }

private:
    QMap<QString, QList<QIcon>> m_lists;
};

namespace qor {
extern TsData* sData;
}
