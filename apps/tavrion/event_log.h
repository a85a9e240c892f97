#pragma once
// `tavrion run FORM --events`: every event a control of the form raises, one line each, as
// "Name.Event Param=value ...", so that a form's author can follow what a host program would
// receive.
#include <QString>
#include <functional>

namespace platform { class Form; }

namespace tavrion_app {

// Connects to the events of every control of the form: those its class publishes in the class
// registry, or else the signals the control's own classes declare. Each event raised reaches
// `line` as one line; by-reference parameters show their value at raise time. Controls placed
// later are not followed.
void logEvents(platform::Form& form, std::function<void(const QString& line)> line);

}  // namespace tavrion_app
