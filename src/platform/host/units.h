#pragma once
// Twips (1/1440 inch), pixels at the logical 96 DPI and HIMETRIC (2540 per inch).
// The one conversion helper the whole system uses.
#include <cmath>

namespace platform::units {

constexpr int TwipsPerPixel = 15;
constexpr int TwipsPerInch = 1440;
constexpr int PixelsPerInch = 96;
constexpr int HimetricPerInch = 2540;

// Whole pixels from twips, rounding to the nearest pixel (halves away from zero).
inline int twipsToPixels(double twips) { return int(std::lround(twips / TwipsPerPixel)); }
inline double twipsToPixelsF(double twips) { return twips / TwipsPerPixel; }
constexpr int pixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }
inline double himetricToPixelsF(double himetric) { return himetric * PixelsPerInch / HimetricPerInch; }
inline int himetricToPixels(double himetric) { return int(std::lround(himetricToPixelsF(himetric))); }
inline double pixelsToHimetric(double pixels) { return pixels * HimetricPerInch / PixelsPerInch; }
inline double himetricToTwips(double himetric) { return himetric * TwipsPerInch / HimetricPerInch; }
inline double twipsToHimetric(double twips) { return twips * HimetricPerInch / TwipsPerInch; }

}  // namespace platform::units
