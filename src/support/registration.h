#pragma once

namespace support {

// Publishes the library's support classes ("Tavrion.objTimer") in the class registry. Loading
// the library and making a timer do so; calling it again does nothing.
void registerSupportClasses();

}  // namespace support
