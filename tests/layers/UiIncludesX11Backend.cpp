// A widget that knows a backend: ui is given its desktop through the core's ports instead.
#include "platform/x11/X11Desktop.h"
