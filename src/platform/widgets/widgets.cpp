#include "platform/widgets/widgets.h"

#include "platform/host/class_registry.h"
#include "platform/widgets/check_3d.h"
#include "platform/widgets/check_box.h"
#include "platform/widgets/click_label.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/command_button.h"
#include "platform/widgets/drop_down_list.h"
#include "platform/widgets/frame.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "platform/widgets/line.h"
#include "platform/widgets/list_box.h"
#include "platform/widgets/mask_edit.h"
#include "platform/widgets/panel_3d.h"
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
    static bool done = false;
    if (done) return;
    done = true;
    qRegisterMetaType<PicturePtr>();
    add<TextBox>("TextBox");
    add<Label>("Label");
    add<ListBox>("ListBox");
    add<ComboBox>("ComboBox");
    add<CheckBox>("CheckBox");
    add<OptionButton>("OptionButton");
    add<CommandButton>("CommandButton");
    add<Frame>("Frame");
    add<Line>("Line");
    add<Image>("Image");
    add<Panel3D>("Panel3D");
    add<DropDownList>("DropDownList");
    add<ClickLabel>("ClickLabel");
    add<Check3D>("Check3D");
    add<Option3D>("Option3D");
    add<MaskEdit>("MaskEdit");
    add<DateEdit>("DateEdit");
}

namespace {
// Loading the library publishes the classes, so that a form may name them before any widget
// exists. Every widget's constructor calls registerWidgetClasses(), which keeps this file in
// any program that makes widgets.
[[maybe_unused]] const bool registeredOnLoad = (registerWidgetClasses(), true);
}  // namespace

}  // namespace platform
