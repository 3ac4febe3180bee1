/*
 * Turns a pixel density into a display step and scales grid heights by its factor.
 */
#include "common/DisplayScale.h"

#include <cmath>

namespace ww {

DisplayScale displayScaleForPpi(int ppi) {
    if (ppi <= 109)
        return {96, 1.0};
    if (ppi <= 132)
        return {120, 1.25};
    if (ppi <= 156)
        return {144, 1.5};
    if (ppi <= 180)
        return {168, 1.75};
    return {192, 2.0};
}

int gridHeight(int rowCount, int maxHeight, double factor) {
    // 10 rows at 1.25 give 250; a maxHeight of 180 caps them at 225.
    const int height = int(std::lround(rowCount * 20 * factor));
    const int cap = int(std::lround(maxHeight * factor));
    return height >= cap ? cap : height;
}

} // namespace ww
