#pragma once
// The pictures the effects sheet and the benchmark draw: made in code so that nothing outside
// the repository is needed.
#include "platform/host/colors.h"
#include "platform/host/picture.h"

namespace effects::samples {

// The colour that the sample bitmap's background uses and that callers pass as the mask.
constexpr platform::OleColor BitmapMask = platform::rgb(192, 192, 192);

// 16 x 16 bitmap: a light-grey background (BitmapMask) around a dark-outlined document with a
// red corner, a blue line of "text" and a white page.
platform::PicturePtr bitmap16();
// 16 x 16 icon with alpha: a green disc with a dark rim and a yellow highlight, transparent corners.
platform::PicturePtr icon16();

}  // namespace effects::samples
