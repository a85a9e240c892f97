#pragma once
// Twips (1/1440 inch), pixels at the logical 96 DPI and HIMETRIC (2540 per inch).
// The one conversion helper the whole system uses.
#include <algorithm>
#include <climits>
#include <cmath>

namespace platform::units {

constexpr int TwipsPerPixel = 15;
constexpr int TwipsPerInch = 1440;
constexpr int PixelsPerInch = 96;
constexpr int HimetricPerInch = 2540;

// The limits of form geometry, in pixels. No screen shows more than MaxSize pixels across, so
// no form or control is larger; and no position lies beyond MaxCoordinate either way of its
// container's origin, the 16-bit range the drawing code computes in. Values set from code are
// clamped to them (a larger control would take gigabytes to draw, and its twips would no longer
// fit an int when read back); a form file that goes beyond them is refused.
constexpr int MaxSize = 8192;
constexpr int MaxCoordinate = 32767;
constexpr int MaxSizeTwips = MaxSize * TwipsPerPixel;
constexpr int MaxCoordinateTwips = MaxCoordinate * TwipsPerPixel;

// An int from a double, the out-of-range values (and NaN) taking the nearest end.
inline int saturate(double v) {
    if (!(v > double(INT_MIN))) return INT_MIN;
    if (v >= double(INT_MAX)) return INT_MAX;
    return int(v);
}

// Whole pixels from twips, rounding to the nearest pixel (halves away from zero).
inline int twipsToPixels(double twips) { return saturate(std::round(twips / TwipsPerPixel)); }
inline double twipsToPixelsF(double twips) { return twips / TwipsPerPixel; }
constexpr int pixelsToTwips(int pixels) {
    return int(std::clamp<long long>(static_cast<long long>(pixels) * TwipsPerPixel, INT_MIN, INT_MAX));
}
// A position or a size in twips brought within the limits.
constexpr int clampPosition(int twips) { return std::clamp(twips, -MaxCoordinateTwips, MaxCoordinateTwips); }
constexpr int clampSize(int twips) { return std::clamp(twips, 0, MaxSizeTwips); }
inline double himetricToPixelsF(double himetric) { return himetric * PixelsPerInch / HimetricPerInch; }
inline int himetricToPixels(double himetric) { return saturate(std::round(himetricToPixelsF(himetric))); }
inline double pixelsToHimetric(double pixels) { return pixels * HimetricPerInch / PixelsPerInch; }
inline double himetricToTwips(double himetric) { return himetric * TwipsPerInch / HimetricPerInch; }
inline double twipsToHimetric(double twips) { return twips * HimetricPerInch / TwipsPerInch; }

}  // namespace platform::units
