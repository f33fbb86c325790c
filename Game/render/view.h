// View matrix utilities: stand-in until the module is built.
#pragma once

// An orthographic projection from left to right and bottom to top (depth -1 to 1).
void viewOrtho2D(double left, double right, double bottom, double top);
