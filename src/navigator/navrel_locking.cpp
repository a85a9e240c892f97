// Locking and unlocking the host form's data-entry controls. The controls are chosen by their
// class alone, through the container's type test, and each kind has the one setting that is
// written: Locked for the boxes that keep showing their text, Enabled for the ones that grey,
// and the Locked of the first split for a grid. Every step stands alone: a control that
// refuses a write keeps its state, and the pass goes on with the next kind and the next
// control. Nothing is reported.
#include "navigator/navrel.h"
#include "navigator/navrel_p.h"

#include "button/ax_button.h"
#include "platform/host/class_registry.h"
#include "platform/host/control_collection.h"
#include "platform/host/dispatch.h"

#include <QPointer>
#include <algorithm>
#include <vector>

namespace navigator {

namespace {

enum class Setting { Locked, Enabled, FirstSplitLocked };

struct Kind {
    const char* className;
    Setting setting;
};

// Tested in this order, each row on its own: a class that derives from two of them would get
// both writes.
constexpr Kind kKinds[] = {
    {"TextBox", Setting::Locked},
    {"ListBox", Setting::Enabled},
    {"ClickLabel", Setting::Enabled},
    {"CheckBox", Setting::Enabled},
    {"Check3D", Setting::Enabled},
    {"OptionButton", Setting::Enabled},
    {"Option3D", Setting::Enabled},
    {"ComboBox", Setting::Locked},   // the form's combo box, not the drop-down list
    {"MaskEdit", Setting::Locked},
    {"DataGrid", Setting::FirstSplitLocked},
    {"DateEdit", Setting::Locked},
};

// Runs one step; whatever it throws skips that step alone.
template <class Step>
void standAlone(Step&& step) {
    try {
        step();
    } catch (...) {
    }
}

void write(platform::Control* c, Setting setting, bool locking) {
    switch (setting) {
        case Setting::Locked: platform::setProperty(c, QStringLiteral("Locked"), locking); break;
        case Setting::Enabled: platform::setProperty(c, QStringLiteral("Enabled"), !locking); break;
        case Setting::FirstSplitLocked: {
            // By name, as for any grid of that class: Splits(0), the index a 16-bit integer.
            const QVariant split = platform::getProperty(c, QStringLiteral("Splits"), {QVariant::fromValue(qint16(0))});
            platform::setProperty(split.value<QObject*>(), QStringLiteral("Locked"), locking);
            break;
        }
    }
}

// The pass over the host's controls. A write may run the host's handlers (a control that loses
// the focus as it greys), which may add or delete controls, or delete the form or the
// navigator. So the count is read once and the items are taken, watched, before the first
// write: a control added meanwhile waits for the next pass, a deleted one is skipped, and
// none of the others is skipped because the list shifted under the pass. The pass ends with
// the navigator.
void pass(Navrel* nav, bool locking) {
    const QPointer<Navrel> self(nav);
    platform::ControlCollection* host = nav->hostControls();
    if (!host) return;   // not placed on a form: nothing to lock
    int count = 0;
    try {
        count = host->Count();
    } catch (...) {
        return;   // a list of controls that cannot be read ends the pass, quietly
    }
    std::vector<QPointer<platform::Control>> controls(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) standAlone([&] { controls[size_t(i)] = host->Item(i); });
    for (const QPointer<platform::Control>& c : controls) {
        for (const Kind& k : kKinds) {
            if (!self) return;
            if (!c) break;
            bool is = false;
            standAlone([&] { is = platform::typeIs(c, QString::fromLatin1(k.className)); });
            if (is) standAlone([&] { write(c, k.setting, locking); });
        }
    }
}

}  // namespace

void Navrel::DisattivaDBControlli() {
    const QPointer<Navrel> self(this);
    setControlliDisattivati(true);
    if (!self) return;
    for (int j : {9, 10})
        if (self) standAlone([&] { d->buttons_[j]->setEnabled_(false); });
    if (self) pass(this, true);
}

void Navrel::AttivaDBControlli() {
    const QPointer<Navrel> self(this);
    setControlliDisattivati(false);
    if (!self) return;
    // The toolbar keeps the state its commands last gave it.
    pass(this, false);
}

}  // namespace navigator
