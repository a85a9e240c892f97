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

// Every message box shown from now on, as "MsgBox Title: prompt" (its lines joined by " / ")
// before it is shown, and the answer given after: a binding mistake, a refused save.
void logMessageBoxes(std::function<void(const QString& line)> line);

}  // namespace tavrion_app
