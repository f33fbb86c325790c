// View matrix utilities: stand-in until the module is built; the projection
// it sets is already the whole of its work.
#include "render/view.h"

#include "core/calllog.h"
#include "render/gldll.h"

void viewOrtho2D(double left, double right, double bottom, double top)
{
    STANDIN(CALL_LOG_QUIET);
    glDll.glOrtho(left, right, bottom, top, -1.0, 1.0);
}
