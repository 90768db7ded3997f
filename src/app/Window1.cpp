/*
 * Window1 opens as an empty document window 640 by 480 pixels.
 */
#include "Window1.h"

Window1::Window1() {
    resize(640, 480);
}
