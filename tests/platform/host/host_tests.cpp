// The container: control collections, by-name access, bags, form files, notifications.
#include "common/errors.h"
#include "platform/host/class_registry.h"
#include "platform/host/colors.h"
#include "platform/host/dispatch.h"
#include "platform/host/error.h"
#include "platform/host/form.h"
#include "platform/host/form_file.h"
#include "platform/host/property_bag.h"
#include "platform/host/services.h"
#include "platform/host/test_services.h"
#include "platform/host/units.h"
#include "platform/host/user_control.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;
using tavtest::errorOf;

namespace {

// A plain control with a few published members of each kind.
class Probe : public Control {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int Count READ Count WRITE setCount)
    Q_PROPERTY(bool Flag READ Flag WRITE setFlag)
    Q_PROPERTY(quint32 MaskColor READ MaskColor WRITE setMaskColor)
    Q_PROPERTY(platform::PicturePtr Picture READ Picture WRITE setPicture)
public:
    using Control::Control;
    // Probe stores what it is given with no checks, so any refusal, conversion or clamping a test
    // sees comes from the by-name layer or the form loader.
    QString Caption() const { return caption_; }
    void setCaption(const QString& c) { caption_ = c; }
    int Count() const { return count_; }
    void setCount(int c) { count_ = c; }
    bool Flag() const { return flag_; }
    void setFlag(bool f) { flag_ = f; }
    // Declared as a plain quint32 rather than as a colour type. The form loader still wants a
    // colour here ("red" is refused as not a colour), and the by-name layer must unwrap a Color
    // into it.
    quint32 MaskColor() const { return mask_; }
    void setMaskColor(quint32 m) { mask_ = m; }
    PicturePtr Picture() const { return picture_; }
    void setPicture(const PicturePtr& p) { picture_ = p; }
    // Q_INVOKABLE puts the method in the meta-object, where callMethod can find it as "add" and
    // match it by argument count: {2, 3} gives 5, {1} gives error 438.
    Q_INVOKABLE int Add(int a, int b) { return a + b; }
    // List has no Q_PROPERTY. It forms an indexed property with setList, reached by name with the
    // index as an extra argument. QList::value returns a null string for an index outside the
    // list, so reading an unset element does not fail.
    Q_INVOKABLE QString List(int i) const { return items_.value(i); }
    // Takes the index first and the value last, the shape setProperty needs for an indexed write.
    // The list grows on demand: writing index 2 into an empty list resizes it to 3, leaving
    // elements 0 and 1 as null strings.
    Q_INVOKABLE void setList(int i, const QString& s) {
        if (items_.size() <= i) items_.resize(i + 1);
        items_[i] = s;
    }

private:
    QString caption_;
    int count_ = 0;
    bool flag_ = false;
    // The same value as SysColor::ButtonFace, so an untouched Probe holds a system colour and not
    // a plain RGB one.
    quint32 mask_ = 0x8000000Fu;
    PicturePtr picture_;
    QStringList items_;
};

// A library control: restored and saved through a bag; records its notifications.
class Gadget : public UserControl {
    Q_OBJECT
public:
    using UserControl::UserControl;
    // One entry per notification, in order of arrival and with its arguments in the text. Tests
    // compare entries literally, so changing a format string below breaks them.
    QStringList log;
    // Differs from the "default" that ReadProperties falls back to, so a control that was never
    // restored can be told from one restored from an empty bag.
    QString text = QStringLiteral("new");
    OleColor colour = 0;
    PicturePtr picture;
    QFont fnt;
    int number = 0;
    int mode = 0;
    void InitProperties() override { log << QStringLiteral("InitProperties"); }
    // The keys read here are the ones a form file may set on a Gadget, besides those common to all
    // controls. The loader warns about other keys and picks its "did you mean" suggestion from the
    // known names, so adding a read here changes what the unknown-key tests should expect.
    void ReadProperties(const PropertyBag& b) override {
        log << QStringLiteral("ReadProperties");
        text = b.readString(QStringLiteral("Text"), QStringLiteral("default"));
        // This default must equal the one in WriteProperties. A value equal to the default is left
        // out on writing, so with two different defaults it would come back changed.
        colour = b.readColor(QStringLiteral("Colour"), 0x00C0C0C0u);
        picture = b.readPicture(QStringLiteral("Picture"));
        fnt = b.readFont(QStringLiteral("Font"), QFont());
        // With 7 here and in WriteProperties, a Number of 7 vanishes from the saved form and is
        // restored by this fallback. The round trip test relies on it.
        number = b.readInt(QStringLiteral("Number"), 7);
        mode = b.readInt(QStringLiteral("Mode"), 0);
    }
    // Mirrors ReadProperties key for key. The bag drops a value equal to the default passed with
    // it, so a saved form holds just what departs from the defaults.
    void WriteProperties(PropertyBag& b) override {
        b.write(QStringLiteral("Text"), text, QStringLiteral("default"));
        b.writeColor(QStringLiteral("Colour"), colour, 0x00C0C0C0u);
        // No default is passed: a null picture leaves no key at all, while Picture::empty() is
        // stored and reads back as an object of type None.
        b.writePicture(QStringLiteral("Picture"), picture);
        // An invalid QVariant stands for "no default", since the fallback font in ReadProperties
        // is whatever QFont() is for the running application.
        b.write(QStringLiteral("Font"), fnt, QVariant());
        b.write(QStringLiteral("Number"), number, 7);
        b.write(QStringLiteral("Mode"), mode, 0);
    }
    void Show() override { log << QStringLiteral("Show"); }
    // The argument is a character code, logged as the character itself: Alt+K gives
    // "AccessKeyPress k", and Enter on a default control gives the text followed by a carriage
    // return.
    void AccessKeyPress(int k) override { log << QStringLiteral("AccessKeyPress %1").arg(QChar(k)); }
    void AmbientChanged(const QString& n) override { log << QStringLiteral("AmbientChanged %1").arg(n); }
    void EnterFocus() override { log << QStringLiteral("EnterFocus"); }
    void ExitFocus() override { log << QStringLiteral("ExitFocus"); }
    // The key comes by reference, so an override could change it. This one just logs it and leaves
    // the key as it was.
    void KeyDown(int& k, int s) override { log << QStringLiteral("KeyDown %1 %2").arg(k).arg(s); }
    void KeyPress(int& k) override { log << QStringLiteral("KeyPress %1").arg(k); }
    // Coordinates are in the control's scale mode. QString::arg prints a whole double without
    // decimals, so 4.0 is logged as "4".
    void MouseDown(int b, int s, double x, double y) override { log << QStringLiteral("MouseDown %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y); }
    void MouseUp(int b, int s, double x, double y) override { log << QStringLiteral("MouseUp %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y); }
    void DblClick() override { log << QStringLiteral("DblClick"); }
};

// Fills the process-wide class registry once, however many tests call it. Tests can be filtered or
// reordered, so each one that names a class in a form file or a type test calls this first and
// does not count on an earlier test having done so.
void registerTestClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    // Probe is registered with just its meta-object and factory. It has no member table, so its
    // published Qt properties are what the loader and the by-name layer can see, and its Count
    // takes any integer.
    ClassRegistry::instance().add({QStringLiteral("Probe"), &Probe::staticMetaObject, [](QWidget* p) { return new Probe(p); }});
    ClassInfo g;
    // The part before the dot is the library prefix. The unknown-class test writes plain "gadget"
    // and expects this name to be suggested.
    g.progId = QStringLiteral("Test.Gadget");
    g.meta = &Gadget::staticMetaObject;
    g.create = [](QWidget* p) { return new Gadget(p); };
    // Marks the class as one restored through ReadProperties and saved through WriteProperties,
    // where Probe's values go straight to its Qt properties.
    g.userControl = true;
    // Mode names gdNumber as its type, which ties it to the enumeration below. Serial is published
    // here, but Gadget's bag methods never touch it. That gives the tests a known property which a
    // form file cannot set and which gets its own warning, not a spelling suggestion.
    g.members = {{QStringLiteral("Mode"), MemberInfo::Property, 1, QString(), QStringLiteral("gdNumber")},
                 {QStringLiteral("Serial"), MemberInfo::Property, 2, QString(), QStringLiteral("Long"), false}};
    // Two values that do not start at 0, so 0 and 42 are both refused, and one name with spaces,
    // so tests can check that inner spacing counts.
    g.enums = {{QStringLiteral("gdNumber"), {{QStringLiteral("Sette"), 7}, {QStringLiteral("Otto e mezzo"), 8}}}};
    ClassRegistry::instance().add(g);
    // A control set by name whose member table makes Count an enumeration.
    ClassInfo e{QStringLiteral("Test.Counted"), &Probe::staticMetaObject, [](QWidget* p) { return new Probe(p); }};
    // The class shares Probe's meta-object, so only this table separates the two: Count = 8 loads
    // in both, while Count = 0 is refused for Test.Counted alone.
    e.members = {{QStringLiteral("Count"), MemberInfo::Property, 1, QString(), QStringLiteral("gdNumber")}};
    // The enumerations are repeated in this entry, so that the gdNumber named by Count has its
    // definition in the same ClassInfo.
    e.enums = g.enums;
    ClassRegistry::instance().add(e);
}

}  // namespace

// An Error built from a number alone looks up the standard text for it. A text given to the
// constructor replaces the standard one, as the last check shows for number 5.
TEST(Errors, StandardNumbersHaveTheirTexts) {
    EXPECT_EQ(Error(5).description(), QStringLiteral("Invalid procedure call or argument"));
    EXPECT_EQ(Error(9).description(), QStringLiteral("Subscript out of range"));
    EXPECT_EQ(Error(91).description(), QStringLiteral("Object variable or With block variable not set"));
    EXPECT_EQ(Error(438).description(), QStringLiteral("Object doesn't support this property or method"));
    EXPECT_EQ(Error(457).description(), QStringLiteral("This key is already associated with an element of this collection"));
    EXPECT_EQ(Error(5, QStringLiteral("own")).description(), QStringLiteral("own"));
}

// A system colour is an index marked by the high bit and goes through a table. A plain colour
// keeps its low three bytes, with red in the lowest, which is why 0x00FF0000 is blue.
TEST(Colors, SystemColoursTranslateAndPlainOnesKeepTheirBytes) {
    // Pins the system colours to the Classic set until the end of the test, so the expected RGB
    // values hold wherever it runs.
    const ScopedSystemColorSource classic(SystemColorSource::Classic);
    EXPECT_EQ(translateColor(SysColor::ButtonFace), rgb(192, 192, 192));
    EXPECT_EQ(translateColor(SysColor::ButtonShadow), rgb(128, 128, 128));
    EXPECT_EQ(translateColor(SysColor::Highlight3D), rgb(255, 255, 255));
    EXPECT_EQ(translateColor(SysColor::DarkShadow3D), rgb(0, 0, 0));
    EXPECT_EQ(translateColor(SysColor::ButtonText), rgb(0, 0, 0));
    EXPECT_EQ(translateColor(0x00FF0000u), 0x00FF0000u);   // blue
    // The top byte is dropped when it does not mark a system colour: 0x01123456 becomes
    // 0x00123456.
    EXPECT_EQ(translateColor(0x01123456u), 0x00123456u);
    EXPECT_EQ(colorToText(0x00C0C0C0u), QStringLiteral("&H00C0C0C0&"));
    OleColor c = 0;
    // ASSERT, not EXPECT, because the next check reads c, which has a meaningful value only after
    // a successful parse.
    ASSERT_TRUE(colorFromText(QStringLiteral("&H8000000F&"), &c));
    EXPECT_EQ(c, SysColor::ButtonFace);
    // Bare hex digits are refused. The text needs the &H prefix, the form colorToText writes.
    EXPECT_FALSE(colorFromText(QStringLiteral("C0C0C0"), &c));
}

// The numbers assume 96 pixels to the inch. An inch has 1440 twips, so a pixel is 15 twips: 7620 /
// 15 = 508, 1605 / 15 = 107 and 25 * 15 = 375. An inch has 2540 HIMETRIC units, so 16 pixels make
// 16 * 2540 / 96 = 423.33.
TEST(Units, TwipsPixelsHimetric) {
    EXPECT_EQ(units::twipsToPixels(7620), 508);
    EXPECT_EQ(units::twipsToPixels(1605), 107);
    EXPECT_EQ(units::pixelsToTwips(25), 375);
    // Rounding matters here: 423 * 96 / 2540 is 15.99, which truncation would turn into 15, making
    // a picture lose a pixel on its way through HIMETRIC.
    EXPECT_EQ(units::himetricToPixels(423), 16);   // a 16-pixel picture's HIMETRIC width
    EXPECT_NEAR(units::pixelsToHimetric(16), 423.33, 0.01);
}

// Items keep the order in which they were added, with zero-based positions. A control's position
// in the collection is separate from its Index, the number that tells elements of one array apart:
// b2 sits at position 2 and has Index 2 by coincidence, and it moves to position 1 later.
TEST(Collection, StableOrderArraysAndIndex) {
    Form form;
    auto* a = form.add<Probe>(QStringLiteral("Data1"));
    auto* b0 = form.add<Probe>(QStringLiteral("Btn"), 0);
    auto* b2 = form.add<Probe>(QStringLiteral("Btn"), 2);
    // The index -1 means a plain control outside any array. The last argument is the parent
    // widget. A nested control is still listed by the form, after those added earlier.
    auto* inner = form.add<Probe>(QStringLiteral("Inside"), -1, a);   // inside a container
    ControlCollection& hc = form.controls();
    ASSERT_EQ(hc.Count(), 4);
    EXPECT_EQ(hc.Item(0), a);
    EXPECT_EQ(hc.Item(1), b0);
    EXPECT_EQ(hc.Item(2), b2);
    EXPECT_EQ(hc.Item(3), inner);
    // Valid positions run from 0 to Count() - 1, so with four controls 4 is the first one refused,
    // with error 9.
    EXPECT_EQ(errorOf([&] { hc.Item(4); }), 9);
    EXPECT_EQ(b2->Index(), 2);
    // A plain control has no Index to give, so reading it fails and does not return -1. The
    // by-name read below must fail with the same number.
    EXPECT_EQ(errorOf([&] { a->Index(); }), int(ErrNotAnArray));
    EXPECT_EQ(errorOf([&] { getProperty(a, QStringLiteral("Index")); }), int(ErrNotAnArray));
    EXPECT_EQ(getProperty(b2, QStringLiteral("index")).toInt(), 2);
    EXPECT_EQ(hc.find(QStringLiteral("btn"), 2), b2);
    // A taken name, a taken element and mixing array and plain use are refused.
    EXPECT_EQ(errorOf([&] { form.add<Probe>(QStringLiteral("DATA1")); }), 5);
    // Error 5 covers three cases here: a plain name taken in another letter case, an element index
    // already in use, and a plain name that an array already has.
    EXPECT_EQ(errorOf([&] { form.add<Probe>(QStringLiteral("Btn"), 2); }), 5);
    EXPECT_EQ(errorOf([&] { form.add<Probe>(QStringLiteral("Btn")); }), 5);
    // A refused add must leave the collection as it was, with no half-registered control.
    EXPECT_EQ(hc.Count(), 4);
    delete b0;   // a destroyed control leaves the collection
    EXPECT_EQ(hc.Count(), 3);
    // Later items close the gap: b2 moves from position 2 to 1, while its own Index stays 2.
    EXPECT_EQ(hc.Item(1), b2);
}

// The names a collection finds and refuses follow renames, removals and moves; its tab order
// follows what changes it.
TEST(Collection, NamesAndTabOrderFollowEveryChange) {
    // The second form is there to receive a control later, which shows that names are unique per
    // collection and not across forms.
    Form form, other;
    ControlCollection& hc = form.controls();
    auto* a = form.add<Probe>(QStringLiteral("Alfa"));
    auto* e0 = form.add<Probe>(QStringLiteral("Riga"), 0);
    auto* e1 = form.add<Probe>(QStringLiteral("Riga"), 1);
    hc.rename(a, QStringLiteral("Beta"));
    // The lookup must forget the old name at once. A stale entry would return the renamed control
    // and block the reuse of "Alfa" below.
    EXPECT_EQ(hc.find(QStringLiteral("alfa")), nullptr);
    EXPECT_EQ(hc.find(QStringLiteral("BETA")), a);
    auto* again = form.add<Probe>(QStringLiteral("Alfa"));   // the old name is free
    // The clash test ignores letter case, so "beta" collides with the control now called "Beta".
    EXPECT_EQ(errorOf([&] { hc.rename(again, QStringLiteral("beta")); }), 5);
    hc.rename(a, QStringLiteral("Beta"));   // its own name again
    // An element renamed out of its array, then the array emptied: the name is a plain one again.
    EXPECT_EQ(errorOf([&] { hc.rename(e1, QStringLiteral("Riga")); }), 5);
    // Renaming can change the index alone. Element 1 becomes element 3, and the old slot must then
    // come back empty.
    hc.rename(e1, QStringLiteral("Riga"), 3);
    EXPECT_EQ(hc.find(QStringLiteral("riga"), 3), e1);
    EXPECT_EQ(hc.find(QStringLiteral("riga"), 1), nullptr);
    // While e0 was in the array, e1 could not take the plain name. With e0 gone, e1 is the sole
    // element, and renaming it to plain "Riga" no longer mixes the two uses.
    delete e0;
    hc.rename(e1, QStringLiteral("Riga"));
    EXPECT_EQ(hc.find(QStringLiteral("Riga")), e1);
    // Moved to another form, it leaves its name behind.
    other.place(e1, QStringLiteral("Riga"));
    EXPECT_EQ(hc.find(QStringLiteral("Riga")), nullptr);
    EXPECT_EQ(other.controls().find(QStringLiteral("riga")), e1);
    // Works because the plain "Riga" left with e1; a leftover record of it would make this a mix
    // of plain and array use. The collection now holds Beta, Alfa and Riga(0).
    form.add<Probe>(QStringLiteral("Riga"), 0);
    EXPECT_EQ(hc.Count(), 3);

    // Tab order: by TabIndex, the collection's order between equals.
    auto order = [&] {
        QStringList names;
        // An array element's objectName carries its index, as in "Riga(0)", which keeps elements
        // distinct in the joined text.
        for (Control* c : hc.inTabOrder()) names << c->objectName();
        return names.join(QLatin1Char(' '));
    };
    EXPECT_EQ(order(), QStringLiteral("Beta Alfa Riga(0)"));
    // A negative TabIndex sorts before the ones the controls started with, so Alfa moves ahead of
    // Beta although it was added later.
    again->setTabIndex(-1);
    EXPECT_EQ(order(), QStringLiteral("Alfa Beta Riga(0)"));
    EXPECT_EQ(hc.tabOrderPosition(a), 1);
    auto* late = form.add<Probe>(QStringLiteral("Gamma"));
    // Gamma now ties with Alfa at -1 and, being later in the collection, comes after it. It still
    // goes ahead of Beta, whose TabIndex is higher.
    late->setTabIndex(-1);
    EXPECT_EQ(order(), QStringLiteral("Alfa Gamma Beta Riga(0)"));
    delete again;
    // The order must be worked out again after a deletion. A cached list would still hold a
    // pointer to the destroyed control.
    EXPECT_EQ(order(), QStringLiteral("Gamma Beta Riga(0)"));
    EXPECT_EQ(hc.tabOrderPosition(late), 0);
    // A control that belongs to another form has no position here, and -1 reports that without an
    // error.
    EXPECT_EQ(hc.tabOrderPosition(e1), -1);
}

TEST(Collection, ControlsPlacedOnAShownFormShowAtOnce) {
    Form form;
    // The form has to be visible first. Qt does not show a child by itself when it is created
    // under a parent that is already on screen, so the placing code has to.
    form.show();
    auto* late = form.add<Probe>(QStringLiteral("Late"));
    EXPECT_TRUE(late->isVisible());
    // Built directly and not through add, so that its visibility can be set before place takes it
    // in. Placing must respect that setting and not show the control regardless.
    auto* hidden = new Probe(&form);
    hidden->setVisible_(false);
    form.place(hidden, QStringLiteral("Hidden"));
    EXPECT_FALSE(hidden->isVisible());
}

// Enabled() reports the control's own setting, while Qt's isEnabled() also takes the parents into
// account. Saving or reading the Qt value would turn a frame's disabled state into one on each
// control inside it.
TEST(Collection, EnabledIsTheControlsOwnSetting) {
    Form form;
    auto* frame = form.add<Probe>(QStringLiteral("Frame1"));
    auto* inside = form.add<Probe>(QStringLiteral("Inside"), -1, frame);
    frame->setEnabled_(false);
    EXPECT_FALSE(frame->Enabled());
    EXPECT_TRUE(inside->Enabled());
    EXPECT_TRUE(getProperty(inside, QStringLiteral("Enabled")).toBool());
    EXPECT_FALSE(inside->isEnabled());   // yet it takes no input
    inside->setEnabled_(false);
    frame->setEnabled_(true);
    // Inside was disabled in its own right while the frame was disabled too. Enabling the frame
    // again must not wipe that out.
    EXPECT_FALSE(inside->Enabled());
}

// A library control has two collections: the one it belongs to, returned by hostControls(), and
// the one for the widgets it is built from, returned by ownControls(). addOwn fills the second, so
// the form's count stays 1.
TEST(Collection, UserControlsOwnWidgetsAreNotListed) {
    registerTestClasses();
    Form form;
    auto* g = form.add<Gadget>(QStringLiteral("Gadget1"));
    g->addOwn<Probe>(QStringLiteral("Label1"));
    EXPECT_EQ(form.controls().Count(), 1);
    EXPECT_EQ(g->hostControls(), &form.controls());
    EXPECT_EQ(g->ownControls().Count(), 1);
    EXPECT_EQ(g->Extender(), g);
}

// Runs getProperty, setProperty and callMethod over the kinds of member Probe publishes. Lookups
// ignore letter case, and the checks read through both the by-name layer and the C++ getters, so a
// mistake made alike in reading and writing would still show for those compared directly.
TEST(ByName, PropertiesAndMethodsMatchRegardlessOfCase) {
    Form form;
    auto* p = form.add<Probe>(QStringLiteral("P"));
    setProperty(p, QStringLiteral("caption"), QStringLiteral("Hello"));
    EXPECT_EQ(getProperty(p, QStringLiteral("CAPTION")).toString(), QStringLiteral("Hello"));
    setProperty(p, QStringLiteral("Count"), 41);
    EXPECT_EQ(getProperty(p, QStringLiteral("count")).toInt(), 41);
    // MaskColor is declared as quint32, so the layer has to unwrap the Color held in the variant.
    // A plain QVariant conversion between the two types is not a given.
    setProperty(p, QStringLiteral("MaskColor"), QVariant::fromValue(Color{0x00FF00FFu}));
    EXPECT_EQ(p->MaskColor(), 0x00FF00FFu);
    setProperty(p, QStringLiteral("Left"), 300);
    EXPECT_EQ(p->Left(), 300);
    // Name is published by the host in place of Qt's objectName, which the by-name layer refuses.
    EXPECT_EQ(getProperty(p, QStringLiteral("Name")).toString(), QStringLiteral("P"));
    EXPECT_EQ(callMethod(p, QStringLiteral("add"), {2, 3}).toInt(), 5);
    // The trailing list holds the index. The write ends in setList(2, "third"), which grows the
    // list to three, and the read ends in List(2).
    setProperty(p, QStringLiteral("List"), QStringLiteral("third"), {2});
    EXPECT_EQ(getProperty(p, QStringLiteral("List"), {2}).toString(), QStringLiteral("third"));
}

TEST(ByName, MissingMembersAndNullObjectsFail) {
    Form form;
    auto* p = form.add<Probe>(QStringLiteral("P"));
    // The call is kept as a std::function so that one loop can run reads, writes and method calls
    // alike. what labels the failing row.
    struct Case { const char* what; std::function<void()> call; int number; };
    // Three error numbers are told apart: 438 for a member that is missing, hidden, read-only or
    // called with the wrong argument count, 91 for a null object, and 13 for a value that cannot
    // become the property's type.
    const Case cases[] = {
        {"missing property read", [&] { getProperty(p, QStringLiteral("Nope")); }, 438},
        {"missing property write", [&] { setProperty(p, QStringLiteral("Nope"), 1); }, 438},
        {"missing method", [&] { callMethod(p, QStringLiteral("Nope")); }, 438},
        {"method with the wrong argument count", [&] { callMethod(p, QStringLiteral("Add"), {1}); }, 438},
        {"Qt's own members are not published", [&] { getProperty(p, QStringLiteral("objectName")); }, 438},
        {"Qt's own methods are not published", [&] { callMethod(p, QStringLiteral("deleteLater")); }, 438},
        {"read-only property", [&] { setProperty(p, QStringLiteral("Name"), QStringLiteral("X")); }, 438},
        {"null object read", [&] { getProperty(nullptr, QStringLiteral("Caption")); }, 91},
        {"null object call", [&] { callMethod(nullptr, QStringLiteral("Add"), {1, 2}); }, 91},
        {"type mismatch", [&] { setProperty(p, QStringLiteral("Count"), QStringLiteral("many")); }, 13},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.call), c.number) << c.what;
}

// typeIs compares against registered names, ignoring case. Probe and Gadget both derive from
// Control, yet neither passes for the other.
TEST(TypeTest, RegisteredClassesAndTheirDescendants) {
    registerTestClasses();
    Form form;
    auto* p = form.add<Probe>(QStringLiteral("P"));
    auto* g = form.add<Gadget>(QStringLiteral("G"));
    EXPECT_TRUE(typeIs(p, QStringLiteral("probe")));
    EXPECT_FALSE(typeIs(g, QStringLiteral("Probe")));
    EXPECT_TRUE(typeIs(g, QStringLiteral("Test.Gadget")));
    // A null object answers false, unlike getProperty and callMethod, which fail with 91 on null.
    // An unregistered class name is a plain false too.
    EXPECT_FALSE(typeIs(nullptr, QStringLiteral("Probe")));
    EXPECT_FALSE(typeIs(p, QStringLiteral("NoSuchClass")));
}

TEST(PropertyBag, KeysIgnoreCaseReadsNameDefaultsWritesOmitDefaults) {
    PropertyBag bag;
    // setRaw stores the text as it stands. It is parsed as a colour when readColor asks for one,
    // which is how text from a form file reaches a control.
    bag.setRaw(QStringLiteral("maskcolor"), QStringLiteral("&H00FF0000&"));
    bag.setRaw(QStringLiteral("Caption"), QStringLiteral("Ok"));
    bag.setRaw(QStringLiteral("Count"), 3);
    EXPECT_EQ(bag.readColor(QStringLiteral("MaskColor"), 0), 0x00FF0000u);
    EXPECT_EQ(bag.readString(QStringLiteral("CAPTION"), QString()), QStringLiteral("Ok"));
    // The default stands in for a missing key alone. A key that is present with an unsuitable
    // value fails with error 13, as "Ok" does when read as a boolean or an integer, so a mistake
    // is not hidden behind the default.
    EXPECT_EQ(bag.readInt(QStringLiteral("Missing"), 12), 12);
    EXPECT_EQ(bag.readColor(QStringLiteral("Count"), 0), 3u);   // integers are colours too
    EXPECT_EQ(errorOf([&] { bag.readBool(QStringLiteral("Caption"), false); }), 13);
    EXPECT_EQ(errorOf([&] { bag.readInt(QStringLiteral("Caption"), 0); }), 13);

    PropertyBag out;
    out.write(QStringLiteral("A"), 5, 5);         // equal to its default: not stored
    out.write(QStringLiteral("B"), 6, 5);
    out.write(QStringLiteral("b"), 7, 5);         // same key, other case: replaces
    // The colour is stored because it differs from its default, a system colour. The two are
    // compared as raw values here, not by how they look on screen.
    out.writeColor(QStringLiteral("C"), 0x00C0C0C0u, 0x8000000Fu);
    // B and C are left: A equalled its default, and "b" replaced "B" and did not add a third
    // entry.
    ASSERT_EQ(out.entries().size(), 2);
    EXPECT_FALSE(out.contains(QStringLiteral("A")));
    EXPECT_EQ(out.readInt(QStringLiteral("B"), 0), 7);
    EXPECT_EQ(out.readColor(QStringLiteral("c"), 0), 0x00C0C0C0u);
    out.write(QStringLiteral("B"), 5, 5);         // back to the default: removed
    // Writing a default must erase an older value. If it were merely skipped, the bag would still
    // answer 7 for B.
    EXPECT_FALSE(out.contains(QStringLiteral("B")));
}

// A null PicturePtr means no picture was set. Picture::empty() is a real object with type None and
// handle 0. The bag keeps them apart: the empty one takes up a key, while writing null removes the
// key.
TEST(PropertyBag, NoneAndEmptyPicturesAreDifferent) {
    PropertyBag bag;
    bag.writePicture(QStringLiteral("Picture"), Picture::empty());
    ASSERT_TRUE(bag.contains(QStringLiteral("Picture")));
    const PicturePtr p = bag.readPicture(QStringLiteral("Picture"));
    // Stops the test on null, as the next two lines dereference p.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Type(), int(Picture::None));
    EXPECT_EQ(p->Handle(), 0u);
    bag.writePicture(QStringLiteral("Picture"), nullptr);
    EXPECT_FALSE(bag.contains(QStringLiteral("Picture")));
    EXPECT_EQ(bag.readPicture(QStringLiteral("Picture")), nullptr);
}

TEST(Pictures, LoadBitmapsAndIconsWithTypeSizeAndHandle) {
    QTemporaryDir dir;
    // The odd height checks rounding in both directions: 16 * 2540 / 96 = 423.33 gives 423, and 15
    // * 2540 / 96 = 396.88 gives 397.
    QImage img(16, 15, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(dir.filePath(QStringLiteral("a.bmp"))));
    QImage ico(32, 32, QImage::Format_ARGB32);
    ico.fill(Qt::transparent);
    // Writing .ico files depends on an image format plugin that a Qt installation may lack. The
    // result is kept, and the icon check runs only when the file was written.
    const bool icoSaved = ico.save(dir.filePath(QStringLiteral("a.ico")));
    const PicturePtr bmp = Picture::load(dir.filePath(QStringLiteral("a.bmp")));
    EXPECT_EQ(bmp->Type(), int(Picture::Bitmap));
    EXPECT_EQ(bmp->Width(), 423);
    EXPECT_EQ(bmp->Height(), 397);
    EXPECT_NE(bmp->Handle(), 0u);
    // The handle leads back to the same shared picture, not to a copy: the comparison is between
    // pointers.
    EXPECT_EQ(Picture::fromHandle(bmp->Handle()), bmp);
    if (icoSaved) {
        EXPECT_EQ(Picture::load(dir.filePath(QStringLiteral("a.ico")))->Type(), int(Picture::Icon));
    }
    EXPECT_EQ(errorOf([&] { Picture::load(dir.filePath(QStringLiteral("none.bmp"))); }), int(ErrFileNotFound));
}

TEST(FormFile, RoundTripKeepsPropertiesAndBags) {
    registerTestClasses();
    QTemporaryDir dir;
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::blue);
    // The form text names the file as plain "pic.bmp", which is resolved against the directory
    // given to the loader. Without this file the load would fail.
    ASSERT_TRUE(img.save(dir.filePath(QStringLiteral("pic.bmp"))));
    // The text mixes cases on purpose: an array element inside another control, a hidden control,
    // a key in the wrong letter case (text), a Number equal to its default, a nested font table,
    // and a caption with a non-ASCII letter.
    const QString text = QStringLiteral(R"([form]
Name = "frmTest"
Caption = "Prova"
Width = 6000
Height = 4000

[[control]]
Class = "Probe"
Name = "Probe1"
Left = 120
Top = 240
Width = 1500
Height = 300
Caption = "Città"
MaskColor = "&H00C0C0C0&"
Flag = true
ToolTipText = "Suggerimento"

[[control]]
Class = "Probe"
Name = "Arr"
Index = 3
Container = "Probe1"
Visible = false

[[control]]
Class = "Test.Gadget"
Name = "Gadget1"
Left = 15
text = "from the file"
Colour = "&H00FF0000&"
Number = 7
Font = { Name = "DejaVu Sans", Size = 9.75, Bold = true }
Picture = { File = "pic.bmp" }
)");
    // The second argument is the name used in error messages, and no such file is opened. The
    // third is the directory for relative picture paths.
    auto form = loadFormFromText(text, QStringLiteral("t.form"), dir.path());
    ASSERT_EQ(form->controls().Count(), 3);
    // Controls come out in file order, so positions identify them. qobject_cast also proves that
    // the class named in the text was the one created, and it gives null otherwise.
    auto* probe = qobject_cast<Probe*>(form->controls().Item(0));
    auto* arr = qobject_cast<Probe*>(form->controls().Item(1));
    auto* gadget = qobject_cast<Gadget*>(form->controls().Item(2));
    ASSERT_TRUE(probe && arr && gadget);
    EXPECT_EQ(form->Caption(), QStringLiteral("Prova"));
    EXPECT_EQ(probe->Caption(), QStringLiteral("Città"));
    EXPECT_EQ(probe->MaskColor(), 0x00C0C0C0u);
    EXPECT_TRUE(probe->Flag());
    EXPECT_EQ(probe->Top(), 240);
    EXPECT_EQ(probe->ToolTipText(), QStringLiteral("Suggerimento"));
    EXPECT_EQ(arr->Index(), 3);
    // Container makes Probe1 the real Qt parent, and it names a control defined earlier in the
    // text.
    EXPECT_EQ(arr->parentWidget(), probe);
    EXPECT_FALSE(arr->Visible());
    // The first notification of a restored control is ReadProperties, so InitProperties did not
    // run ahead of it. That one is for controls that start out new.
    EXPECT_EQ(gadget->log.value(0), QStringLiteral("ReadProperties"));
    EXPECT_EQ(gadget->text, QStringLiteral("from the file"));   // the bag matched "text" to "Text"
    EXPECT_EQ(gadget->colour, 0x00FF0000u);
    EXPECT_EQ(gadget->number, 7);
    EXPECT_TRUE(gadget->fnt.bold());
    ASSERT_TRUE(gadget->picture);
    EXPECT_EQ(gadget->picture->Type(), int(Picture::Bitmap));

    // Saved against the same directory as the load, so the picture reference can be resolved again
    // when the text is read back.
    const QString saved = saveFormToText(*form, dir.path());
    auto again = loadFormFromText(saved, QStringLiteral("saved.form"), dir.path());
    ASSERT_EQ(again->controls().Count(), 3);
    auto* g2 = qobject_cast<Gadget*>(again->controls().Item(2));
    auto* p2 = qobject_cast<Probe*>(again->controls().Item(0));
    ASSERT_TRUE(g2 && p2);
    EXPECT_EQ(p2->Caption(), probe->Caption());
    EXPECT_EQ(p2->MaskColor(), probe->MaskColor());
    EXPECT_EQ(p2->Left(), probe->Left());
    // arrayIndex() is called on the base Control, so this needs no cast to Probe.
    EXPECT_EQ(again->controls().Item(1)->arrayIndex(), 3);
    EXPECT_EQ(again->controls().Item(1)->parentWidget(), p2);
    EXPECT_EQ(g2->text, gadget->text);
    EXPECT_EQ(g2->colour, gadget->colour);
    EXPECT_EQ(g2->fnt.family(), gadget->fnt.family());
    // 9.75 is exactly representable in binary, so the size can be compared closely after its trip
    // through text.
    EXPECT_DOUBLE_EQ(g2->fnt.pointSizeF(), 9.75);
    ASSERT_TRUE(g2->picture);
    // The picture is written as a reference to its file, and that reference must survive.
    // Comparing pixels alone would not show it.
    EXPECT_EQ(g2->picture->sourceFile(), gadget->picture->sourceFile());
    EXPECT_FALSE(saved.contains(QStringLiteral("Number")));   // equal to its default: not written
    // Stable output keeps form files from changing when nothing was edited. It also catches losses
    // that the checks above do not look at, as long as they alter the second text.
    EXPECT_EQ(saveFormToText(*again, dir.path()), saved);    // a second save changes nothing
}

TEST(FormFile, EmptyPictureAndInMemoryPicturesSurvive) {
    registerTestClasses();
    Form form;
    auto* g = form.add<Gadget>(QStringLiteral("G"));
    // G holds the empty picture and H one built in memory with no file behind it. Neither can be
    // saved as a file name, so the text itself has to carry them.
    g->picture = Picture::empty();
    auto* h = form.add<Gadget>(QStringLiteral("H"));
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(QColor(1, 2, 3));
    h->picture = Picture::fromBitmap(img);
    const QString saved = saveFormToText(form, QDir::tempPath());
    auto again = loadFormFromText(saved, QStringLiteral("s.form"), QDir::tempPath());
    auto* g2 = qobject_cast<Gadget*>(again->controls().Item(0));
    auto* h2 = qobject_cast<Gadget*>(again->controls().Item(1));
    ASSERT_TRUE(g2->picture);
    EXPECT_EQ(g2->picture->Type(), int(Picture::None));
    ASSERT_TRUE(h2->picture);
    // Samples the last pixel of the 3 by 2 image, which would be wrong if the data were cut short.
    EXPECT_EQ(h2->picture->image().pixel(2, 1), QColor(1, 2, 3).rgb());
}

TEST(FormFile, BadFilesFailWithFileLineAndWhat) {
    registerTestClasses();
    struct Case { const char* name; QString text; QString expected; };
    // The expected line is that of the offending key where there is one, such as 4 for a bad
    // Count. Where a control has no name or repeats one, it is the line of its [[control]] header:
    // 1 for the missing name and 4 for the second "a".
    const Case cases[] = {
        {"syntax error", QStringLiteral("[form]\nName = \"x\"\n\n[[control]]\nClass = \"Probe\"\nName = \n"), QStringLiteral("bad.form:6: syntax error")},
        {"unknown class", QStringLiteral("[[control]]\nClass = \"Probe\"\nName = \"A\"\n\n[[control]]\nClass = \"Nope\"\nName = \"B\"\n"), QStringLiteral("bad.form:6: no control class \"Nope\"; the known classes are: ")},
        {"wrong value type", QStringLiteral("[[control]]\nClass = \"Probe\"\nName = \"A\"\nCount = \"three\"\n"), QStringLiteral("bad.form:4: Count should be an integer")},
        {"wrong colour", QStringLiteral("[[control]]\nClass = \"Probe\"\nName = \"A\"\nMaskColor = \"red\"\n"), QStringLiteral("bad.form:4: MaskColor should be a colour")},
        {"wrong type in a bag", QStringLiteral("[[control]]\nClass = \"Test.Gadget\"\nName = \"G\"\nNumber = \"seven\"\n"), QStringLiteral("bad.form:4: Number should be an integer")},
        {"missing picture", QStringLiteral("[[control]]\nClass = \"Probe\"\nName = \"A\"\nPicture = { File = \"nowhere.bmp\" }\n"), QStringLiteral("bad.form:4: picture file not found: nowhere.bmp")},
        {"unknown property", QStringLiteral("[[control]]\nClass = \"Probe\"\nName = \"A\"\nColour = 1\n"), QStringLiteral("bad.form:4: A has no property Colour")},
        {"no name", QStringLiteral("[[control]]\nClass = \"Probe\"\n"), QStringLiteral("bad.form:1: a control needs Name")},
        {"unknown container", QStringLiteral("[[control]]\nClass = \"Probe\"\nName = \"A\"\nContainer = \"Frame9\"\n"), QStringLiteral("bad.form:4: the container Frame9")},
        {"duplicate name", QStringLiteral("[[control]]\nClass = \"Probe\"\nName = \"A\"\n[[control]]\nClass = \"Probe\"\nName = \"a\"\n"), QStringLiteral("bad.form:4: The name a is already in use")},
    };
    // Taken before the loop to catch leaks: a failed load has by then created the form and perhaps
    // some controls, and it must destroy them before the error leaves.
    const int before = int(QApplication::allWidgets().size());
    for (const Case& c : cases) {
        try {
            loadFormFromText(c.text, QStringLiteral("bad.form"), QDir::tempPath());
            // Reached only if the load did not throw. ADD_FAILURE records it and lets the
            // remaining rows run.
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), int(ErrFormFile)) << c.name;
            // Compares the beginning only, because some messages go on with text that varies, such
            // as the parser's explanation or the list of registered classes.
            EXPECT_TRUE(e.description().startsWith(c.expected)) << c.name << ": " << qPrintable(e.description());
        }
    }
    EXPECT_EQ(int(QApplication::allWidgets().size()), before);   // nothing is left half loaded
}

// An enumerated property by an enumerator's name, letter case aside, or by number; in a bag and
// by name alike.
TEST(FormFile, EnumeratedPropertiesByNameOrNumber) {
    registerTestClasses();
    struct Case { const char* value; int number; };
    // The values are pieces of form text, so a name carries its own quotes and a number has none.
    // 8 is given both by name and by number, and both must end as the same integer.
    const Case good[] = {{"\"Sette\"", 7}, {"\"otto E MEZZO\"", 8}, {"8", 8}};
    for (const Case& c : good) {
        // Both %1 markers are filled by the single arg call, which replaces all occurrences of the
        // lowest-numbered marker. The same value thus goes through a bag (Gadget) and through a Qt
        // property (Counted).
        const QString text = QStringLiteral("[[control]]\nClass = \"Test.Gadget\"\nName = \"G\"\nmode = %1\n\n"
                                            "[[control]]\nClass = \"Test.Counted\"\nName = \"C\"\nCount = %1\n").arg(QLatin1String(c.value));
        auto form = loadFormFromText(text, QStringLiteral("e.form"), QDir::tempPath());
        EXPECT_EQ(qobject_cast<Gadget*>(form->controls().Item(0))->mode, c.number) << c.value;
        EXPECT_EQ(qobject_cast<Probe*>(form->controls().Item(1))->Count(), c.number) << c.value;
    }
    // A name must be one of the enumeration's, spaces as published, and so must a number; a
    // class without the table takes no names, and any number.
    const char* bad[][2] = {
        {"[[control]]\nClass = \"Test.Gadget\"\nName = \"G\"\nmode = 42\n", "e.form:4: mode: 42 is not one of 7 \"Sette\", 8 \"Otto e mezzo\""},
        {"[[control]]\nClass = \"Test.Counted\"\nName = \"C\"\nCount = 0\n", "e.form:4: Count: 0 is not one of 7 \"Sette\", 8 \"Otto e mezzo\""},
        {"[[control]]\nClass = \"Test.Gadget\"\nName = \"G\"\nMode = \"Otto  e mezzo\"\n",
         "e.form:4: Mode: \"Otto  e mezzo\" is not one of \"Sette\", \"Otto e mezzo\""},
        {"[[control]]\nClass = \"Test.Counted\"\nName = \"C\"\nCount = \"\"\n", "e.form:4: Count: \"\" is not one of \"Sette\", \"Otto e mezzo\""},
        {"[[control]]\nClass = \"Probe\"\nName = \"P\"\nCount = \"Sette\"\n", "e.form:4: Count should be an integer"},
    };
    // The messages are compared whole. A refused number lists values with their names, a refused
    // name lists names alone, and the key is quoted as the file spells it ("mode" or "Mode").
    for (const auto& [text, expected] : bad) {
        try {
            loadFormFromText(QString::fromLatin1(text), QStringLiteral("e.form"), QDir::tempPath());
            ADD_FAILURE() << text << ": loaded";
        } catch (const Error& e) {
            EXPECT_EQ(e.description(), QString::fromLatin1(expected));
        }
    }
}

// A key a library control does not read from its bag is left out: the form loads, keeps a
// warning with the file, the key's own line and the nearest known key, and tells it as it opens.
// With strict, the same text refuses the file.
TEST(FormFile, UnknownKeysOfALibraryControlAreToldWithTheirLineAndNearestName) {
    registerTestClasses();
    struct Case { const char* key; const char* warning; };   // "" : no warning
    const Case cases[] = {
        {"Txet = \"x\"", "k.form:5: G has no property Txet (did you mean Text?)"},
        {"Nmuber = 3", "k.form:5: G has no property Nmuber (did you mean Number?)"},      // two letters swapped
        {"Numbr = 3", "k.form:5: G has no property Numbr (did you mean Number?)"},        // one dropped
        {"Lefft = 120", "k.form:5: G has no property Lefft (did you mean Left?)"},        // a key of every control
        {"Moed = \"Sette\"", "k.form:5: G has no property Moed (did you mean Mode?)"},    // an enumerated one
        {"Shape = 2", "k.form:5: G has no property Shape"},                               // nothing near
        {"Serial = 12", "k.form:5: G: Serial is not kept in a form file"},                // a property, never restored
        {"colour = 1", ""},                                                               // letter case aside, known
    };
    // Each row is loaded twice from the same text: once leniently, where the mistake becomes a
    // warning, and once with strict set, where it becomes the error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The key stands between others, on line 5, well after the [[control]] header of line 2.
        const QString text = QStringLiteral("[form]\n[[control]]\nClass = \"Test.Gadget\"\nName = \"G\"\n%1\nNumber = 9\n")
                                 .arg(QLatin1String(c.key));
        std::unique_ptr<Form> form = loadFormFromText(text, QStringLiteral("k.form"), QDir::tempPath());
        auto* g = qobject_cast<Gadget*>(form->controls().Item(0));
        ASSERT_TRUE(g);
        EXPECT_EQ(g->number, 9);   // what follows the mistake still loads
        // An empty warning text turns into an empty list, not a list with one empty string, so the
        // row that expects nothing compares equal to a form without warnings.
        const QStringList expected = *c.warning ? QStringList{QString::fromUtf8(c.warning)} : QStringList{};
        EXPECT_EQ(form->warnings(), expected);
        FormLoadOptions strict;
        strict.strict = true;
        try {
            loadFormFromText(text, QStringLiteral("k.form"), QDir::tempPath(), strict);
            // This line runs only when the strict load succeeded, which is right just for the row
            // without a warning.
            EXPECT_TRUE(expected.isEmpty()) << "loaded under strict";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), int(ErrFormFile));
            // The strict error has the same text as the warning. If the clean row threw by
            // mistake, value(0) would give an empty string and the comparison would fail.
            EXPECT_EQ(e.description(), expected.value(0));
        }
    }
}

// The container's own controls and the form refuse a key they do not have, as before, now with
// the name it most likely meant.
TEST(FormFile, AnUnknownKeyOfTheContainersOwnNamesTheNearestProperty) {
    registerTestClasses();
    struct Case { const char* text; const char* expected; };
    // Some rows put a valid key first, so the expected line shows that the mistake itself is
    // located and not the control's start. Tabindex is accepted despite its letter case. Wingspan
    // resembles nothing, so its message ends without a suggestion.
    const Case cases[] = {
        {"[[control]]\nClass = \"Probe\"\nName = \"A\"\nLeft = 0\nCaptoin = \"OK\"\n", "bad.form:5: A has no property Captoin (did you mean Caption?)"},
        {"[[control]]\nClass = \"Probe\"\nName = \"A\"\nTabindex = 1\nFalg = true\n", "bad.form:5: A has no property Falg (did you mean Flag?)"},
        {"[[control]]\nClass = \"Probe\"\nName = \"A\"\nWingspan = 3\n", "bad.form:4: A has no property Wingspan"},
        {"[form]\nNmae = \"f\"\n", "bad.form:2: the form has no property Nmae (did you mean Name?)"},
        {"[form]\nCaption = \"f\"\nHieght = 3000\n", "bad.form:3: the form has no property Hieght (did you mean Height?)"},
    };
    for (const Case& c : cases) {
        try {
            loadFormFromText(QString::fromLatin1(c.text), QStringLiteral("bad.form"), QDir::tempPath());
            ADD_FAILURE() << c.text << ": loaded";
        } catch (const Error& e) {
            EXPECT_EQ(e.description(), QString::fromLatin1(c.expected));
        }
    }
}

// What a file left out is told as the form first opens at run time, below the binding mistakes,
// once; at design time the form keeps it for the designer to show and tells nothing.
TEST(FormFile, WhatWasLeftOutIsToldAsTheFormOpens) {
    registerTestClasses();
    const QString text = QStringLiteral("[form]\nName = \"frmK\"\n\n[[control]]\nClass = \"Test.Gadget\"\nName = \"G\"\nTxet = \"x\"\n\n"
                                        "[[control]]\nClass = \"Test.Gadget\"\nName = \"H\"\nNumbre = 2\nSerial = 1\n");
    const QStringList expected = {QStringLiteral("k.form:7: G has no property Txet (did you mean Text?)"),
                                  QStringLiteral("k.form:12: H has no property Numbre (did you mean Number?)"),
                                  QStringLiteral("k.form:13: H: Serial is not kept in a form file")};
    // Installed before any form opens, so the message is recorded. A real message box would wait
    // for a user and stall the test.
    platform::testing::MessageBoxGuard box;
    std::unique_ptr<Form> run = loadFormFromText(text, QStringLiteral("k.form"), QDir::tempPath());
    EXPECT_EQ(run->warnings(), expected);
    // Loading fills warnings() but shows nothing. The message waits for the first show.
    EXPECT_TRUE(box->shown.isEmpty());   // nothing before it opens
    run->show();
    ASSERT_EQ(box->shown.size(), 1u);
    EXPECT_EQ(box->shown[0].prompt, QStringLiteral("Some of this form's settings were left out:\n") + expected.join(QLatin1Char('\n')));
    EXPECT_EQ(box->shown[0].title, QStringLiteral("frmK"));
    // Hiding and showing again must not repeat the message, so the count stays at 1.
    run->hide();
    run->show();
    EXPECT_EQ(box->shown.size(), 1u);

    FormLoadOptions design;
    // With userMode off the form opens as in a designer. It must hold the same warnings, yet leave
    // the count of shown boxes unchanged.
    design.userMode = false;
    std::unique_ptr<Form> designed = loadFormFromText(text, QStringLiteral("k.form"), QDir::tempPath(), design);
    designed->show();
    EXPECT_EQ(designed->warnings(), expected);
    EXPECT_EQ(box->shown.size(), 1u);
}

// Two widgets of one name on a form made in code, as uic and QUiLoader make them: the form
// opens, lists the first, and tells that the second was left out.
TEST(FormFile, TwoWidgetsOfOneNameOpenAndTheSecondIsTold) {
    registerTestClasses();
    platform::testing::MessageBoxGuard box;
    Form form;
    form.setName(QStringLiteral("frmDoppio"));
    // Created with plain new and named through objectName, so the form's collection does not go
    // through add. It has to take these widgets in by the time the form is shown.
    auto* first = new Probe(&form);
    first->setObjectName(QStringLiteral("txtNome"));
    auto* second = new Probe(&form);
    second->setObjectName(QStringLiteral("TXTNOME"));
    auto* other = new Probe(&form);
    other->setObjectName(QStringLiteral("txtCognome"));
    form.show();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.controls().all(), (QList<Control*>{first, other}));
    // The second widget remains a child of the form, but it belongs to no collection. The third is
    // listed normally, so one clash does not stop the rest.
    EXPECT_EQ(second->collection(), nullptr);
    ASSERT_EQ(box->shown.size(), 1u);
    EXPECT_EQ(box->shown[0].prompt, QStringLiteral("Some of this form's settings were left out:\n"
                                                   "TXTNOME (a Probe) is left out of the form's controls, and so bound to nothing: "
                                                   "The name TXTNOME is already in use"));
}

// An unknown class lists the classes a form can place, sorted, the closest first when one is
// close: a typing mistake, or a library class without its prefix.
TEST(FormFile, AnUnknownClassListsTheKnownOnesClosestFirst) {
    registerTestClasses();
    // Built from the registry and not written out, so the test holds whatever other classes are
    // registered. Classes that cannot be created are left out, as the error message offers only
    // what a form can place.
    QStringList known;
    for (const QString& n : ClassRegistry::instance().names())
        if (const ClassInfo* c = ClassRegistry::instance().find(n); c->creatable && c->create) known << n;
    // Same ordering as the message: alphabetical without regard to case. std::sort needs the
    // comparison to be a strict "less than".
    std::sort(known.begin(), known.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    ASSERT_TRUE(known.contains(QStringLiteral("Probe")) && known.contains(QStringLiteral("Test.Gadget")));
    // Works on a copy of the list, so the cases do not affect one another. Just the closest name
    // moves to the front; the others keep their sorted order.
    auto closestFirst = [&](const QString& first) {
        QStringList l = known;
        l.move(l.indexOf(first), 0);
        return l.join(QStringLiteral(", "));
    };
    struct Case { const char* written; QString list; };
    // Two misspellings and one missing prefix each bring a class to the front. Spinner is close to
    // nothing, so its list stays purely alphabetical.
    const Case cases[] = {
        {"Prbe", closestFirst(QStringLiteral("Probe"))},
        {"gadget", closestFirst(QStringLiteral("Test.Gadget"))},
        {"Test.Gadgte", closestFirst(QStringLiteral("Test.Gadget"))},
        {"Spinner", known.join(QStringLiteral(", "))},
    };
    for (const Case& c : cases) {
        try {
            loadFormFromText(QStringLiteral("[[control]]\nName = \"X\"\nClass = \"%1\"\n").arg(QLatin1String(c.written)), QStringLiteral("u.form"), QDir::tempPath());
            ADD_FAILURE() << c.written << ": loaded";
        } catch (const Error& e) {
            EXPECT_EQ(e.description(), QStringLiteral("u.form:3: no control class \"%1\"; the known classes are: %2").arg(QLatin1String(c.written), c.list));
        }
    }
}

TEST(UserControlNotifications, ShowMouseKeysFocusAndAccessKeys) {
    registerTestClasses();
    Form form;
    form.resize(300, 200);
    auto* g = form.add<Gadget>(QStringLiteral("G"));
    auto* other = form.add<Probe>(QStringLiteral("Other"));
    // Both controls must accept focus, or the setFocus calls below would do nothing and no focus
    // notification would come.
    other->setFocusPolicy(Qt::StrongFocus);
    g->setFocusPolicy(Qt::StrongFocus);
    g->setGeometry(10, 10, 50, 30);
    other->setGeometry(100, 10, 50, 30);
    // With pixels as the unit, the logged coordinates equal the QPoint values sent below. Another
    // scale mode would convert them.
    g->setScaleMode(UserControl::Pixels);
    g->setAccessKeys(QStringLiteral("k"));
    form.show();
    // Focus and input are dependable only once the window is really on screen, and show() returns
    // before that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(g->log.contains(QStringLiteral("Show")));
    g->log.clear();

    QTest::mousePress(g, Qt::LeftButton, Qt::ShiftModifier, QPoint(4, 5));
    QTest::mouseRelease(g, Qt::LeftButton, Qt::ShiftModifier, QPoint(6, 7));
    // The numbers are button, shift state and position: left button 1, Shift 1, then 4 and 5.
    EXPECT_EQ(g->log.value(0), QStringLiteral("MouseDown 1 1 4 5"));
    EXPECT_EQ(g->log.value(1), QStringLiteral("MouseUp 1 1 6 7"));
    g->log.clear();

    g->setFocus();
    QTest::keyClick(g, Qt::Key_Space);
    // contains is used, not a fixed position, because gaining focus can put entries ahead of the
    // key ones. 32 is the code of the space, in both the key and the character notification.
    EXPECT_TRUE(g->log.contains(QStringLiteral("KeyDown 32 0")));
    EXPECT_TRUE(g->log.contains(QStringLiteral("KeyPress 32")));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(g->log.contains(QStringLiteral("ExitFocus")));
    g->log.clear();

    // Sent to the other control on purpose: an access key has to work while the focus is
    // elsewhere, and it also brings the focus to its owner, hence EnterFocus.
    QTest::keyClick(other, Qt::Key_K, Qt::AltModifier);   // Alt + one of its access keys
    EXPECT_TRUE(g->log.contains(QStringLiteral("AccessKeyPress k"))) << qPrintable(g->log.join(QLatin1Char(',')));
    EXPECT_TRUE(g->log.contains(QStringLiteral("EnterFocus")));
    g->log.clear();
    QTest::keyClick(other, Qt::Key_J, Qt::AltModifier);
    // The entries are joined because the logged text ends with the key's character. Searching the
    // list for the bare word would match whole entries only and could never fail.
    EXPECT_FALSE(g->log.join(QLatin1Char(',')).contains(QStringLiteral("AccessKeyPress")));
}

// A control reads its surroundings through Ambient() and is told of a change by name. The test
// checks both sides, since a new value without AmbientChanged would leave the control drawing its
// old state.
TEST(UserControlNotifications, AmbientDefaultAndUserMode) {
    registerTestClasses();
    Form form;
    auto* g = form.add<Gadget>(QStringLiteral("G"));
    EXPECT_TRUE(g->Ambient().UserMode);
    EXPECT_FALSE(g->Ambient().DisplayAsDefault);
    form.setDefaultControl(g);
    EXPECT_TRUE(g->Ambient().DisplayAsDefault);
    EXPECT_TRUE(g->log.contains(QStringLiteral("AmbientChanged DisplayAsDefault")));
    form.setUserMode(false);
    EXPECT_FALSE(g->Ambient().UserMode);
    EXPECT_TRUE(g->log.contains(QStringLiteral("AmbientChanged UserMode")));
}

TEST(UserControlNotifications, EnterAndEscPressDefaultAndCancelLibraryControls) {
    registerTestClasses();
    Form form;
    auto* ok = form.add<Gadget>(QStringLiteral("Ok"));
    auto* cancel = form.add<Gadget>(QStringLiteral("Cancel"));
    form.setDefaultControl(ok);
    form.setCancelControl(cancel);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The keys are sent to the form itself, so that its handling of Enter and Esc is tested and
    // not that of a focused control.
    form.setFocus();
    // Drops the entries from becoming the default control and from being shown, which allows the
    // exact comparison below.
    ok->log.clear();
    QTest::keyClick(&form, Qt::Key_Return);
    QTest::keyClick(&form, Qt::Key_Escape);
    // Equality with a single entry also proves that Esc did not reach this control.
    EXPECT_EQ(ok->log, QStringList{QStringLiteral("AccessKeyPress \r")});
    // This log was not cleared, so it is filtered first. A count of 1 means Esc pressed the
    // control and Enter did not.
    EXPECT_EQ(cancel->log.filter(QStringLiteral("AccessKeyPress")).size(), 1);
}

namespace {
// Records when the form's first load reaches it, against its neighbour's first Show.
class LoadProbe : public Probe {
public:
    using Probe::Probe;
    // Must point at a list before the form is shown, as formLoaded dereferences it without a
    // check. The list belongs to the test and is shared with ShowProbe, so one sequence records
    // both.
    QStringList* log = nullptr;
    void formLoaded() override { *log << QStringLiteral("formLoaded ") + Name(); }
};
// The counterpart that logs Show. It needs its log pointer set before the first show too.
class ShowProbe : public UserControl {
public:
    using UserControl::UserControl;
    QStringList* log = nullptr;
    void Show() override { *log << QStringLiteral("Show ") + Name(); }
};
}  // namespace

TEST(UserControlNotifications, FormLoadsBeforeAnyControlIsShown) {
    Form form;
    QStringList log;
    // The form's own Load signal writes to the same list as the two controls, so the order of all
    // three can be compared at once.
    QObject::connect(&form, &Form::Load, [&] { log << QStringLiteral("Load"); });
    auto* shown = form.add<ShowProbe>(QStringLiteral("Nav"));   // listed first, shown first
    shown->log = &log;
    auto* data = form.add<LoadProbe>(QStringLiteral("Data1"));
    data->log = &log;
    // The first show runs Load, then formLoaded on the controls, then Show. Nav comes before Data1
    // in the collection, so its late entry proves that loading finishes before showing starts.
    // After hide, the second show adds just one more Show.
    form.show();
    form.hide();
    form.show();
    EXPECT_EQ(log, (QStringList{QStringLiteral("Load"), QStringLiteral("formLoaded Data1"), QStringLiteral("Show Nav"),
                                QStringLiteral("Show Nav")}));
}

TEST(Modal, ShowReturnsAfterUnload) {
    Form form;
    bool unloadedSeen = false;
    QObject::connect(&form, &Form::Unload, [&] { unloadedSeen = true; });
    // Queued before showModal, which blocks in its own event loop. The zero timer fires inside
    // that loop and unloads the form; unloading afterwards would be too late, since the call would
    // not return.
    QTimer::singleShot(0, &form, [&] { form.unload(); });
    form.showModal();
    EXPECT_TRUE(unloadedSeen);
    EXPECT_FALSE(form.isVisible());
}

TEST(Services, RealTimersRearmInPlaceAndStop) {
    TimerService& t = Services::timers();
    int ticks = 0;
    // The identifier 0 asks for a new timer, and the service returns the one it chose, never 0 on
    // success.
    const int id = t.setTimer(0, 5, [&](int) { ++ticks; });
    ASSERT_NE(id, 0);
    EXPECT_EQ(t.setTimer(id, 10, [&](int) { ++ticks; }), id);   // re-armed, same identifier
    // Waits for two ticks to show that the timer repeats. The 5000 ms are just an upper limit for
    // a slow machine; the wait ends as soon as the condition holds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));
    EXPECT_TRUE(t.killTimer(id));
    // Killing a timer that is already gone is reported by false, not by an error.
    EXPECT_FALSE(t.killTimer(id));
    const int after = ticks;
    // Four times the 10 ms interval, long enough for a timer that was still running to change the
    // count.
    QTest::qWait(40);
    EXPECT_EQ(ticks, after);
    const int id2 = t.setTimer(0, 5, [](int) {});
    EXPECT_NE(id2, id);
    // The service is shared by the whole process, so a timer left behind would keep firing during
    // later tests.
    t.killTimer(id2);
}

TEST(Services, DoublesReplaceTheRealOnes) {
    {
        // The guard replaces the real service until the end of this block, so MsgBox returns at
        // once and its calls are recorded.
        platform::testing::MessageBoxGuard box;
        // Answers are used up in order. The first call gets vbYes; the second finds none left and
        // gets vbOK.
        box->answers = {vbYes};
        EXPECT_EQ(MsgBox(QStringLiteral("Sei sicuro?"), vbYesNo | vbQuestion, QStringLiteral("T")), int(vbYes));
        EXPECT_EQ(MsgBox(QStringLiteral("again")), int(vbOK));
        ASSERT_EQ(box->shown.size(), 2);
        // The flags arrive combined: vbYesNo is 4 and vbQuestion is 32, which makes 36.
        EXPECT_EQ(box->shown[0].flags, 36);
        platform::testing::BeepGuard beep;
        Beep();
        EXPECT_EQ(beep->count, 1);
    }
    // Swaps in timers driven by a manual clock. Nothing fires until advance is called, so the
    // result does not depend on real time.
    platform::testing::TimerGuard timers;
    QList<int> fired;
    const int a = Services::timers().setTimer(0, 50, [&](int id) { fired << id; });
    const int b = Services::timers().setTimer(0, 20, [&](int id) { fired << id; });
    // Over 60 ms, b is due at 20, 40 and 60 and a at 50. They must fire in order of due time,
    // giving b, b, a, b, and a timer due exactly at the end of the span still counts.
    timers->advance(60);
    EXPECT_EQ(fired, (QList<int>{b, b, a, b}));
    EXPECT_EQ(timers.clock().now, 60);
}

#include "host_tests.moc"
