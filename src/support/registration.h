#pragma once

namespace support {

// Publishes the library's support classes ("Tavrion.objTimer") in the class registry.
void registerSupportClasses();

}  // namespace support
