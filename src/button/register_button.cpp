/*
 * Describes axButton to the class registry: its program id, a function that creates it, its
 * properties, methods and events, the names of its enumeration values and a sample form entry.
 * Registration is started by a static initializer when the library loads, or by a button's
 * constructor if that comes first, and a flag turns later calls into no-ops. Small helpers build
 * the member records, so that the table stays at one line per member.
 */
#include "button/ax_button.h"
#include "button/button_accessible.h"

#include "platform/host/class_registry.h"

namespace button {

namespace {
using platform::MemberInfo;

// The record takes help before type, while this function takes type before help. Both are strings,
// so a swapped pair would still compile. The texts are read as Latin-1.
MemberInfo prop(const char* name, qint32 dispid, const char* type, const char* help) {
    return {QString::fromLatin1(name), MemberInfo::Property, dispid, QString::fromLatin1(help), QString::fromLatin1(type)};
}
// The empty last field is the type, which only properties fill in.
MemberInfo method(const char* name, qint32 dispid, const char* help) {
    return {QString::fromLatin1(name), MemberInfo::Method, dispid, QString::fromLatin1(help), QString()};
}
// Event ids run from 1 to 11 in a sequence of their own, apart from the ids of properties and
// methods.
MemberInfo event(const char* name, qint32 memid, const char* help) {
    return {QString::fromLatin1(name), MemberInfo::Event, memid, QString::fromLatin1(help), QString()};
}
// Works on its own copy of the record and returns it, so it can wrap a prop() call inside the
// table. Members not wrapped keep the default that MemberInfo gives to persisted.
MemberInfo unsaved(MemberInfo m) {
    m.persisted = false;
    return m;
}
}  // namespace

void registerButtonClasses() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so that a nested call made during registration returns at once
    // instead of adding the class twice.
    done = true;
    // Tied to registration so that the accessibility factory is in place as soon as the class is
    // known.
    installAccessibleFactory();
    platform::ClassInfo info;
    info.progId = QString::fromLatin1(axButton::ProgId);
    info.meta = &axButton::staticMetaObject;
    // The explicit return type makes the lambda yield the base pointer; left to deduction it would
    // return axButton*.
    info.create = [](QWidget* parent) -> platform::Control* { return new axButton(parent); };
    info.userControl = true;
    info.defaultInterface = QStringLiteral("_axButton");
    info.eventInterface = QStringLiteral("__axButton");
    // Each property or method has an id that no other one in the table uses; a new member needs a
    // free one that fits a signed 32-bit integer. The types "vbuStyle" and "envbuPictureAlign"
    // repeat the names of the enumerations listed further down, so rename them in both places.
    info.members = {
        prop("BackColor", -501, "Color", "Returns/sets the background color used to display text and graphics in an object."),
        prop("ForeColor", 0x68030010, "Color", "Returns/sets the foreground color used to display text and graphics in an object."),
        prop("Enabled", 0x6803000F, "Boolean", "Returns/sets a value that determines whether an object can respond to user-generated events."),
        prop("Font", -512, "Font", "Returns a Font object."),
        method("Refresh", 0x60030014, "Forces a complete repaint of a object."),
        prop("Picture", 0x6803000E, "Picture", "Image to be displayed on the button."),
        prop("PictureAlign", 0x6803000D, "envbuPictureAlign", "Specifies alignment of the picture property."),
        prop("Caption", -518, "String", "Text displayed on the face of the button."),
        prop("MaskColor", 0x6803000C, "Color", "Sets/gets mask color to use when drawing picture"),
        prop("Style", 0x6803000B, "vbuStyle", "Gets/Sets the style of the button"),
        prop("DropDown", 0x6803000A, "Boolean", "Determines whether or not to display the Drop Down Button."),
        prop("ColorLightShadow", 0x68030009, "Color", "Sets/gets color of border light shadow"),
        prop("ColorDarkShadow", 0x68030008, "Color", "Sets/gets color of border 3D dark shadow"),
        prop("ColorHighlight", 0x68030007, "Color", "Sets/gets color of border 3D highlight"),
        method("ShowAbout", -552, "Show about box"),
        prop("DownPicture", 0x68030006, "Picture", "Sets/gets picture to be displayed if button is pushed"),
        prop("FlatPicture", 0x68030005, "Picture", "Sets/gets picture to display when mouse is not over button (Cool button only)"),
        prop("ShowFlatGrey", 0x68030004, "Boolean", "Sets/gets a value to determine if picture is drawn in greyscale when mouse is not over button"),
        prop("ButtonGroup", 0x68030003, "String", ""),
        prop("ButtonGroupDefault", 0x68030002, "Boolean", ""),
        prop("ButtonGroupDefault2", 0x68030001, "Boolean", ""),
        unsaved(prop("Value", 0x68030000, "Boolean", "")),
        event("MouseEnter", 1, "Fires when the mouse cursor enters the boundaries of the control."),
        event("MouseExit", 2, "Fires when the mouse leaves the boundaries of the control."),
        event("DropDownClick", 3, "Fires whenever the Drop Down Button is Clicked."),
        event("Click", 4, "Occurs when the user presses and then releases a mouse button over an object."),
        event("DblClick", 5, "Occurs when the user presses and releases a mouse button and then presses and releases it again over an object."),
        event("KeyDown", 6, "Occurs when the user presses a key while an object has the focus."),
        event("KeyPress", 7, "Occurs when the user presses and releases an ANSI key."),
        event("KeyUp", 8, "Occurs when the user releases a key while an object has the focus."),
        event("MouseDown", 9, "Occurs when the user presses the mouse button while an object has the focus."),
        event("MouseMove", 10, "Occurs when the user moves the mouse."),
        event("MouseUp", 11, "Occurs when the user releases the mouse button while an object has the focus."),
    };
    // Numbers the names by position from 0: "Cool Button" gets 0, "Toolbar Button" 1, and
    // "Standard Button", the seventh, gets 6.
    auto named = [](std::initializer_list<const char*> names) {
        QList<QPair<QString, int>> out;
        int v = 0;
        for (const char* n : names) out.push_back({QString::fromLatin1(n), v++});
        return out;
    };
    // The order here fixes the values, so a name inserted in the middle would shift the number of
    // each one after it. Append new names at the end, in step with the enumerations the button
    // code uses.
    info.enums = {
        {QStringLiteral("vbuStyle"), named({"Cool Button", "Toolbar Button", "Seperator", "SeperatorH", "Toolbar Handle",
                                            "Toolbar HandleH", "Standard Button", "Up-Down Button"})},
        {QStringLiteral("envbuPictureAlign"), named({"vbPicLeft", "vbPicRight", "vbPicTop", "vbPicBottom"})},
    };
    info.summary = QStringLiteral("The flat, owner-drawn push button, in eight styles, with a caption, pictures, an optional "
                                  "drop-down part, and toggles (Up-Down Button) that join a ButtonGroup.");
    // The raw string begins right after the parenthesis so that the sample has no blank first
    // line. The text must not contain a closing parenthesis followed by a double quote, which
    // would end it early. The 6 in it is the position of "Standard Button" in the list above.
    info.example = QStringLiteral(R"([[control]]
Class = "Tavrion.axButton"
Name = "sdSalva"
Left = 240
Top = 240
Width = 1455
Height = 420
Caption = "&Salva"            # & marks the access key: Alt+S
Style = "Standard Button"    # or its number, 6
PictureAlign = "vbPicLeft"
# Picture = { File = "pics/save.bmp" }
)");
    // The record is moved into the call, so info must not be read after this line.
    platform::ClassRegistry::instance().add(std::move(info));
}

namespace {
// Loading the library publishes the class, so that a form may name it before any button exists.
// Every button's constructor calls registerButtonClasses(), which keeps this file in any
// program that makes buttons.
[[maybe_unused]] const bool registeredOnLoad = (registerButtonClasses(), true);
}  // namespace

}  // namespace button
