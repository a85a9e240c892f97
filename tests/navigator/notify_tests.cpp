// Properties that notify: every published property of every class a form can place (the data
// control, the grid, the widgets, the report, the button, the navigator), of the form and of the
// record set tells each change once, with the new value, through its NOTIFY signal, and nothing
// when set to the value it has; the bound widgets name their bound property as Qt's USER one.
#include "navigator_fixture.h"

#include "platform/data/data_grid.h"
#include "platform/data/recordset.h"
#include "platform/host/class_registry.h"
#include "platform/host/picture.h"
#include "platform/widgets/check_3d.h"
#include "platform/widgets/check_box.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/frame.h"
#include "platform/widgets/list_box.h"
#include "platform/widgets/mask_edit.h"

#include <QDate>
#include <QMetaProperty>
#include <QSignalSpy>

// Puts the type beside the text in a failed comparison, so that int(1) and QString(1) can be told
// apart.
inline void PrintTo(const QVariant& v, std::ostream* os) { *os << v.typeName() << '(' << v.toString().toStdString() << ')'; }

using namespace navtest;

namespace {

// What the generic walk leaves out, and why.
bool notChangedByWriting(const QString& cls, const QString& property) {
    // Class and property must match together: Width is left out for Tavrion.Navrel only and is
    // still tried on the other classes.
    static const QList<std::pair<QString, QString>> skipped = {
        {"Tavrion.Navrel", "Width"}, {"Tavrion.Navrel", "Height"},   // a fixed size
        {"Tavrion.Report", "ShowPreview"},   // writing 1 runs a report: below, with a data source
        {"Data", "Recordset"},               // an object: below, by Refresh and an assigned set
    };
    return skipped.contains({cls, property});
}

// Another value than `now` that the property takes as it is.
QVariant anotherValue(const QString& cls, const QMetaProperty& p, const QVariant& now) {
    // The tests by name come before the switch by type because the first match returns. Left is an
    // int too, but goes from 1200 to 1350 here instead of to 1201 below.
    const QString name = QString::fromLatin1(p.name());
    if (name == u"Left" || name == u"Top" || name == u"Width" || name == u"Height") return now.toInt() + 150;
    if (name == u"MousePointer") return 1;
    if (name == u"PromptChar") return QStringLiteral("#");
    if (name == u"Mask") return QStringLiteral("00/00");
    if (cls == u"DateEdit" && name == u"Text") return QStringLiteral("01/02/2024");
    if (cls == u"MaskEdit" && name == u"Text") return QStringLiteral("12/34");
    if (name == u"SplitLayout") return QVariantList{QVariantMap{{"ColumnCount", 2}, {"Locked", true}}, QVariantMap{{"ColumnCount", 0}}};
    if (name == u"Style" && cls == u"DropDownList") return 0;
    // Gives 1 from 0 and 0 from anything else, so a list with nothing chosen (-1) goes to its
    // first entry.
    if (name == u"ListIndex") return now.toInt() == 0 ? 1 : 0;   // the list has entries (prepare)
    switch (p.metaType().id()) {
        case QMetaType::Bool: return !now.toBool();
        case QMetaType::Int: return now.toInt() + 1;
        // A number with its top bit set is replaced by a fixed one with that bit clear, so
        // 0x80000005 becomes 0x00336699; other numbers go up by one.
        case QMetaType::UInt: return now.toUInt() & 0x80000000u ? 0x00336699u : now.toUInt() + 1;
        case QMetaType::QString: return now.toString() + QStringLiteral("x");
        case QMetaType::QFont: {
            QFont f = now.value<QFont>();
            f.setBold(!f.bold());
            return f;
        }
        case QMetaType::QVariant: return QDate(2024, 1, 31);
        default: break;
    }
    // Compared outside the switch because the id of a type that is not built into Qt is given at
    // run time and cannot be a case label.
    if (p.metaType() == QMetaType::fromType<platform::PicturePtr>()) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        return QVariant::fromValue(platform::Picture::fromBitmap(image));
    }
    // Assumes that an enumeration accepts both 0 and 1. One that does not needs a case by name
    // above, as Style of DropDownList has.
    if (p.isEnumType()) return now.toInt() == 0 ? 1 : 0;
    // An invalid value means that no rule covers the type; the walk then stops and prints the
    // type's name, so a property of a new type needs a rule here.
    return {};
}

// Entries for the lists, so that ListIndex can move.
void prepare(platform::Control* c) {
    if (auto* l = qobject_cast<platform::ListBox*>(c))
        for (const char* e : {"uno", "due", "tre"}) l->AddItem(QString::fromLatin1(e));
    if (auto* b = qobject_cast<platform::ComboControl*>(c))
        for (const char* e : {"uno", "due", "tre"}) b->AddItem(QString::fromLatin1(e));
}

// What two writes gave: raised counts the signals of the first and again those of the second, told
// is the first signal's argument, and read is the value the property then returned.
struct Checked {
    QString what;
    int raised;
    QVariant told, read;
    int again;
};

// Writes `next`, then the value read back again: one signal with what is read, then none.
Checked writeTwice(QObject* o, const QMetaProperty& p, const QVariant& next) {
    // Needs a property with a NOTIFY signal, which both callers assert before they get here.
    QSignalSpy spy(o, p.notifySignal());
    Checked c;
    p.write(o, next);
    c.raised = int(spy.size());
    c.read = p.read(o);
    // Stays invalid when no signal came or when it carried no argument, so the caller's comparison
    // with the value read fails instead of an empty list being indexed.
    c.told = spy.isEmpty() || spy[0].isEmpty() ? QVariant() : spy[0][0];
    spy.clear();
    // Writes back what was read, not `next`: a property may store a value in another form, and
    // only the stored form is sure to be the value it already has.
    p.write(o, c.read);
    c.again = int(spy.size());
    return c;
}

class NotifyTest : public NavigatorTest {};

// Creates each class the registry can make on one shown form and tries its properties in turn,
// putting each value back before the next. The EXPECT checks let the walk go on, while a failed
// ASSERT ends it for the remaining classes too.
TEST_P(NotifyTest, EveryWritablePropertyOfEveryPlacedClassTellsEachChangeOnce) {
    form->show();
    int checked = 0;
    for (const QString& progId : platform::ClassRegistry::instance().names()) {
        const platform::ClassInfo* info = platform::ClassRegistry::instance().find(progId);
        if (!info->creatable || !info->create) continue;
        platform::Control* c = platform::ClassRegistry::instance().create(progId, form.get());
        form->place(c, QStringLiteral("Sample%1").arg(checked));
        // User controls are set up by Initialize and then restore before they are shown; the
        // toggle buttons further down go through the same two calls.
        if (auto* u = qobject_cast<platform::UserControl*>(c)) {
            u->Initialize();
            u->restore(nullptr);
        }
        c->show();
        prepare(c);
        const QMetaObject* meta = c->metaObject();
        // Qt numbers properties from the base class down, so the indexes below QWidget's own count
        // are those inherited from QObject and QWidget.
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            const QString name = QString::fromLatin1(p.name());
            // Qt's own and Qt Designer's faces (not scriptable) are not published.
            if (i < QWidget::staticMetaObject.propertyCount() || !p.isScriptable() || !p.isWritable()) continue;
            if (notChangedByWriting(progId, name)) continue;
            SCOPED_TRACE((progId + u'.' + name).toStdString());
            // A text with a part selected, as MaxLength (cutting it) may have left it otherwise.
            if (auto* t = qobject_cast<platform::TextBox*>(c)) {
                // Done again before every property, since the one before may have changed the
                // text. With "bc" selected in six characters, SelStart can go from 1 to 2 and
                // SelLength from 2 to 3 without running out of text.
                t->setText(QStringLiteral("abcdef"));
                t->setSelStart(1);
                t->setSelLength(2);
            }
            ASSERT_TRUE(p.hasNotifySignal()) << "a property that changes at run time has a NOTIFY signal";
            const QVariant before = p.read(c);
            const QVariant next = anotherValue(progId, p, before);
            ASSERT_TRUE(next.isValid()) << "no other value for the type " << p.typeName();
            // A control that refuses a value by throwing counts as a failure of that one property,
            // and the walk continues with the next.
            try {
                const Checked r = writeTwice(c, p, next);
                EXPECT_NE(r.read, before) << "the value did not change";
                EXPECT_EQ(r.raised, 1);
                EXPECT_EQ(r.told, r.read) << "the signal carries the new value";
                EXPECT_EQ(r.again, 0) << "the same value again tells nothing";
                p.write(c, before);   // what the next property is tried on stays as placed
            } catch (const platform::Error& e) {
                ADD_FAILURE() << e.description().toStdString();
            }
            ++checked;
        }
    }
    // Guards against a walk that passes because it tried nothing, for example with an empty
    // registry or a filter above that rejects too much.
    EXPECT_GT(checked, 120);
}

TEST_P(NotifyTest, TheFormAndTheRecordSetToo) {
    build();
    show();
    // Stricter than the walk above: the value read must equal the one written, so each caller
    // passes a value that the property keeps exactly and does not hold yet. A failed ASSERT leaves
    // only this lambda, and the next check still runs.
    auto check = [](QObject* o, const char* property, const QVariant& next) {
        SCOPED_TRACE(property);
        // A misspelt name gives index -1 and an invalid property, which has no NOTIFY signal and
        // so fails the next line.
        const QMetaProperty p = o->metaObject()->property(o->metaObject()->indexOfProperty(property));
        ASSERT_TRUE(p.hasNotifySignal());
        const Checked r = writeTwice(o, p, next);
        EXPECT_EQ(r.read, next);
        EXPECT_EQ(r.raised, 1);
        EXPECT_EQ(r.told, r.read);
        EXPECT_EQ(r.again, 0);
    };
    check(form.get(), "Caption", QStringLiteral("Contatti"));
    check(form.get(), "Width", 9000);
    check(form.get(), "Height", 6000);
    check(form.get(), "BackColor", QVariant::fromValue(quint32(0x00FFEEDD)));
    QFont bold = form->font();
    bold.setBold(true);
    check(form.get(), "Font", bold);
    platform::Recordset* rs = data->recordset().get();
    // Positions count from 0, so this is the third record. Nothing is put back between these
    // checks: Sort is written while the filter is still set.
    check(rs, "AbsolutePosition", 2);
    check(rs, "Filter", QStringLiteral("[Nome] like 'M*'"));
    check(rs, "Sort", QStringLiteral("[Nome]"));
    // The read-only ones and those that follow the current record, table by table.
    for (const char* constant : {"Fields", "Updatable", "RecordSource"})
        EXPECT_TRUE(rs->metaObject()->property(rs->metaObject()->indexOfProperty(constant)).isConstant()) << constant;
}

// The properties that only what is done changes: each action, the signals it raises.
TEST_P(NotifyTest, WhatTheUserAndTheCommandsChangeIsToldAsItChanges) {
    build();
    show();
    auto rs = data->recordset();
    // The spies add up over the whole test unless cleared, so the sizes below are totals so far,
    // and last() is the newest signal.
    QSignalSpy position(rs.get(), &platform::Recordset::absolutePositionChanged);
    QSignalSpy bof(rs.get(), &platform::Recordset::bofChanged);
    QSignalSpy eof(rs.get(), &platform::Recordset::eofChanged);
    QSignalSpy bookmark(rs.get(), &platform::Recordset::bookmarkChanged);
    QSignalSpy editMode(rs.get(), &platform::Recordset::editModeChanged);
    QSignalSpy count(rs.get(), &platform::Recordset::recordCountChanged);
    QSignalSpy lastModified(rs.get(), &platform::Recordset::lastModifiedChanged);
    QSignalSpy nomeValue(rs->Fields(QStringLiteral("Nome")), &platform::Field::valueChanged);
    QSignalSpy text(nome, &platform::TextBox::textChanged);

    // One step from record 0 to record 1 must reach the set, its field and the bound box, with a
    // single signal from each.
    click(2);   // Avanti
    EXPECT_EQ(position.size(), 1);
    EXPECT_EQ(position.last()[0].toInt(), 1);
    EXPECT_EQ(bookmark.size(), 1);
    EXPECT_EQ(nomeValue.size(), 1);
    EXPECT_EQ(nomeValue.last()[0].toString(), "Anna");
    EXPECT_EQ(text.size(), 1);
    EXPECT_EQ(text.last()[0].toString(), "Anna");
    click(3);   // Ultimo
    // The last of five contacts, counted from 0.
    EXPECT_EQ(position.last()[0].toInt(), 4);
    EXPECT_TRUE(bof.isEmpty());
    EXPECT_TRUE(eof.isEmpty()) << "the navigator stays on the last record";
    // Called on the set itself, MoveNext goes past the last record, where the button stops: EOF
    // turns true and the position becomes -1.
    rs->MoveNext();
    ASSERT_EQ(eof.size(), 1);
    EXPECT_TRUE(eof.last()[0].toBool());
    EXPECT_EQ(position.last()[0].toInt(), -1);
    rs->MoveFirst();
    // The second signal is EOF turning false again.
    EXPECT_EQ(eof.size(), 2);

    // Typing into a bound box is an edit; saving it ends it.
    type(nome, QStringLiteral("Marta"));
    // Five keys are typed, but only the first changes the mode, so there is one signal.
    ASSERT_EQ(editMode.size(), 1);
    EXPECT_EQ(editMode.last()[0].toInt(), platform::Recordset::EditInProgress);
    EXPECT_EQ(text.last()[0].toString(), "Marta");
    data->SaveBoundRecord();
    ASSERT_EQ(editMode.size(), 2);
    EXPECT_EQ(editMode.last()[0].toInt(), platform::Recordset::EditNone);
    EXPECT_EQ(lastModified.size(), 1);

    // Aggiungi: an addition, stored at once, one more record.
    QObject::connect(nav, &Navrel::BeforeUpdate, cognome, [this] { cognome->setText(QStringLiteral("Nuovi")); });
    // Only this spy is cleared; lastModified keeps the signal from the save above and therefore
    // reaches 2 below.
    editMode.clear();
    click(6);
    ASSERT_EQ(count.size(), 1);
    EXPECT_EQ(count.last()[0].toInt(), 6);
    EXPECT_EQ(editMode.size(), 2) << "added, then stored";
    EXPECT_EQ(lastModified.size(), 2);

    // Locking the form's controls, and the data control's set.
    QSignalSpy locked(nav, &Navrel::controlliDisattivatiChanged);
    nav->DisattivaDBControlli();
    // Locking what is already locked tells nothing, so the three calls give two signals, true and
    // then false.
    nav->DisattivaDBControlli();
    nav->AttivaDBControlli();
    ASSERT_EQ(locked.size(), 2);
    EXPECT_TRUE(locked[0][0].toBool());
    EXPECT_FALSE(locked[1][0].toBool());
    QSignalSpy recordset(data, &platform::Data::recordsetChanged);
    data->Refresh();
    ASSERT_EQ(recordset.size(), 1);
    // Compared with the set the control holds after Refresh, not with `rs`, which was taken before
    // it.
    EXPECT_EQ(recordset.last()[0].value<platform::Recordset*>(), data->recordset().get());
    EXPECT_EQ(text.last()[0].toString(), "Marta") << "the first record shown again";
}

TEST_P(NotifyTest, ListsTogglesGroupsAndGeometryTellTheirChanges) {
    build();
    show();
    auto* list = form->add<platform::ListBox>(QStringLiteral("List1"));
    QSignalSpy listCount(list, &platform::ListBox::listCountChanged);
    QSignalSpy listIndex(list, &platform::ListBox::listIndexChanged);
    QSignalSpy listText(list, &platform::ListBox::textChanged);
    QSignalSpy selCount(list, &platform::ListBox::selCountChanged);
    list->AddItem(QStringLiteral("uno"));
    list->AddItem(QStringLiteral("due"));
    EXPECT_EQ(listCount.size(), 2);
    list->setListIndex(1);
    ASSERT_EQ(listIndex.size(), 1);
    EXPECT_EQ(listText.last()[0].toString(), "due");
    EXPECT_EQ(selCount.last()[0].toInt(), 1);
    // Emptying the list also drops the selection, so the index goes back to -1 and the text to
    // empty, each with its own signal.
    list->Clear();
    EXPECT_EQ(listCount.last()[0].toInt(), 0);
    EXPECT_EQ(listIndex.last()[0].toInt(), -1);
    EXPECT_EQ(listText.last()[0].toString(), "");

    auto* combo = form->add<platform::ComboBox>(QStringLiteral("Combo1"));
    QSignalSpy comboCount(combo, &platform::ComboBox::listCountChanged);
    QSignalSpy comboText(combo, &platform::ComboBox::textChanged);
    combo->AddItem(QStringLiteral("Roma"));
    EXPECT_EQ(comboCount.size(), 1);
    // Typed into the inner line edit as a user would, giving B, Ba, Bar and Bari. The total of 4
    // also shows that AddItem left the text alone.
    tavtest::typeOver(combo->combo()->lineEdit(), QStringLiteral("Bari"));
    EXPECT_EQ(comboText.last()[0].toString(), "Bari");
    EXPECT_EQ(comboText.size(), 4) << "one for each key typed";

    // A click on a check box; a toggle button's click and its group.
    auto* check = form->add<platform::Check3D>(QStringLiteral("Check1"));
    check->move(120, 3000, 1500, 300);
    QSignalSpy checkValue(check, &platform::Check3D::valueChanged);
    QTest::mouseClick(check->button(), Qt::LeftButton);
    ASSERT_EQ(checkValue.size(), 1);
    EXPECT_EQ(checkValue.last()[0].toInt(), 1);
    auto* a = form->add<button::axButton>(QStringLiteral("Toggle1"));
    auto* b = form->add<button::axButton>(QStringLiteral("Toggle2"));
    for (button::axButton* t : {a, b}) {
        t->Initialize();
        t->restore(nullptr);
        t->setStyle(button::UpDownButton);
        // Sharing a group name is what makes the two exclude each other: switching b on must
        // switch a off, and a must tell that too.
        t->setButtonGroup(QStringLiteral("G"));
        t->move(120, 3400, 600, 300);
    }
    QSignalSpy aValue(a, &button::axButton::valueChanged), bValue(b, &button::axButton::valueChanged);
    a->setValue(true);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    ASSERT_EQ(bValue.size(), 1);
    EXPECT_TRUE(bValue.last()[0].toBool());
    ASSERT_EQ(aValue.size(), 2) << "on, then off when its group's other member went on";
    EXPECT_FALSE(aValue.last()[0].toBool());

    // Geometry: a hidden control tells at once; Enabled tells the control's own setting.
    auto* hidden = form->add<platform::TextBox>(QStringLiteral("Hidden1"));
    hidden->setVisible_(false);
    QSignalSpy left(hidden, &platform::Control::leftChanged);
    // Qt holds back the move event of a hidden widget until it is shown, so a signal raised from
    // that event alone would come too late here.
    hidden->setLeft(1500);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.last()[0].toInt(), 1500);
    auto* frame = form->add<platform::Frame>(QStringLiteral("Frame1"));
    auto* inside = form->add<platform::TextBox>(QStringLiteral("Inside1"), -1, frame);
    QSignalSpy enabled(inside, &platform::Control::enabledChanged);
    frame->setEnabled_(false);
    EXPECT_TRUE(enabled.isEmpty()) << "a disabled container leaves the control's own setting";
    // The frame already keeps this box from being used, but its own setting was still true, so
    // this is a real change and is told.
    inside->setEnabled_(false);
    ASSERT_EQ(enabled.size(), 1);
    EXPECT_FALSE(enabled.last()[0].toBool());

    // The grid's splits: Index and FirstColumn of the splits after one that goes.
    auto* grid = form->add<platform::DataGrid>(QStringLiteral("Grid1"));
    grid->setDataSource(QStringLiteral("Data1"));
    // A split's first column is the sum of the counts before it: the third starts at 1 + 2 = 3.
    // Once the first split is removed, it starts at 2 and its index goes from 2 to 1.
    grid->setSplitLayout({QVariantMap{{"ColumnCount", 1}}, QVariantMap{{"ColumnCount", 2}}, QVariantMap{{"ColumnCount", 0}}});
    platform::GridSplit* last = grid->Splits(2);
    QSignalSpy index(last, &platform::GridSplit::indexChanged), first(last, &platform::GridSplit::firstColumnChanged);
    QSignalSpy splitCount(grid->splitsObject(), &platform::GridSplits::countChanged);
    grid->splitsObject()->Remove(0);
    ASSERT_EQ(index.size(), 1);
    EXPECT_EQ(index.last()[0].toInt(), 1);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first.last()[0].toInt(), 2);
    EXPECT_EQ(splitCount.last()[0].toInt(), 2);
}

TEST_P(NotifyTest, TheBoundWidgetsNameTheirBoundPropertyAsTheUserOne) {
    struct Case {
        const char* progId;
        const char* user;
    };
    // The expected pairs, checked both ways: a bindable class absent from here fails the ASSERT
    // below, and an entry that matches no bindable class makes the final count fall short.
    const Case cases[] = {{"TextBox", "Text"}, {"MaskEdit", "Text"},  {"DateEdit", "Value"}, {"CheckBox", "Value"},
                          {"Check3D", "Value"}, {"Option3D", "Value"}, {"ComboBox", "Text"},  {"Label", "Caption"}};
    int bindable = 0;
    for (const QString& progId : platform::ClassRegistry::instance().names()) {
        const platform::ClassInfo* info = platform::ClassRegistry::instance().find(progId);
        if (!info->creatable || !info->create) continue;
        // Made without a parent, so the unique_ptr is the sole owner; an instance is needed
        // because isBindable is asked of the object.
        std::unique_ptr<platform::Control> c(platform::ClassRegistry::instance().create(progId, nullptr));
        // The grid shows the whole set, not one field: it has no one value.
        if (!c->isBindable() || qobject_cast<platform::DataGrid*>(c.get())) continue;
        ++bindable;
        const auto it = std::find_if(std::begin(cases), std::end(cases), [&](const Case& k) { return progId == QLatin1String(k.progId); });
        ASSERT_NE(it, std::end(cases)) << progId.toStdString() << " is bindable: which property does a mapper write?";
        // A class without a USER property yields a null name, which EXPECT_STREQ reports as a
        // mismatch instead of reading through it.
        EXPECT_STREQ(info->meta->userProperty().name(), it->user) << progId.toStdString();
    }
    EXPECT_EQ(bindable, int(std::size(cases)));
}

}  // namespace

// Runs every NotifyTest once for each engine, with the engine's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, NotifyTest, tavtest::bothEngines(), tavtest::engineParamName);
