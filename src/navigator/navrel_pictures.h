#pragma once
// The navigator's pictures, made by pictures/make_pictures.py and built into the library, and
// the settings its flat buttons share.
#include "platform/host/picture.h"
#include "platform/host/property_bag.h"

namespace navigator {

// The 16 x 16 picture of toolbar button `index` (0 to 10); button 5 has that of button 0.
platform::PicturePtr toolbarPicture(int index);
// The 8 x 9 pictures of the panels' close buttons: the cross and the bar.
platform::PicturePtr closeCrossPicture();
platform::PicturePtr closeBarPicture();

// Style 0, BackColor &H00C0C0C0&, MaskColor &H8000000F&, "MS Sans Serif" 8.25 and the picture:
// what a navigator's button is restored from, so that it draws once.
platform::PropertyBag navigatorButtonBag(const platform::PicturePtr& picture, bool showFlatGrey);

}  // namespace navigator
