#include "contour/modelgl/openglchecker.h"

#include "platform/exceptions.h"

#include <GL/gl.h>

#include <string>

namespace ContourSpace
{

unsigned COpenGLChecker::NewList(int aCount)
{
    const GLuint first = glGenLists(aCount);
    if (first == 0)
        return 0;  // a range at 0 would later delete lists that others own
    glNewList(first, GL_COMPILE);
    m_ranges.push_back({first, aCount});
    return first;
}

void COpenGLChecker::DeleteList(unsigned aFirst, int aCount)
{
    const int i = IndexOf(aFirst);
    if (i < 0)
        throw CInvalidArgException("display list " + std::to_string(aFirst) + " is not registered");
    m_ranges.erase(m_ranges.begin() + i);
    glDeleteLists(aFirst, aCount);
}

int COpenGLChecker::IndexOf(unsigned aFirst) const
{
    for (size_t i = 0; i < m_ranges.size(); ++i)
        if (m_ranges[i].first == aFirst)
            return static_cast<int>(i);
    return -1;
}

} // namespace ContourSpace
