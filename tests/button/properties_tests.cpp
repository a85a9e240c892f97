// The button's data model: new values, persistence, setter sequences, the access key, the
// published member table and the pointer.
#include "button_fixture.h"

#include "button/hand_cursor.h"

#include "platform/host/class_registry.h"
#include "platform/host/dispatch.h"
#include "platform/host/form_file.h"
#include "platform/host/property_bag.h"

#include <QDir>
#include <QMetaMethod>
#include <gtest/gtest.h>

using namespace buttontest;
using platform::PropertyBag;

namespace {

// Checks what a button stores, announces and publishes, mostly by changing it through setters,
// saved bags, form text or simulated input and then reading it back. Many tests build a form
// fixture, add buttons to it and watch two signals of work done: the propertyChanged notification
// and the running draw count. Saved state travels from one button's save through a bag into
// another button's restore, so the second button shows exactly what was persisted. The key list
// here is compared as a whole, so both its contents and its order are part of the saved format.
const QStringList kSavedKeys = {
    "BackColor", "ForeColor", "Enabled", "Font", "Picture", "DownPicture", "FlatPicture", "PictureAlign", "Caption",
    "MaskColor", "Style", "DropDown", "ColorDarkShadow", "ColorLightShadow", "ColorHighlight", "ShowFlatGrey",
    "ButtonGroup", "ButtonGroupDefault", "ButtonGroupDefault2"};

// The handler is connected before restore(nullptr), so a notification sent while the new values
// are set would be counted. The draw count is compared with zero rather than with a baseline, so
// adding the control must not draw either.
TEST(ButtonProperties, NewButtonValuesWithoutDrawingOrNotifying) {
    FormFixture f;
    auto* b = f.form->add<axButton>(QStringLiteral("b"));
    int notified = 0;
    QObject::connect(b, &axButton::propertyChanged, b, [&] { ++notified; });
    b->restore(nullptr);
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(b->drawCount(), 0);

    EXPECT_EQ(b->Style(), 0);
    EXPECT_EQ(b->PictureAlign(), 2);
    EXPECT_EQ(b->MaskColor(), 0x8000000Fu);
    EXPECT_EQ(b->Caption(), QString());
    // A new button holds a picture object that is empty (type 0, handle 0), while the down and
    // flat pictures are null pointers. Code that reads them has to tell the two cases apart.
    ASSERT_TRUE(b->Picture());
    EXPECT_EQ(b->Picture()->Type(), 0);
    EXPECT_EQ(b->Picture()->Handle(), 0u);
    EXPECT_FALSE(b->DownPicture());
    EXPECT_FALSE(b->FlatPicture());
    EXPECT_FALSE(b->Value());
    EXPECT_FALSE(b->DropDown());
    EXPECT_EQ(b->ColorLightShadow(), 0x80000010u);
    EXPECT_EQ(b->ColorDarkShadow(), 0x80000015u);
    EXPECT_EQ(b->ColorHighlight(), 0x80000014u);
    EXPECT_EQ(b->BackColor(), 0x8000000Fu);
    EXPECT_EQ(b->ForeColor(), 0x80000012u);
    // The font has no fixed default: a new button takes over the font of the form it sits on.
    EXPECT_EQ(b->Font(), f.form->font());
    EXPECT_EQ(b->state().PressedPart, -1);
    EXPECT_EQ(b->Width(), 2115);
    EXPECT_EQ(b->Height(), 615);
}

// Each saved property is set to something other than its new-button value, so a key that is
// dropped on save or ignored on restore shows up as a mismatch on the second button.
TEST(ButtonProperties, SaveWritesNineteenKeysInOrderAndRestoresThem) {
    FormFixture f;
    // A toggle: a disabled draw of the captioned styles would reset ForeColor.
    auto* a = f.add(QStringLiteral("a"), 7);
    a->setBackColor(0x112233);
    a->setForeColor(0x445566);
    a->setEnabled_(false);
    QFont font(QStringLiteral("DejaVu Serif"), 13);
    a->setFont_(font);
    // Three distinct pictures are used, so that storing one under another's key, or reading it
    // back into the wrong property, fails the comparison.
    auto pic = platform::Picture::fromBitmap(QImage(4, 4, QImage::Format_RGB32));
    auto down = platform::Picture::fromBitmap(QImage(5, 5, QImage::Format_RGB32));
    auto flat = platform::Picture::fromBitmap(QImage(6, 6, QImage::Format_RGB32));
    a->setPicture(pic);
    a->setDownPicture(down);
    a->setFlatPicture(flat);
    a->setPictureAlign(0);
    a->setCaption(QStringLiteral("&Go"));
    a->setMaskColor(0x00FF00);
    a->setDropDown(true);
    // The values 1, 2 and 3 differ for the same reason: the three colours are saved next to each
    // other and a swap would otherwise go unnoticed.
    a->setColorDarkShadow(1);
    a->setColorLightShadow(2);
    a->setColorHighlight(3);
    a->setShowFlatGrey(true);
    a->setButtonGroup(QStringLiteral("G"));
    a->setButtonGroupDefault(true);
    a->setButtonGroupDefault2(true);
    // Value is turned on just before the save so that the last check means something: the restored
    // button is up although the saved one was down.
    a->setValue(true);

    PropertyBag bag;
    a->save(bag);
    QStringList keys;
    for (const auto& e : bag.entries()) keys << e.key;
    EXPECT_EQ(keys, kSavedKeys);   // Value is never saved

    // The second button gets no setter calls, so whatever it reports beyond its new values can
    // only have come from the bag.
    auto* b = f.form->add<axButton>(QStringLiteral("b"));
    b->restore(&bag);
    EXPECT_EQ(b->BackColor(), 0x112233u);
    EXPECT_EQ(b->ForeColor(), 0x445566u);
    EXPECT_FALSE(b->Enabled());
    EXPECT_EQ(b->Font().family(), font.family());
    EXPECT_EQ(b->Picture(), pic);
    EXPECT_EQ(b->DownPicture(), down);
    EXPECT_EQ(b->FlatPicture(), flat);
    EXPECT_EQ(b->PictureAlign(), 0);
    EXPECT_EQ(b->Caption(), QStringLiteral("&Go"));
    // No access key is among the saved keys. Restoring the caption has to derive it again: "&Go"
    // gives "g".
    EXPECT_EQ(b->AccessKeys(), QStringLiteral("g"));
    EXPECT_EQ(b->MaskColor(), 0x00FF00u);
    EXPECT_EQ(b->Style(), 7);
    EXPECT_TRUE(b->DropDown());
    EXPECT_EQ(b->ColorDarkShadow(), 1u);
    EXPECT_EQ(b->ColorLightShadow(), 2u);
    EXPECT_EQ(b->ColorHighlight(), 3u);
    EXPECT_TRUE(b->ShowFlatGrey());
    EXPECT_EQ(b->ButtonGroup(), QStringLiteral("G"));
    EXPECT_TRUE(b->ButtonGroupDefault());
    EXPECT_TRUE(b->ButtonGroupDefault2());
    EXPECT_FALSE(b->Value());
}

// Restoring has two sets of defaults. A null bag gives the values of a new button, with mask
// colour 0x8000000F and an empty picture object; a bag that lacks the keys gives mask colour
// 0xC0C0C0 and a null picture.
TEST(ButtonProperties, RestoreDefaultsDifferFromNewValues) {
    FormFixture f;
    // A new button keeps its mask colour and its empty picture through a save and restore.
    auto* a = f.add(QStringLiteral("a"));
    PropertyBag saved;
    // The save must write the mask colour even though it is still the new-button value. If it were
    // left out as a default, the restore would read 0xC0C0C0 instead of 0x8000000F.
    a->save(saved);
    auto* b = f.form->add<axButton>(QStringLiteral("b"));
    b->restore(&saved);
    EXPECT_EQ(b->MaskColor(), 0x8000000Fu);
    ASSERT_TRUE(b->Picture());
    EXPECT_EQ(b->Picture()->Type(), 0);

    // Missing keys read their persisted defaults.
    PropertyBag empty;
    auto* c = f.form->add<axButton>(QStringLiteral("c"));
    c->restore(&empty);
    EXPECT_EQ(c->MaskColor(), 0xC0C0C0u);
    EXPECT_FALSE(c->Picture());
    EXPECT_EQ(c->PictureAlign(), 2);
    EXPECT_TRUE(c->Enabled());
    EXPECT_EQ(c->state().PressedPart, -1);
    // Only a lower bound is checked, so a restore may draw more than once on its way.
    EXPECT_GE(c->drawCount(), 1);   // a restore ends with a draw
}

// Keys are looked up without regard to case: the bag holds "showflatgrey" where a save writes
// "ShowFlatGrey".
TEST(ButtonProperties, LowerCaseKeysRestore) {
    FormFixture f;
    PropertyBag bag;
    bag.setRaw(QStringLiteral("enabled"), false);
    bag.setRaw(QStringLiteral("showflatgrey"), true);
    bag.setRaw(QStringLiteral("caption"), QStringLiteral("&Open"));
    // The colour is given as text and must be parsed as hexadecimal between "&H" and the closing
    // "&": 00FF00FF becomes 0xFF00FF.
    bag.setRaw(QStringLiteral("maskcolor"), QStringLiteral("&H00FF00FF&"));
    auto* b = f.form->add<axButton>(QStringLiteral("b"));
    b->restore(&bag);
    EXPECT_FALSE(b->Enabled());
    EXPECT_TRUE(b->ShowFlatGrey());
    EXPECT_EQ(b->Caption(), QStringLiteral("&Open"));
    EXPECT_EQ(b->AccessKeys(), QStringLiteral("o"));
    EXPECT_EQ(b->MaskColor(), 0xFF00FFu);
}

TEST(ButtonProperties, AccessKeyFromCaption) {
    FormFixture f;
    auto* b = f.add(QStringLiteral("b"));
    struct Step { const char* caption; const char* keys; };
    // The steps share one button and their order matters, because a caption without a usable "&"
    // leaves the previous key in place. The "s" set by "&Save" survives the next two captions,
    // "x&Y&Z" replaces it with "y", and "End&" clears it. Moving a step changes what the later
    // ones should expect.
    const Step steps[] = {
        {"&Save", "s"},          // first "&" before S: lower case
        {"A&&B &Copy", "s"},     // the first "&" is doubled: keys stay
        {"Plain", "s"},          // no "&": keys stay
        {"x&Y&Z", "y"},          // only the first "&" counts
        {"End&", ""},            // "&" last: keys cleared
        {"&\xc3\x89t\xc3\xa9", "\xc3\xa9"},   // non-ASCII letters lower-case too
    };
    for (const Step& s : steps) {
        b->setCaption(QString::fromUtf8(s.caption));
        EXPECT_EQ(b->AccessKeys(), QString::fromUtf8(s.keys)) << s.caption;
    }
}

// What each setter does, in order: "N" a notification (with the draws done before it), "D"
// draws in total.
struct SetterCase {
    // Serves three purposes: the name to set, the name to read back, and the only name the
    // notification may carry.
    const char* property;
    QVariant value;
    // Counted from a baseline taken after the button was added. 0 with a total of 1 means notify,
    // then draw; 1 with a total of 1 means draw, then notify; 0 with a total of 0 means no draw at
    // all.
    int drawsBeforeNotify;
    int drawsTotal;
};

TEST(ButtonProperties, SetterSequences) {
    auto pic = platform::Picture::fromBitmap(QImage(2, 2, QImage::Format_RGB32));
    const SetterCase cases[] = {
        {"BackColor", QVariant(quint32(0xFF)), 0, 1},
        {"ForeColor", QVariant(quint32(0xFF)), 0, 1},
        {"Enabled", QVariant(false), 0, 1},
        {"Font", QVariant(QFont(QStringLiteral("DejaVu Serif"), 12)), 0, 1},
        {"Picture", QVariant::fromValue(pic), 0, 1},
        {"PictureAlign", QVariant(7), 0, 1},          // stored unchecked
        {"Caption", QVariant(QStringLiteral("x")), 0, 1},
        {"MaskColor", QVariant(quint32(5)), 0, 1},
        {"Style", QVariant(42), 0, 1},                // stored unchecked
        {"DropDown", QVariant(true), 0, 1},
        {"ShowFlatGrey", QVariant(true), 0, 1},
        {"FlatPicture", QVariant::fromValue(pic), 1, 1},   // draws before it notifies
        {"DownPicture", QVariant::fromValue(pic), 0, 0},   // never draws
        {"ColorHighlight", QVariant(quint32(0x80000014u)), 0, 0},   // same value: notify only
        {"ColorHighlight", QVariant(quint32(1)), 1, 1},
        {"ColorLightShadow", QVariant(quint32(0x80000010u)), 0, 0},
        {"ColorLightShadow", QVariant(quint32(2)), 1, 1},
        {"ColorDarkShadow", QVariant(quint32(0x80000015u)), 0, 0},
        {"ColorDarkShadow", QVariant(quint32(3)), 1, 1},
        {"Value", QVariant(true), 0, 0},              // a push button only stores it
        {"ButtonGroup", QVariant(QStringLiteral("G")), 0, 0},
        {"ButtonGroupDefault", QVariant(true), 0, 0},
    };
    // Every case gets a fresh form and button, so the new values apply each time. The colour cases
    // rely on this: 0x80000014 counts as unchanged for ColorHighlight only while the button still
    // has its new value.
    for (const SetterCase& c : cases) {
        FormFixture f;
        auto* b = f.add(QStringLiteral("b"));
        const int before = b->drawCount();
        QStringList names;
        QList<int> drawsAtNotify;
        QObject::connect(b, &axButton::propertyChanged, b, [&](const QString& k) {
            names << k;
            drawsAtNotify << b->drawCount() - before;
        });
        platform::setProperty(b, QString::fromLatin1(c.property), c.value);
        // Comparing the whole list demands exactly one notification, so a setter that announces
        // twice, or announces a second property as well, fails here.
        EXPECT_EQ(names, QStringList{QString::fromLatin1(c.property)}) << c.property;
        // The check above does not stop the test when it fails, so the list may be empty here and
        // first() must not be called on it.
        if (!drawsAtNotify.isEmpty()) {
            EXPECT_EQ(drawsAtNotify.first(), c.drawsBeforeNotify) << c.property;
        }
        EXPECT_EQ(b->drawCount() - before, c.drawsTotal) << c.property;
        const QVariant back = platform::getProperty(b, QString::fromLatin1(c.property));
        // Pictures are unwrapped to their pointer type before comparing; the other values compare
        // as variants. Reading back 7 for PictureAlign and 42 for Style shows that neither is
        // clamped.
        if (c.value.metaType() == QMetaType::fromType<platform::PicturePtr>()) {
            EXPECT_EQ(back.value<platform::PicturePtr>(), pic) << c.property;
        } else {
            EXPECT_EQ(back, c.value) << c.property;
        }
    }
}

TEST(ButtonProperties, CaptionNotifiesBeforeItDerivesTheAccessKey) {
    FormFixture f;
    auto* b = f.add(QStringLiteral("b"));
    // The starting text tells a handler that never ran from one that ran and saw no key yet; both
    // would look empty otherwise.
    QString keysAtNotify = QStringLiteral("unset");
    QObject::connect(b, &axButton::propertyChanged, b, [&] { keysAtNotify = b->AccessKeys(); });
    b->setCaption(QStringLiteral("&Print"));
    EXPECT_EQ(keysAtNotify, QString());
    EXPECT_EQ(b->AccessKeys(), QStringLiteral("p"));
}

TEST(ButtonProperties, RegistryPublishesTheMemberTable) {
    button::registerButtonClasses();
    // The class is found here in lower case and created below as "Tavrion.axButton", so the
    // registry has to ignore case in class names.
    const platform::ClassInfo* info = platform::ClassRegistry::instance().find(QStringLiteral("tavrion.axbutton"));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->userControl);
    EXPECT_EQ(info->defaultInterface, QStringLiteral("_axButton"));
    EXPECT_EQ(info->eventInterface, QStringLiteral("__axButton"));

    QStringList props, methods, events;
    // Whatever is not an event goes into one list in table order, which is why the methods Refresh
    // and ShowAbout stand among the properties.
    for (const auto& m : info->members) {
        if (m.kind == platform::MemberInfo::Event) events << m.name;
        else props << m.name;
    }
    EXPECT_EQ(props, (QStringList{"BackColor", "ForeColor", "Enabled", "Font", "Refresh", "Picture", "PictureAlign", "Caption",
                                  "MaskColor", "Style", "DropDown", "ColorLightShadow", "ColorDarkShadow", "ColorHighlight",
                                  "ShowAbout", "DownPicture", "FlatPicture", "ShowFlatGrey", "ButtonGroup", "ButtonGroupDefault",
                                  "ButtonGroupDefault2", "Value"}));
    EXPECT_EQ(events, (QStringList{"MouseEnter", "MouseExit", "DropDownClick", "Click", "DblClick", "KeyDown", "KeyPress", "KeyUp",
                                   "MouseDown", "MouseMove", "MouseUp"}));

    // Every published member is reachable on a real button under exactly that name.
    std::unique_ptr<platform::Control> b(platform::ClassRegistry::instance().create(QStringLiteral("Tavrion.axButton"), nullptr));
    const QMetaObject* meta = b->metaObject();
    for (const auto& m : info->members) {
        if (m.kind == platform::MemberInfo::Property) {
            EXPECT_GE(meta->indexOfProperty(m.name.toLatin1().constData()), 0) << m.name.toStdString();
        } else {
            bool found = false;
            // A name can occur more than once among the meta methods, inherited ones included, so
            // the search goes through all of them. A match counts only if the kind agrees: an
            // event must be a signal, and a method must not be one.
            for (int i = 0; i < meta->methodCount(); ++i) {
                const QMetaMethod mm = meta->method(i);
                if (QString::fromLatin1(mm.name()) != m.name) continue;
                found = found || (m.kind == platform::MemberInfo::Event) == (mm.methodType() == QMetaMethod::Signal);
            }
            EXPECT_TRUE(found) << m.name.toStdString();
        }
    }

    // An unknown name gives 0, which none of the checks expects, so a missing member fails instead
    // of passing silently.
    auto dispid = [&](const char* n) {
        for (const auto& m : info->members)
            if (m.name == QLatin1String(n)) return m.dispid;
        return 0;
    };
    EXPECT_EQ(dispid("BackColor"), -501);
    EXPECT_EQ(dispid("Caption"), -518);
    EXPECT_EQ(dispid("ShowAbout"), -552);
    EXPECT_EQ(dispid("Refresh"), 0x60030014);
    EXPECT_EQ(dispid("Value"), 0x68030000);
    EXPECT_EQ(dispid("MouseUp"), 11);
    // Standard identifiers for the stock members; the others descend from 0x68030010 in
    // interface order, and events are numbered from 1.
    QList<qint32> own, expectedOwn, memids, expectedMemids;
    for (const auto& m : info->members) {
        if (m.kind == platform::MemberInfo::Event) memids << m.dispid;
        else if (m.kind != platform::MemberInfo::Method && m.dispid > 0) own << m.dispid;
    }
    // This gives 17 identifiers. The table has 20 properties, and taking off BackColor, Font and
    // Caption with their negative identifiers leaves 17, so ForeColor takes 0x68030010, Enabled
    // 0x6803000F, and Value, the last, 0x68030000. A property inserted in the middle shifts the
    // identifiers after it.
    for (qint32 id = 0x68030010; id >= 0x68030000; --id) expectedOwn << id;
    for (qint32 id = 1; id <= 11; ++id) expectedMemids << id;
    EXPECT_EQ(own, expectedOwn);
    EXPECT_EQ(memids, expectedMemids);
    EXPECT_EQ(dispid("Font"), -512);

    ASSERT_EQ(info->enums.size(), 2);
    EXPECT_EQ(info->enums[0].name, QStringLiteral("vbuStyle"));
    // Names are compared letter by letter, so this spelling is part of the published table. The
    // position in the list matches the number, as entries 7 and 3 below show.
    EXPECT_EQ(info->enums[0].values[2].first, QStringLiteral("Seperator"));
    EXPECT_EQ(info->enums[0].values[7], (QPair<QString, int>(QStringLiteral("Up-Down Button"), 7)));
    EXPECT_EQ(info->enums[1].values[3], (QPair<QString, int>(QStringLiteral("vbPicBottom"), 3)));
}

TEST(ButtonProperties, PointingHandPointer) {
    const button::HandPlanes planes = button::handPlanes();
    ASSERT_EQ(planes.shape.size(), QSize(32, 32));
    ASSERT_EQ(planes.mask.size(), QSize(32, 32));
    // Both planes are converted to plain RGB so that pixels can be compared as colours, whatever
    // depth the pixmaps have. In the mask, black means opaque and white means transparent.
    const QImage shape = planes.shape.toImage().convertToFormat(QImage::Format_RGB32);
    const QImage mask = planes.mask.toImage().convertToFormat(QImage::Format_RGB32);
    // The hot spot is an opaque black pixel: the fingertip.
    EXPECT_EQ(shape.pixel(button::HandHotX, button::HandHotY), qRgb(0, 0, 0));
    EXPECT_EQ(mask.pixel(button::HandHotX, button::HandHotY), qRgb(0, 0, 0));
    // Left of the fingertip and the far corner are transparent; the palm is white and opaque.
    EXPECT_EQ(mask.pixel(4, 0), qRgb(255, 255, 255));
    EXPECT_EQ(mask.pixel(31, 31), qRgb(255, 255, 255));
    EXPECT_EQ(mask.pixel(10, 12), qRgb(0, 0, 0));
    EXPECT_EQ(shape.pixel(10, 12), qRgb(255, 255, 255));

    FormFixture f;
    auto* b = f.add(QStringLiteral("b"));
    EXPECT_EQ(b->MousePointer(), 99);
    EXPECT_EQ(b->cursor().hotSpot(), QPoint(5, 0));
}

}  // namespace

#include "support/frm_about.h"

#include <QAccessible>
#include <QTimer>

namespace {

TEST(ButtonProperties, ShowAboutIsModalAndReturnsWhenClosed) {
    FormFixture f;
    auto* b = f.add(QStringLiteral("b"));
    ASSERT_TRUE(f.show());
    bool sawBox = false;
    // The timer has to be armed before ShowAbout is called, because that call does not return
    // while the box is open. The timer fires inside the box's own event loop and closes it, which
    // lets the call return.
    QTimer::singleShot(50, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<support::frmAbout*>(w); box && box->isVisible()) {
                sawBox = true;
                box->unload();
            }
    });
    platform::callMethod(b, QStringLiteral("ShowAbout"));
    EXPECT_TRUE(sawBox);
}

TEST(ButtonAccessible, RoleNameAndStates) {
    FormFixture f;
    auto* b = f.add(QStringLiteral("b"), 0, 0, 0, 60, 30);
    b->setCaption(QStringLiteral("&Save && close"));
    b->setToolTipText(QStringLiteral("Saves the record"));
    ASSERT_TRUE(f.show());
    // The same interface object is used for all the checks below, so its name and states must be
    // read from the button at each query and not remembered.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::Button);
    // The single "&" that marks the access key disappears, and the doubled one is read as one
    // literal "&".
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Save & close"));
    b->setCaption(QString());
    // With an empty caption the name falls back to the tool tip text.
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Saves the record"));

    EXPECT_FALSE(a->state().pressed);
    press(b, {5, 5});
    EXPECT_TRUE(a->state().pressed);
    release(b, {5, 5});
    EXPECT_FALSE(a->state().pressed);

    EXPECT_FALSE(a->state().checkable);
    b->setStyle(7);
    // Only the toggle style reports itself as checkable; the click that follows then turns checked
    // on, whereas the push button above only showed pressed while it was held.
    EXPECT_TRUE(a->state().checkable);
    EXPECT_FALSE(a->state().checked);
    click(b, {5, 5});
    EXPECT_TRUE(a->state().checked);

    b->setEnabled_(false);
    EXPECT_TRUE(a->state().disabled);
}

}  // namespace

// Separators and handles are no tab stops, whatever made them so (a new button given the style,
// a file's Style); a TabStop the file stores wins, and only a TabStop that is not the style's
// own is written.
TEST(ButtonProperties, SeparatorsAndHandlesAreNoTabStopsUnlessStored) {
    FormFixture f;
    for (int style = 0; style <= 7; ++style) {
        axButton* b = f.add(QStringLiteral("b%1").arg(style), style);
        // Styles 0, 1, 6 and 7 are tab stops and 2 to 5 are not. All of them keep focus by click,
        // so only the tab part of the focus policy depends on the style.
        const bool stop = style < 2 || style > 5;
        EXPECT_EQ(b->TabStop(), stop) << style;
        EXPECT_EQ(bool(b->focusPolicy() & Qt::TabFocus), stop) << style;
        EXPECT_TRUE(b->focusPolicy() & Qt::ClickFocus) << style;
    }
    auto* changed = qobject_cast<axButton*>(f.form->controls().find(QStringLiteral("b2")));
    ASSERT_NE(changed, nullptr);
    // No TabStop was stored for this button, so the stop follows the style in both directions.
    changed->setStyle(0);   // back to a cool button, a stop again
    EXPECT_TRUE(changed->focusPolicy() & Qt::TabFocus);

    // The stored TabStop comes before Style in one control and after it in another, so the stored
    // value must win whichever is read first. The third control stores none and takes what style 3
    // gives.
    const QString file = QStringLiteral(
        "[form]\nName = \"frm\"\n"
        "[[control]]\nClass = \"Tavrion.axButton\"\nName = \"sepStored\"\nTabStop = true\nStyle = 2\n"
        "[[control]]\nClass = \"Tavrion.axButton\"\nName = \"sepPlain\"\nStyle = 3\n"
        "[[control]]\nClass = \"Tavrion.axButton\"\nName = \"stdStored\"\nStyle = 6\nTabStop = false\n");
    auto form = platform::loadFormFromText(file, QStringLiteral("t.form"), QDir::currentPath());
    EXPECT_TRUE(form->controls().find(QStringLiteral("sepStored"))->TabStop());
    EXPECT_FALSE(form->controls().find(QStringLiteral("sepPlain"))->TabStop());
    EXPECT_FALSE(form->controls().find(QStringLiteral("stdStored"))->TabStop());
    const QString saved = platform::saveFormToText(*form, QDir::currentPath());
    // Exactly one line of each kind may be written: true for the separator, whose style gives
    // false, and false for the style 6 button, whose style gives true. The plain separator agrees
    // with its style and writes nothing.
    EXPECT_EQ(saved.count(QStringLiteral("TabStop = true")), 1) << saved.toStdString();
    EXPECT_EQ(saved.count(QStringLiteral("TabStop = false")), 1) << saved.toStdString();
}

// Tab on a toolbar goes from button to button, over the separator between them.
TEST(ButtonProperties, TabPassesOverASeparator) {
    FormFixture f;
    axButton* first = f.add(QStringLiteral("first"), 1, 0, 0, 30, 30);
    // The separator is added between the two buttons and also lies between them, at 30 to 38, so
    // it would be next in the tab order if it were a stop.
    f.add(QStringLiteral("sep"), 2, 30, 0, 8, 30);
    axButton* last = f.add(QStringLiteral("last"), 1, 38, 0, 30, 30);
    ASSERT_TRUE(f.show());
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(last->hasFocus());
}

