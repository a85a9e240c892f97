/*
 * Fills the class registry with the widgets a form may name. For each class,
 * registerWidgetClasses() calls add<T>(), which packs the Qt meta-object, a function that creates
 * the widget, a default size and the help for form authors into one ClassInfo and hands it to the
 * registry. No widget is created on the way. The work is done once per program, on whichever call
 * comes first. The help repeats number codes that the widget classes define, so a change to a code
 * there needs the same change in the texts here.
 */
#include "platform/widgets/widgets.h"

#include "platform/host/class_registry.h"

#include <QCoreApplication>
#include <initializer_list>
#include <utility>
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

using Help = std::initializer_list<std::pair<const char*, const char*>>;

// `summary` and `example` (a [[control]] block) are what the reference for form authors shows,
// with what each of the class's own properties does; a new control is `size` twips.
template <class T>
void add(const char* progId, const char* summary, const char* example, QSize size, Help help) {
    // T must derive from Control, take its parent in the constructor and carry Q_OBJECT itself:
    // without the macro, T::staticMetaObject would be the one inherited from its base, and the
    // entry would describe the wrong class.
    ClassInfo info;
    info.progId = QString::fromLatin1(progId);
    // The address of static data, so it stays valid for as long as the code is loaded and needs no
    // owner.
    info.meta = &T::staticMetaObject;
    // The lambda captures nothing; the class is fixed by T. The new widget belongs to the parent
    // passed in, by Qt's rule for children.
    info.create = [](QWidget* parent) -> Control* { return new T(parent); };
    info.summary = QString::fromUtf8(summary);
    // UTF-8 and not Latin-1, as the examples may hold accented names: the one for ComboBox binds
    // to the field "Città".
    info.example = QString::fromUtf8(example);
    info.newSize = size;
    // Copies the texts, as the list behind help lives only until the call to add() ends. The names
    // are plain strings that the compiler does not compare with the Q_PROPERTY declarations, so
    // renaming a property means renaming its entry here too.
    for (const auto& [name, text] : help) info.propertyHelp.push_back({QString::fromLatin1(name), QString::fromUtf8(text)});
    ClassRegistry::instance().add(std::move(info));
}

// Texts that several classes share; new wording reaches each class that names the constant.
// QT_TRANSLATE_NOOP leaves the string as it is and only marks it for Qt's translation tools, so a
// translation has to be looked up under the same context and the same source text. Being plain
// pointers to literals, the constants are ready before any code runs, which matters because the
// registration runs while the library loads.
const char* const CaptionWithKey = QT_TRANSLATE_NOOP("platform::PropertyHelp", "Its text; & before a letter underlines it and makes Alt with that letter its access key (&& shows one &).");
const char* const TextAlignment = QT_TRANSLATE_NOOP("platform::PropertyHelp", "Where the text lies: 0 left, 1 right, 2 centre.");
// For the check and option classes, where 1 moves the box and not the text; TextAlignment is the
// one for text.
const char* const BoxAlignment = QT_TRANSLATE_NOOP("platform::PropertyHelp", "Where the box lies: 0 left of the caption, 1 right of it.");
const char* const Single = QT_TRANSLATE_NOOP("platform::PropertyHelp", "0 no border, 1 a single line around it.");
const char* const LockedText = QT_TRANSLATE_NOOP("platform::PropertyHelp", "The user can read and select the text but not change it.");
const char* const ListStyle = QT_TRANSLATE_NOOP("platform::PropertyHelp", "0 the user types a text or picks one from the list, 2 the user picks one from the list.");
// Counts from 0, so the last entry of a list of three is 2.
const char* const ListIndex = QT_TRANSLATE_NOOP("platform::PropertyHelp", "The entry selected, from 0; -1 none. Not saved with the form.");
const char* const ListCount = QT_TRANSLATE_NOOP("platform::PropertyHelp", "How many entries the list holds.");
// Three states, hence a number; OptionValue below describes a true or false value.
const char* const CheckValue = QT_TRANSLATE_NOOP("platform::PropertyHelp", "0 unchecked, 1 checked, 2 greyed (neither).");
const char* const OptionValue = QT_TRANSLATE_NOOP("platform::PropertyHelp", "True for the chosen one; choosing it clears the others in its container.");

}  // namespace

// May be called as often as wanted: calls after the first return at once, so no class is added
// twice.
void registerWidgetClasses() {
    static bool done = false;
    if (done) return;
    // Set before the first add(), so that a call coming back in while the classes are being added
    // does not start again.
    done = true;
    // Enters PicturePtr in Qt's run-time table of types before the classes are added, so that the
    // type can be found by its name.
    qRegisterMetaType<PicturePtr>();
    // Sizes are twips, 1440 to the inch: at 96 dpi a pixel is 15 twips, so 2055 by 345 is 137 by
    // 23 pixels. The raw string ends at the first closing parenthesis followed by a quote, so an
    // example must not contain that pair. SelStart, SelLength and SelText are documented as not
    // saved because TextBox declares them STORED false.
    add<TextBox>("TextBox", "A text box of one line, or of several with `MultiLine`; bindable to a field.",
        R"([[control]]
Class = "TextBox"
Name = "txtNome"
Left = 1500
Top = 300
Width = 4000
Height = 345
DataSource = "Data1"   # the data control it is bound to
DataField = "Nome"     # the field it shows
MaxLength = 40         # 0: no limit
)",
        {2055, 345},
        {{"Text", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The text in the box.")},
         {"MaxLength", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The most characters the user may type; 0 for no limit.")},
         {"MultiLine", QT_TRANSLATE_NOOP("platform::PropertyHelp", "Several lines: Enter begins a new one, and long lines wrap.")},
         {"Locked", LockedText},
         {"Alignment", TextAlignment},
         {"BorderStyle", Single},
         {"SelStart", QT_TRANSLATE_NOOP("platform::PropertyHelp", "Where the selection begins, from 0; not saved with the form.")},
         {"SelLength", QT_TRANSLATE_NOOP("platform::PropertyHelp", "How many characters are selected; not saved with the form.")},
         {"SelText", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The selected text; not saved with the form.")}});
    // The example fits the one for TextBox: both have their middle at 472.5 twips (345 + 255 / 2
    // and 300 + 345 / 2), and the label ends at 1395, 105 twips before the box begins.
    add<Label>("Label", "A caption on the form, optionally sized to its text; bindable to show a field. `Alignment` 0 left, 1 right, 2 centre; `BackStyle` 0 transparent, 1 opaque; `BorderStyle` 0 none, 1 fixed single.",
        R"([[control]]
Class = "Label"
Name = "lblNome"
Left = 240
Top = 345
Width = 1155
Height = 255
Caption = "Nome"
Alignment = 1          # right
BackStyle = 0          # transparent
)",
        {1215, 255},
        {{"Caption", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The text it shows; & before a letter makes Alt with that letter focus the control it captions (&& shows one &).")},
         {"AutoSize", QT_TRANSLATE_NOOP("platform::PropertyHelp", "Sizes the label to its text.")},
         {"Alignment", TextAlignment},
         {"BackStyle", QT_TRANSLATE_NOOP("platform::PropertyHelp", "0 transparent: what lies under it shows; 1 opaque, in its BackColor.")},
         {"WordWrap", QT_TRANSLATE_NOOP("platform::PropertyHelp", "With AutoSize, keeps the width and wraps the text, growing down.")},
         {"BorderStyle", Single},
         {"Buddy", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The control it captions, by name, which its access key focuses; empty: the data-entry control after it in the tab order.")},
         {"UseMnemonic", QT_TRANSLATE_NOOP("platform::PropertyHelp", "Whether & marks an access key; false shows every & as it is.")}});
    // The example sets its own Width and Height, 2400 by 1500, in place of the default size of
    // 1935 by 1035.
    add<ListBox>("ListBox", "A list of texts with one or many selected (`MultiSelect` 0 one, 1 simple, 2 extended), in one column or in `Columns` side by side; bindable.",
        R"([[control]]
Class = "ListBox"
Name = "lstCitta"
Left = 240
Top = 240
Width = 2400
Height = 1500
MultiSelect = 1        # a click selects or clears an entry
)",
        {1935, 1035},
        {{"Columns", QT_TRANSLATE_NOOP("platform::PropertyHelp", "0 one column that scrolls down; more, that many columns side by side, scrolling across.")},
         {"MultiSelect", QT_TRANSLATE_NOOP("platform::PropertyHelp", "0 one entry selected, 1 a click selects or clears each entry, 2 Shift and Ctrl extend the selection.")},
         {"ListIndex", ListIndex},
         {"ListCount", ListCount},
         {"SelCount", QT_TRANSLATE_NOOP("platform::PropertyHelp", "How many entries are selected.")},
         {"Text", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The selected entry's text.")}});
    // The examples for TextBox, ComboBox, CheckBox, MaskEdit and DateEdit share Left = 1500 and
    // follow each other downwards, so they can go on one form without overlapping: the text box
    // ends at 645, this one starts at 720.
    add<ComboBox>("ComboBox", "An editable drop-down (`Style` 0) or a drop-down list (`Style` 2); bindable.",
        R"([[control]]
Class = "ComboBox"
Name = "cboCitta"
Left = 1500
Top = 720
Width = 1800
Height = 315
Style = 2              # a drop-down list: the text is one of its entries
DataSource = "Data1"
DataField = "Città"
)",
        {1935, 315},
        {{"Text", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The text in its box.")},
         {"Style", ListStyle},
         {"Locked", LockedText},
         {"ListIndex", ListIndex},
         {"ListCount", ListCount}});
    // Value is a number here, so the example writes 1 and not true. The & in "&Privato" makes
    // Alt+P its access key.
    add<CheckBox>("CheckBox", "A check box: `Value` 0 unchecked, 1 checked, 2 grayed; bindable.",
        R"([[control]]
Class = "CheckBox"
Name = "chkPrivato"
Left = 1500
Top = 1140
Width = 1500
Height = 255
Caption = "&Privato"
Value = 1
)",
        {1575, 255},
        {{"Caption", CaptionWithKey},
         {"Value", CheckValue},
         {"Alignment", BoxAlignment}});
    // Value is true or false, unlike that of CheckBox. Exclusion works per container, so two
    // independent groups on one form need two containers.
    add<OptionButton>("OptionButton", "An option button: those of one container exclude each other; bindable.",
        R"([[control]]
Class = "OptionButton"
Name = "optCasa"
Left = 240
Top = 240
Width = 1500
Height = 255
Caption = "&Casa"
Value = true
)",
        {1575, 255},
        {{"Caption", CaptionWithKey},
         {"Value", OptionValue},
         {"Alignment", BoxAlignment}});
    // The default size, 1215 by 375 twips, is 81 by 25 pixels at 96 dpi.
    add<CommandButton>("CommandButton", "A push button; `Default` answers Enter on the form, `Cancel` Esc.",
        R"([[control]]
Class = "CommandButton"
Name = "cmdOK"
Left = 5400
Top = 2400
Width = 1215
Height = 375
Caption = "OK"
Default = true
)",
        {1215, 375},
        {{"Caption", CaptionWithKey},
         {"Default", QT_TRANSLATE_NOOP("platform::PropertyHelp", "Enter on the form presses it, unless the focused control takes Enter itself.")},
         {"Cancel", QT_TRANSLATE_NOOP("platform::PropertyHelp", "Esc on the form presses it.")}});
    // Caption has a text of its own instead of CaptionWithKey, as it is the title on the border;
    // other controls name the frame in their Container.
    add<Frame>("Frame", "A captioned group box that other controls are placed in (with `Container`).",
        R"([[control]]
Class = "Frame"
Name = "fraIndirizzo"
Left = 120
Top = 120
Width = 5000
Height = 1600
Caption = "Indirizzo"
)",
        {2655, 1575},
        {{"Caption", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The title on its border; & before a letter makes it an access key.")},
         {"BorderStyle", Single}});
    // The empty braces give an invalid QSize, -1 by -1: a line has no default size, as its two end
    // points determine its extent. The points are twips but BorderWidth is pixels. With Y1 equal
    // to Y2 the example is horizontal, 7440 twips or 496 pixels long at 96 dpi.
    add<Line>("Line", "A straight line between two points of its container, in twips. `BorderStyle` 0 transparent, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 inside solid.",
        R"([[control]]
Class = "Line"
Name = "Line1"
X1 = 120
Y1 = 960
X2 = 7560
Y2 = 960
BorderColor = "&H00808080&"
)",
        {},
        {{"X1", QT_TRANSLATE_NOOP("platform::PropertyHelp", "Where the line starts, across its container, in twips.")},
         {"Y1", QT_TRANSLATE_NOOP("platform::PropertyHelp", "Where the line starts, down its container, in twips.")},
         {"X2", QT_TRANSLATE_NOOP("platform::PropertyHelp", "Where the line ends, across its container, in twips.")},
         {"Y2", QT_TRANSLATE_NOOP("platform::PropertyHelp", "Where the line ends, down its container, in twips.")},
         {"BorderColor", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The colour of the line.")},
         {"BorderStyle", QT_TRANSLATE_NOOP("platform::PropertyHelp", "0 transparent, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 inside solid.")},
         {"BorderWidth", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The line's thickness, in pixels.")}});
    // Picture is commented out in the example, so the rest can be used without having a logo.png
    // beside the form.
    add<Image>("Image", "Shows a bitmap or an icon, at its own size or stretched to the control.",
        R"([[control]]
Class = "Image"
Name = "imgLogo"
Left = 120
Top = 120
Width = 960
Height = 960
Stretch = true
BorderStyle = 1        # fixed single
# Picture = { File = "logo.png" }   # relative to the form file
)",
        {975, 975},
        {{"Picture", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The bitmap or icon it shows.")},
         {"Stretch", QT_TRANSLATE_NOOP("platform::PropertyHelp", "Stretches the picture to the control's size; otherwise the picture keeps its own.")},
         {"BorderStyle", Single}});
    // The example gives no Left, Top or Width, because layoutAligned() sets them for an aligned
    // panel and takes only its height: 375 twips, 25 pixels at 96 dpi, put the panel at y 275 in a
    // container 300 pixels high. The codes in the texts are the values of the enums in Panel3D.
    add<Panel3D>("Panel3D", "A container with raised or inset bevels and a centred caption; `Align` 0 none, 1 top, 2 bottom (an aligned panel spans its container's width); bevels 0 none, 1 inset, 2 raised.",
        R"([[control]]
Class = "Panel3D"
Name = "pnlStato"
Height = 375
Align = 2              # at the bottom, full width
BevelOuter = 1         # inset
Caption = "Pronto"
)",
        {2655, 975},
        {{"Align", QT_TRANSLATE_NOOP("platform::PropertyHelp", "0 where it is placed; 1 along its container's top, 2 along its bottom, spanning its width.")},
         {"Caption", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The text centred on it.")},
         {"BevelInner", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The inner bevel: 0 none, 1 inset, 2 raised.")},
         {"BevelOuter", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The outer bevel: 0 none, 1 inset, 2 raised.")},
         {"BevelWidth", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The width of each bevel, in pixels.")},
         {"BorderWidth", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The space between the two bevels, in pixels.")}});
    // Shares the texts for Style, ListIndex and ListCount with ComboBox, so wording changed for
    // one must hold for the other.
    add<DropDownList>("DropDownList", "A drop-down list whose text is one of its entries (`Style` 2) or one the user may also type (`Style` 0).",
        R"([[control]]
Class = "DropDownList"
Name = "ddlFunzione"
Left = 120
Top = 540
Width = 1095
Height = 315
)",
        {1935, 315},
        {{"Text", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The text in its box.")},
         {"Style", ListStyle},
         {"ListIndex", ListIndex},
         {"ListCount", ListCount}});
    // Colour strings run blue, green, red: FF0000 is blue here, where a web colour would be red.
    add<ClickLabel>("ClickLabel", "A caption that raises `Click` and shows, while hovered, that it can be clicked.",
        R"([[control]]
Class = "ClickLabel"
Name = "lblStampa"
Left = 5880
Top = 600
Width = 1530
Height = 195
Caption = "Stampa voci"
ForeColor = "&H00FF0000&"   # blue
Font = { Name = "DejaVu Sans", Size = 8, Bold = true }
)",
        {1215, 255},
        {{"Caption", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The text it shows, which the user clicks.")},
         {"Alignment", TextAlignment}});
    // Uses the same three help constants as CheckBox, so both classes must keep the same codes for
    // Value and Alignment.
    add<Check3D>("Check3D", "A 3D check box, bevelled in the 3D colours: `Value` 0 unchecked, 1 checked, 2 grayed; `Alignment` 0 box on the left, 1 on the right; bindable.",
        R"([[control]]
Class = "Check3D"
Name = "chkAttivo"
Left = 240
Top = 240
Width = 1500
Height = 255
Caption = "&Attivo"
Value = 1
)",
        {1575, 255},
        {{"Caption", CaptionWithKey},
         {"Value", CheckValue},
         {"Alignment", BoxAlignment}});
    // Takes its help from the constants of OptionButton. The example starts at 600, below the one
    // for Check3D, which ends at 495.
    add<Option3D>("Option3D", "A 3D option button: those of one container exclude each other; bindable.",
        R"([[control]]
Class = "Option3D"
Name = "optCrescente"
Left = 240
Top = 600
Width = 1500
Height = 255
Caption = "&crescente"
Value = true
)",
        {1575, 255},
        {{"Caption", CaptionWithKey},
         {"Value", OptionValue},
         {"Alignment", BoxAlignment}});
    // Names only the common mask characters; the upper and lower case marks and the backslash are
    // accepted as well. The example's mask permits five digits and has no literals, so ClipText
    // would make no difference to what it stores.
    add<MaskEdit>("MaskEdit", "A text box whose input follows a `Mask` (9 a digit required, 0 a digit permitted, A a letter, N a letter or digit, X any character); bindable, storing the literals too unless `ClipText`.",
        R"([[control]]
Class = "MaskEdit"
Name = "mskCap"
Left = 1500
Top = 1560
Width = 900
Height = 345
Mask = "00000"         # a postal code
)",
        {2055, 345},
        {{"Mask", QT_TRANSLATE_NOOP("platform::PropertyHelp", "What may be typed at each place: 9 a digit, 0 a digit or nothing, A a letter, N a letter or digit, X any character; any other character stands as it is.")},
         {"PromptChar", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The character shown where nothing is typed yet.")},
         {"ClipText", QT_TRANSLATE_NOOP("platform::PropertyHelp", "Saves only what was typed, without the mask's own characters.")},
         {"Text", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The text in the box, the mask's own characters included.")},
         {"Locked", LockedText},
         {"Alignment", TextAlignment}});
    // The date has two forms: 31/01/1990 in the box and in Text, 1990-01-31 as the ISO text stored
    // in a field. The example sets Text because Value is not saved with the form.
    add<DateEdit>("DateEdit", "A box for one date, shown as 31/01/2024, with a calendar that drops down; empty is NULL; bindable, storing ISO text.",
        R"([[control]]
Class = "DateEdit"
Name = "dtNato"
Left = 1500
Top = 1980
Width = 1500
Height = 345
Text = "31/01/1990"
)",
        {1500, 345},
        {{"Text", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The date, as it shows (31/01/1990); empty for none.")},
         {"Value", QT_TRANSLATE_NOOP("platform::PropertyHelp", "The date, or empty (NULL) for none; not saved with the form.")},
         {"Locked", LockedText},
         {"Alignment", TextAlignment}});
}

namespace {
// Loading the library publishes the classes, so that a form may name them before any widget
// exists. Every widget's constructor calls registerWidgetClasses(), which keeps this file in
// any program that makes widgets.
[[maybe_unused]] const bool registeredOnLoad = (registerWidgetClasses(), true);
}  // namespace

}  // namespace platform
