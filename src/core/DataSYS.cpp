/*
 * Looks up icons by list name and index; an unknown list or out-of-range index gives QIcon().
 */
#include "DataSYS.h"

namespace qor {
TsData* sData = nullptr;
}

TsData::TsData() = default;

QIcon TsData::Image(const QString& list, int index) const
{
    const auto it = m_lists.constFind(list);
    if (it == m_lists.constEnd() || index < 0 || index >= it->size())
        return QIcon();
    return it->at(index);
}
