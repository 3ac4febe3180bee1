#pragma once

namespace ww {

// Pixel-density class (96 … 192) and display scale factor from a screen's PPI.
struct DisplayScale {
    int densityClass = 96;
    double factor = 1.0;
    // Edge of the small grid icons in pixels for this class.
    int iconSize() const { return densityClass / 6; }
};

DisplayScale displayScaleForPpi(int ppi);

// Grid height: rows (title row included) × 20 × factor, at most maxHeight × factor.
int gridHeight(int rowCount, int maxHeight, double factor);

} // namespace ww
