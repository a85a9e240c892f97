// `tavrion classes` and the reference made from it: what the registry holds, told right, and
// examples a form author can copy.
#include "apps/tavrion/classes.h"
#include "apps/tavrion/classes_command.h"

#include "button/ax_button.h"
#include "platform/host/class_registry.h"
#include "platform/host/dispatch.h"
#include "platform/host/error.h"
#include "platform/host/form.h"
#include "platform/host/form_file.h"
#include "platform/host/property_bag.h"
#include "platform/host/user_control.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using tavrion_app::ClassEntry;
using tavrion_app::PropertyEntry;

namespace {

// The pointer refers into the caller's list, so it holds only while that list lives unchanged. The
// id is compared letter for letter, and null means not listed, which is why callers assert before
// they use it.
const ClassEntry* entryOf(const QList<ClassEntry>& classes, const QString& progId) {
    for (const ClassEntry& c : classes)
        if (c.progId == progId) return &c;
    return nullptr;
}

// Works as entryOf does, one level down: the result points into c.properties, and null means that
// the class doesn't list the property.
const PropertyEntry* propertyOf(const ClassEntry& c, const QString& name) {
    for (const PropertyEntry& p : c.properties)
        if (p.name == name) return &p;
    return nullptr;
}

// Keeps the order of the members, as the comparisons with the registry's tables depend on it.
QStringList namesOf(const QList<tavrion_app::MemberEntry>& members) {
    QStringList out;
    for (const auto& m : members) out << m.name;
    return out;
}

// A value of the same type as `v` that differs from it; invalid for types no test sets.
QVariant otherThan(const QVariant& v) {
    // Pictures are compared by meta type before the switch, since the id of a type registered at
    // run time can't be a case label.
    if (v.metaType() == QMetaType::fromType<platform::PicturePtr>()) {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        return QVariant::fromValue(platform::Picture::fromBitmap(img));
    }
    switch (v.metaType().id()) {
        case QMetaType::Bool: return !v.toBool();
        // One step up stays inside the button's enumerations for the defaults listed below: Style
        // goes from 0 to 1 of 0 to 7, PictureAlign from 2 to 3 of 0 to 3. A default at the top of
        // its range would step outside.
        case QMetaType::Int: return v.toInt() + 1;
        // Two fixed values suffice: 0x80000005 becomes 0x00123456, and 0x00123456 itself becomes
        // 0x00654321, so the result never equals the input.
        case QMetaType::UInt: return v.toUInt() == 0x00123456u ? 0x00654321u : 0x00123456u;
        case QMetaType::QString: return v.toString() + QStringLiteral("x");
        case QMetaType::QFont: return QFont(QStringLiteral("DejaVu Serif"), 13, QFont::Bold);
        // The caller asserts that the value is valid, so a property of a further type stops the
        // test until it gets a case here.
        default: return {};
    }
}

// A file that can't be opened reads as an empty string, so the caller's check for emptiness covers
// a missing file too.
QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

TEST(Classes, TheListingToldFromTheRegistry) {
    // Each test registers the classes itself, so that it can run alone or in any order. Within one
    // process the call is therefore repeated.
    tavrion_app::registerClasses();
    const QList<ClassEntry> classes = tavrion_app::describeClasses();
    const platform::ClassRegistry& registry = platform::ClassRegistry::instance();

    // Every class, and every member of a published table, in the table's order.
    QStringList listed;
    for (const ClassEntry& c : classes) listed << c.progId;
    QStringList registered = registry.names();
    // Sorting takes the order of the classes out of the comparison but keeps duplicates, so a
    // class listed twice still fails.
    std::sort(listed.begin(), listed.end());
    std::sort(registered.begin(), registered.end());
    EXPECT_EQ(listed, registered);
    for (const QString& id : registered) {
        const platform::ClassInfo* info = registry.find(id);
        const ClassEntry* c = entryOf(classes, id);
        ASSERT_TRUE(c) << qPrintable(id);
        // Form files name enumerators regardless of letter case: no two may differ only so.
        for (const platform::EnumInfo& e : info->enums) {
            // Names that differ only in case fold to one entry, which leaves the set smaller than
            // the list: "Left" and "LEFT" would give 1 against 2.
            QSet<QString> folded;
            for (const auto& value : e.values) folded << value.first.toCaseFolded();
            EXPECT_EQ(folded.size(), e.values.size()) << qPrintable(id) << " " << qPrintable(e.name);
        }
        // A class without a member table has nothing to hold the listing against; its name and
        // enumerations have been checked by now.
        if (info->members.isEmpty()) continue;
        QStringList props, methods, events;
        // The nested conditional picks one of the three lists by reference and the name is
        // appended to that one. Whatever is neither a method nor an event counts as a property.
        for (const platform::MemberInfo& m : info->members)
            (m.kind == platform::MemberInfo::Method ? methods : m.kind == platform::MemberInfo::Event ? events : props) << m.name;
        QStringList listedProps;
        for (const PropertyEntry& p : c->properties) listedProps << p.name;
        // These lists are compared unsorted, so a member that is missing, added or out of its
        // table's order fails.
        EXPECT_EQ(listedProps, props) << qPrintable(id);
        EXPECT_EQ(namesOf(c->methods), methods) << qPrintable(id);
        EXPECT_EQ(namesOf(c->events), events) << qPrintable(id);
    }

    // What a form author reads of them: type, default (a key left out of the file), key.
    struct Row { const char* cls; const char* property; const char* type; QString def; const char* key; QString newValue = {}; };
    const Row rows[] = {
        {"Tavrion.axButton", "Style", "vbuStyle", QStringLiteral("0 (\"Cool Button\")"), "Style"},
        {"Tavrion.axButton", "PictureAlign", "envbuPictureAlign", QStringLiteral("2 (\"vbPicTop\")"), "PictureAlign"},
        {"Tavrion.axButton", "MaskColor", "Color", QStringLiteral("\"&H00C0C0C0&\""), "MaskColor", QStringLiteral("\"&H8000000F&\"")},
        {"Tavrion.axButton", "Picture", "Picture", QStringLiteral("none"), "Picture", QStringLiteral("{ Empty = true }")},
        {"Tavrion.axButton", "Font", "Font", QStringLiteral("the form's font"), "Font"},
        {"Tavrion.axButton", "Value", "Boolean", QStringLiteral("false"), ""},
        {"Tavrion.Navrel", "NomeDB", "String", QStringLiteral("\"\""), "NomeDB"},
        {"Tavrion.Navrel", "ControlliDisattivati", "Boolean", QStringLiteral("false"), ""},
        {"TextBox", "Text", "String", QStringLiteral("\"\""), "Text"},
        {"TextBox", "BackColor", "Color", QStringLiteral("\"&H80000005&\""), "BackColor"},
        {"TextBox", "SelStart", "Long", QStringLiteral("0"), ""},
        {"TextBox", "DataField", "String", QStringLiteral("\"\""), "DataField"},
        {"Data", "Caption", "String", QStringLiteral("its Name"), "Caption"},
        {"Data", "Recordset", "Recordset", QStringLiteral("none"), ""},
        {"DataGrid", "SplitLayout", "list of tables", QStringLiteral("[ { ColumnCount = 0, Locked = false } ]"), "SplitLayout"},
        {"DropDownList", "Style", "Long", QStringLiteral("2"), "Style"},
    };
    for (const Row& r : rows) {
        const ClassEntry* c = entryOf(classes, QString::fromLatin1(r.cls));
        ASSERT_TRUE(c) << r.cls;
        const PropertyEntry* p = propertyOf(*c, QString::fromLatin1(r.property));
        // A missing property ends the whole test, because p is dereferenced below; a wrong text is
        // only recorded, so that the remaining rows are still checked.
        ASSERT_TRUE(p) << r.cls << "." << r.property;
        EXPECT_EQ(p->type, QString::fromLatin1(r.type)) << r.cls << "." << r.property;
        EXPECT_EQ(p->defaultValue, r.def) << r.cls << "." << r.property;
        EXPECT_EQ(p->key, QString::fromLatin1(r.key)) << r.cls << "." << r.property;
        EXPECT_EQ(p->newValue, r.newValue) << r.cls << "." << r.property;
    }
    const ClassEntry* listBox = entryOf(classes, QStringLiteral("ListBox"));
    // The class is tested first, so that propertyOf never gets a null entry.
    ASSERT_TRUE(listBox && propertyOf(*listBox, QStringLiteral("ListCount")));
    EXPECT_TRUE(propertyOf(*listBox, QStringLiteral("ListCount"))->readOnly);
    EXPECT_TRUE(namesOf(listBox->methods).contains(QStringLiteral("AddItem")));
    EXPECT_EQ(namesOf(listBox->events), (QStringList{QStringLiteral("Click"), QStringLiteral("DblClick")}));
    // The container's keys are told once for all, and binding only where it means something.
    const ClassEntry* line = entryOf(classes, QStringLiteral("Line"));
    ASSERT_TRUE(line);
    for (const char* absent : {"Name", "Left", "Width", "Visible", "Tag", "DataSource"})
        EXPECT_FALSE(propertyOf(*line, QString::fromLatin1(absent))) << absent;
    const ClassEntry* nav = entryOf(classes, QStringLiteral("Tavrion.Navrel"));
    ASSERT_TRUE(nav);
    EXPECT_EQ(nav->newWidth, 7620);
    EXPECT_EQ(nav->newHeight, 1605);
    // The index counts from zero and the dispid here from one, so the eleventh event has dispid
    // 11. value() gives a default entry when the list is shorter, which fails the comparison
    // instead of reading past the end.
    EXPECT_EQ(nav->events.value(10).signature, QStringLiteral("AfterButton(qint16& Index)"));
    EXPECT_EQ(nav->events.value(10).dispid, 11);
    const ClassEntry* timer = entryOf(classes, QStringLiteral("Tavrion.objTimer"));
    ASSERT_TRUE(timer);
    // A class that no form can place has no example to show; the test of the reference likewise
    // expects examples for creatable classes only.
    EXPECT_FALSE(timer->creatable);
    EXPECT_TRUE(timer->example.isEmpty());

    // The printed listing carries the same: one line a property.
    const QStringList text = tavrion_app::classesText(classes).split(QLatin1Char('\n'));
    // Runs of blanks are collapsed, so the padding of the columns doesn't matter. The first
    // matching line of all classes wins, so the start must be specific: "Style" alone would also
    // fit the Long property of DropDownList. No match gives an empty string, which fails the
    // comparison.
    auto lineOf = [&](const QString& start) {
        for (const QString& l : text)
            if (l.simplified().startsWith(start)) return l.simplified();
        return QString();
    };
    EXPECT_EQ(lineOf(QStringLiteral("Style vbuStyle")), QStringLiteral("Style vbuStyle 0 (\"Cool Button\") Style"));
    EXPECT_EQ(lineOf(QStringLiteral("MaskColor")), QStringLiteral("MaskColor Color \"&H00C0C0C0&\" MaskColor; newly placed: \"&H8000000F&\""));
    EXPECT_EQ(lineOf(QStringLiteral("ControlliDisattivati")), QStringLiteral("ControlliDisattivati Boolean false (not persisted)"));
    EXPECT_EQ(lineOf(QStringLiteral("vbuStyle:")),
              QStringLiteral("vbuStyle: 0 \"Cool Button\", 1 \"Toolbar Button\", 2 \"Seperator\", 3 \"SeperatorH\", 4 \"Toolbar Handle\", "
                             "5 \"Toolbar HandleH\", 6 \"Standard Button\", 7 \"Up-Down Button\""));
}

// The registry's persisted keys are the keys a library control really saves and restores. Each
// property is changed alone, on a new control, since some depend on others (a disabled button
// draws its ForeColor back to the button text).
TEST(Classes, PersistedKeysAreWhatALibraryControlSavesAndRestores) {
    tavrion_app::registerClasses();
    const platform::ClassRegistry& registry = platform::ClassRegistry::instance();
    int checked = 0;
    for (const QString& id : registry.names()) {
        const platform::ClassInfo* info = registry.find(id);
        // Only classes built as user controls and with a create function can go through the save
        // and restore below; the cast in make relies on this check.
        if (!info->userControl || !info->create) continue;
        platform::Form form;
        int n = 0;
        // Every call gives another control with its own name, C0, C1 and so on, so no change made
        // to one property carries over to the next.
        auto make = [&] {
            auto* c = qobject_cast<platform::UserControl*>(registry.create(id, &form));
            form.place(c, QStringLiteral("C%1").arg(n++));
            return c;
        };
        // Lower case makes the comparison blind to the case of keys, and a set makes it blind to
        // their order.
        auto keysOf = [](const platform::PropertyBag& bag) {
            QSet<QString> keys;
            for (const auto& e : bag.entries()) keys << e.key.toLower();
            return keys;
        };
        platform::PropertyBag untouched;
        auto* plain = make();
        // Restoring from null starts a control as new, without stored values. Restoring from an
        // empty bag, as done for fresh below, is a load in which every key was left out, and the
        // two can give different values: MaskColor is listed with one of each.
        plain->restore(nullptr);
        plain->save(untouched);
        const QSet<QString> always = keysOf(untouched);   // fonts are stored whatever their value
        for (const platform::MemberInfo& m : info->members) {
            if (m.kind != platform::MemberInfo::Property) continue;
            ++checked;
            auto* c = make();
            c->restore(nullptr);
            // The new value is derived from what the control holds after its restore, so it really
            // is a change; an unchanged property might leave no key to look for.
            const QVariant v = otherThan(platform::getProperty(c, m.name));
            ASSERT_TRUE(v.isValid()) << qPrintable(id) << "." << qPrintable(m.name);
            platform::setProperty(c, m.name, v);
            platform::PropertyBag bag;
            c->save(bag);
            // Changing one property may add its own key and no other. A key that is in the set
            // already, such as a font's, is simply added again without effect.
            QSet<QString> expected = always;
            if (m.persisted) expected << m.key().toLower();
            EXPECT_EQ(keysOf(bag), expected) << qPrintable(id) << "." << qPrintable(m.name);
            // The bag is read into another control, so a matching value can only have come through
            // the saved keys.
            auto* again = make();
            again->restore(&bag);
            const platform::PropertyBag nothing;
            auto* fresh = make();
            fresh->restore(&nothing);   // what a property not saved comes back as
            // A persisted property must come back as it was set. One that isn't must read as after
            // a load without its key: the button's Value, listed with default false and no key,
            // must not come back as true.
            EXPECT_EQ(platform::getProperty(again, m.name), m.persisted ? v : platform::getProperty(fresh, m.name))
                << qPrintable(id) << "." << qPrintable(m.name);
        }
    }
    // The exact count shows that the loops skipped nothing, and it has to be raised when a
    // property is added to one of these controls.
    EXPECT_EQ(checked, 22);   // the button's 20 properties and the navigator's 2
}

// Each example of the reference, as a form author copies it into a form, loads.
TEST(Classes, EveryExampleInTheReferenceLoads) {
    tavrion_app::registerClasses();
    const QString reference = readText(QStringLiteral(TAVRION_REFERENCE));
    ASSERT_FALSE(reference.isEmpty());
    // The lazy group stops at the first closing fence. A greedy one would run on to the last fence
    // and take all examples as one.
    static const QRegularExpression block(QStringLiteral("```toml\\n(.*?)\\n```"), QRegularExpression::DotMatchesEverythingOption);
    // The multiline option lets the caret match at the start of any line, so the Class key is
    // found wherever it stands in the example.
    static const QRegularExpression cls(QStringLiteral("^Class = \"([^\"]+)\""), QRegularExpression::MultilineOption);
    QStringList placed;
    for (auto it = block.globalMatch(reference); it.hasNext();) {
        const QString example = it.next().captured(1);
        const QString progId = cls.match(example).captured(1);
        try {
            // An example holds only the control's part, so a form header is put before it to make
            // a complete file.
            auto form = platform::loadFormFromText(QStringLiteral("[form]\nName = \"frmEsempio\"\nWidth = 9000\nHeight = 6000\n\n") + example,
                                                   QStringLiteral("example.form"), QDir::tempPath());
            // The count is asserted first, so that Item(0) is there to be read.
            ASSERT_EQ(form->controls().Count(), 1) << qPrintable(example);
            EXPECT_EQ(form->controls().Item(0)->className(), progId);
            placed << progId;
        } catch (const platform::Error& e) {
            // Catching inside the loop lets the other examples run. The failed one also stays out
            // of placed, so the comparison at the end reports its class as well.
            ADD_FAILURE() << qPrintable(e.description()) << "\n" << qPrintable(example);
        }
    }
    // One example for each class a form can place.
    QStringList creatable;
    for (const QString& id : platform::ClassRegistry::instance().names())
        if (const platform::ClassInfo* info = platform::ClassRegistry::instance().find(id); info->creatable && info->create) creatable << id;
    std::sort(placed.begin(), placed.end());
    std::sort(creatable.begin(), creatable.end());
    // Sorted lists rather than sets are compared, so a class with two examples fails just as one
    // with none does.
    EXPECT_EQ(placed, creatable);
}

// The button's enumerations by their published names, and the names they must be.
TEST(Classes, TheButtonsStylesAndAlignmentsByName) {
    tavrion_app::registerClasses();
    const QString head = QStringLiteral("[form]\nName = \"f\"\n\n[[control]]\nClass = \"Tavrion.axButton\"\nName = \"b\"\n");
    struct Case { QString keys; int style, align; };
    // The same keys are given by published name, by names and keys in another letter case, and by
    // number; all three must end in the enumerators.
    const Case cases[] = {
        {QStringLiteral("Style = \"Up-Down Button\"\nPictureAlign = \"vbPicLeft\"\n"), button::UpDownButton, button::vbPicLeft},
        {QStringLiteral("style = \"standard button\"\npicturealign = \"VBPICBOTTOM\"\n"), button::StandardButton, button::vbPicBottom},
        {QStringLiteral("Style = 6\nPictureAlign = 1\n"), button::StandardButton, button::vbPicRight},
    };
    for (const Case& c : cases) {
        auto form = platform::loadFormFromText(head + c.keys, QStringLiteral("b.form"), QDir::tempPath());
        auto* b = qobject_cast<button::axButton*>(form->controls().Item(0));
        ASSERT_TRUE(b) << qPrintable(c.keys);
        EXPECT_EQ(b->Style(), c.style) << qPrintable(c.keys);
        EXPECT_EQ(b->PictureAlign(), c.align) << qPrintable(c.keys);
        // Saved as numbers, as stored forms have them.
        const QString saved = platform::saveFormToText(*form, QDir::tempPath());
        if (c.style != 0) {
            // The line breaks on both sides pin the whole line, so a longer key that ends in Style
            // or a longer number can't match. "Up-Down Button", read as a name, must be written as
            // 7.
            EXPECT_TRUE(saved.contains(QStringLiteral("\nStyle = %1\n").arg(c.style))) << qPrintable(saved);
        }
    }
    // A name or a number that is none of the enumeration's is refused, with what it may be.
    const struct { QString keys, expected; } refused[] = {
        {QStringLiteral("Caption = \"OK\"\nStyle = \"Standrd Button\"\n"),
         QStringLiteral("b.form:8: Style: \"Standrd Button\" is not one of \"Cool Button\", \"Toolbar Button\", "
                        "\"Seperator\", \"SeperatorH\", \"Toolbar Handle\", \"Toolbar HandleH\", "
                        "\"Standard Button\", \"Up-Down Button\"")},
        {QStringLiteral("Style = 12\n"),
         QStringLiteral("b.form:7: Style: 12 is not one of 0 \"Cool Button\", 1 \"Toolbar Button\", 2 \"Seperator\", "
                        "3 \"SeperatorH\", 4 \"Toolbar Handle\", 5 \"Toolbar HandleH\", 6 \"Standard Button\", 7 \"Up-Down Button\"")},
        {QStringLiteral("Caption = \"OK\"\nPictureAlign = -1\n"),
         QStringLiteral("b.form:8: PictureAlign: -1 is not one of 0 \"vbPicLeft\", 1 \"vbPicRight\", 2 \"vbPicTop\", 3 \"vbPicBottom\"")},
        {QStringLiteral("Style = 4294967295\n"),
         QStringLiteral("b.form:7: Style: 4294967295 is not one of 0 \"Cool Button\", 1 \"Toolbar Button\", 2 \"Seperator\", "
                        "3 \"SeperatorH\", 4 \"Toolbar Handle\", 5 \"Toolbar HandleH\", 6 \"Standard Button\", 7 \"Up-Down Button\"")},
    };
    for (const auto& r : refused) {
        try {
            platform::loadFormFromText(head + r.keys, QStringLiteral("b.form"), QDir::tempPath());
            // Reached only when the load doesn't throw, so an accepted value is reported as a
            // failure.
            ADD_FAILURE() << "loaded: " << qPrintable(r.keys);
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.description(), r.expected);
        }
    }
}
