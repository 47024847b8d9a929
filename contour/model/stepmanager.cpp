#include "contour/model/stepmanager.h"

namespace ContourSpace
{

// Schema 0, read whatever schema a file declares: the list never changed.
KX_IMPLEMENT_SERIAL_VERSIONABLE(CSymetryManager, CObject, "CSymetryManager", 0)
KX_IMPLEMENT_SERIAL_VERSIONABLE(CSim3DManager, CObject, "CSim3DManager", 0)

} // namespace ContourSpace
