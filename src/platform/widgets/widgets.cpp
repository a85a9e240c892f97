#include "platform/widgets/widgets.h"

#include "platform/host/class_registry.h"
#include "platform/widgets/command_button.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "platform/widgets/line.h"
#include "platform/widgets/text_box.h"

namespace platform {

namespace {

template <class T>
void add(const char* progId) {
    ClassInfo info;
    info.progId = QString::fromLatin1(progId);
    info.meta = &T::staticMetaObject;
    info.create = [](QWidget* parent) -> Control* { return new T(parent); };
    ClassRegistry::instance().add(std::move(info));
}

}  // namespace

void registerWidgetClasses() {
    qRegisterMetaType<PicturePtr>();
    add<TextBox>("TextBox");
    add<Label>("Label");
    add<CommandButton>("CommandButton");
    add<Line>("Line");
    add<Image>("Image");
}

}  // namespace platform
