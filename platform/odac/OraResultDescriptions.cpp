/*
 * Keeps result descriptions by shape; a pointer from find() holds until the next insert or clear,
 * as a full table is emptied whole.
 */
#include "platform/odac/OraResultDescriptions.h"

const OraResultDescription *OraResultDescriptions::find(const QByteArray &shape) const
{
    const auto it = m_descriptions.constFind(shape);
    return it == m_descriptions.constEnd() ? nullptr : &*it;
}

void OraResultDescriptions::insert(const QByteArray &shape, const OraResultDescription &description)
{
    if (m_descriptions.size() >= MaxShapes)
        m_descriptions.clear();
    m_descriptions.insert(shape, description);
}
