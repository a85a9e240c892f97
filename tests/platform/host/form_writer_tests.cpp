// The form-file writer: what it writes of a form (nothing a control has by default or takes
// from its container), the text it keeps of a file a form was read from (only what changed is
// written again), and that no failure of the disk ever destroys a file.
#include "common/file_size_limit.h"

#include "platform/host/class_registry.h"
#include "platform/host/control.h"
#include "platform/host/dispatch.h"
#include "platform/host/error.h"
#include "platform/host/form.h"
#include "platform/host/form_file.h"
#include "platform/host/property_bag.h"
#include "platform/host/user_control.h"
#include "platform/host/whole_file.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

using namespace platform;

namespace {

// Saves forms and compares the text with what it ought to be, character for character. Two small
// control classes stand for the two ways a control keeps its state, as declared Qt properties and
// through a property bag. Most tests load a text together with its captured origin, change the
// form, and save it with that origin, so that untouched lines come back as they were; others save
// a form built in code, with no origin. The last test limits the size of files to make writing
// fail. Both classes carry Q_OBJECT in a .cpp file, which is why the generated .moc is included at
// the end.
class Box : public Control {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool Flag READ Flag WRITE setFlag)
    Q_PROPERTY(platform::PicturePtr Picture READ Picture WRITE setPicture)
public:
    using Control::Control;
    QString Caption() const { return caption_; }
    void setCaption(const QString& c) { caption_ = c; }
    bool Flag() const { return flag_; }
    void setFlag(bool f) { flag_ = f; }
    PicturePtr Picture() const { return picture_; }
    void setPicture(const PicturePtr& p) { picture_ = p; }

private:
    QString caption_;
    // False is the default, so a box placed from code gets no Flag line, while a file that spells
    // out Flag = false keeps it.
    bool flag_ = false;
    PicturePtr picture_;
};

// A library control whose font a bag always keeps, and which reads only the keys it knows.
class Bagged : public UserControl {
    Q_OBJECT
public:
    using UserControl::UserControl;
    // Public, so that a test can change it directly and see the change come out through
    // WriteProperties.
    QString text = QStringLiteral("default");
    // Takes the font of the container, so the control must already be placed in one for Ambient()
    // to have the right font to offer.
    void InitProperties() override { setFont_(Ambient().Font); }
    // A key missing from the bag gives the default passed here, so that a control loaded from a
    // file with no Text or Font ends up as a new one would. Colour is not asked for, which makes
    // it a key that the class does not know.
    void ReadProperties(const PropertyBag& b) override {
        text = b.readString(QStringLiteral("Text"), QStringLiteral("default"));
        setFont_(b.readFont(QStringLiteral("Font"), Ambient().Font));
    }
    // The defaults passed here have to match those in ReadProperties. A value equal to its default
    // is left out of the file, so a different default on reading would change the control on its
    // way through a save and a load.
    void WriteProperties(PropertyBag& b) override {
        b.write(QStringLiteral("Text"), text, QStringLiteral("default"));
        b.write(QStringLiteral("Font"), Font(), Ambient().Font);
    }
};

// Called by load() and by the tests that build a form themselves, in any order; the flag makes the
// calls after the first do nothing.
void registerClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    ClassRegistry::instance().add({QStringLiteral("Writer.Box"), &Box::staticMetaObject, [](QWidget* p) { return new Box(p); }});
    ClassInfo bagged{QStringLiteral("Writer.Bagged"), &Bagged::staticMetaObject, [](QWidget* p) { return new Bagged(p); }};
    // Marks the class as one that keeps its state in a bag, unlike Box, which is described by its
    // properties alone.
    bagged.userControl = true;
    // The size, in twips, of a control whose file gives none, as for bag1 below. The writer leaves
    // out a size equal to it.
    bagged.newSize = QSize(1200, 300);
    ClassRegistry::instance().add(bagged);
}

// A hand-written file: comments above tables and after values, a key spelt in lower case,
// blanks lined up, an explicit default, a text of two lines, a key no class knows.
const char* const Written = R"(# A form to try the writer on
[form]
Name = "frmProva"   # its name
Caption = "Prova"
Width = 6000
Height = 3000

# The first box
[[control]]
Class = "Writer.Box"
name = "boxUno"
Left  = 120
Top   = 120
Width = 5900
Height = 345
Caption = "Uno"     # the caption
Flag = false

[[control]]
Class = "Writer.Box"
Name = "boxDue"
Left = 120
Top = 600
Width = 1000
Height = 345
Caption = """Due
righe"""

[[control]]
Class = "Writer.Bagged"
Name = "bag1"
Left = 120
Top = 1200
Text = "pieno"
Colour = "&H000000FF&"   # not a key of its class: kept as written
)";

// Owns a form read from text and the options to save it with. The origin inside the options lets
// save() keep the text of the file, and save() itself gives back a string and touches no file of
// the form.
struct Loaded {
    std::unique_ptr<Form> form;
    FormSaveOptions options;
    // The form keeps the ownership of the control returned, so the pointer is good only as long as
    // the form and the control are.
    Control* c(const char* name) const { return form->controls().find(QString::fromLatin1(name)); }
    QString save(const QString& dir) { return saveFormToText(*form, dir, options); }
};

Loaded load(const QString& text, const QString& dir) {
    registerClasses();
    Loaded l;
    l.form = loadFormFromText(text, QStringLiteral("prova.form"), dir);
    // The origin is captured from the form as just read, with the same text and folder, before a
    // test changes anything: later saves are measured against this state.
    l.options.origin = FormFileOrigin::capture(*l.form, text, dir);
    return l;
}

// The text with one line replaced (or removed, for an empty replacement).
QString withLine(QString text, const QString& line, const QString& by) {
    // Replaces the first match only, so the text looked for must be specific enough: "Left  = 120"
    // with two spaces is found in boxUno alone, whereas "Height = 345" would hit boxUno even when
    // boxDue was meant.
    const qsizetype at = text.indexOf(line);
    EXPECT_GE(at, 0) << line.toStdString();
    return text.replace(at, line.size(), by);
}

TEST(FormWriter, AFormReadFromATextIsWrittenBackByteForByte) {
    QTemporaryDir dir;
    const QString lf = QString::fromUtf8(Written);
    QString crlf = lf;
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // Without its last line feed the file ends right after a comment, and the writer must not add
    // the missing line end.
    QString noLastLineEnd = lf;
    noLastLineEnd.chop(1);
    const QString bom = QChar(0xFEFF) + lf;
    for (const QString& text : {lf, crlf, noLastLineEnd, bom}) {
        Loaded l = load(text, dir.path());
        // Stops here if no origin was captured, since the comparison below would then say nothing
        // about keeping the file's text.
        ASSERT_TRUE(l.options.origin);
        EXPECT_EQ(l.save(dir.path()), text);
        // Twips as the file gives them, not as whole pixels give them back.
        EXPECT_EQ(l.c("boxUno")->Width(), 5900);
    }
}

TEST(FormWriter, OnlyWhatChangedIsWrittenAgainWhereTheFileHadIt) {
    QTemporaryDir dir;
    const QString text = QString::fromUtf8(Written);
    // The function change alters a freshly loaded form, and expected makes the same alteration by
    // hand in the original text, so whatever else differs in the output counts as a fault.
    struct Case {
        const char* what;
        std::function<void(Loaded&)> change;
        std::function<QString(QString)> expected;
    };
    const Case cases[] = {
        {"a value changes; the comment after it stays",
         [](Loaded& l) { setProperty(l.c("boxUno"), QStringLiteral("Caption"), QStringLiteral("Primo")); },
         [](QString t) { return withLine(t, QStringLiteral("Caption = \"Uno\""), QStringLiteral("Caption = \"Primo\"")); }},
        {"an explicit default given another value, in its own spelling and place",
         [](Loaded& l) { l.c("boxUno")->setLeft(240); },
         [](QString t) { return withLine(t, QStringLiteral("Left  = 120"), QStringLiteral("Left  = 240")); }},
        {"a value set to its default: the line goes",
         [](Loaded& l) { setProperty(l.c("boxUno"), QStringLiteral("Caption"), QString()); },
         [](QString t) { return withLine(t, QStringLiteral("Caption = \"Uno\"     # the caption\n"), QString()); }},
        {"a key the file lacks, after the one it follows in the writer's order",
         [](Loaded& l) { l.c("boxDue")->setTag(QStringLiteral("x")); },
         [](QString t) { return withLine(t, QStringLiteral("Top = 600\nWidth = 1000\nHeight = 345\n"), QStringLiteral("Top = 600\nWidth = 1000\nHeight = 345\nTag = \"x\"\n")); }},
        {"a value of two lines becomes one",
         [](Loaded& l) { setProperty(l.c("boxDue"), QStringLiteral("Caption"), QStringLiteral("Tre")); },
         [](QString t) { return withLine(t, QStringLiteral("Caption = \"\"\"Due\nrighe\"\"\"\n"), QStringLiteral("Caption = \"Tre\"\n")); }},
        {"a library control's bag",
         [](Loaded& l) { static_cast<Bagged*>(l.c("bag1"))->text = QStringLiteral("vuoto"); },
         [](QString t) { return withLine(t, QStringLiteral("Text = \"pieno\""), QStringLiteral("Text = \"vuoto\"")); }},
        {"a control deleted goes with the comment above it",
         [](Loaded& l) { delete l.c("boxUno"); },
         [](QString t) { return withLine(t, t.mid(t.indexOf(QStringLiteral("# The first box")), t.indexOf(QStringLiteral("[[control]]\nClass = \"Writer.Box\"\nName = \"boxDue\"")) - t.indexOf(QStringLiteral("# The first box"))), QString()); }},
        {"a control placed is written after the others, afresh",
         [](Loaded& l) {
             // Added after loading, so the origin holds no text for this control, and its whole
             // table is written by the writer's own rules: at the end, after a blank line, with
             // plain spacing and no Flag line.
             auto* b = l.form->add<Box>(QStringLiteral("boxTre"));
             b->move(120, 2000, 900, 300);
             b->setCaption(QStringLiteral("Tre"));
         },
         [](QString t) { return t + QStringLiteral("\n[[control]]\nClass = \"Writer.Box\"\nName = \"boxTre\"\nLeft = 120\nTop = 2000\nWidth = 900\nHeight = 300\nCaption = \"Tre\"\n"); }},
        {"the form's order is the file's",
         [](Loaded& l) {
             Control* uno = l.c("boxUno");
             // Takes the control out of the collection without deleting it, so the pointer can be
             // put back in the next step; an index of -1 places it last.
             l.form->controls().remove(uno);
             l.form->controls().insert(-1, uno, QStringLiteral("boxUno"));
         },
         [](QString t) {
             // From a to b runs the block of boxUno: its comment, its table and the blank line
             // after it.
             const qsizetype a = t.indexOf(QStringLiteral("# The first box")), b = t.indexOf(QStringLiteral("[[control]]\nClass = \"Writer.Box\"\nName = \"boxDue\""));
             const QString uno = t.mid(a, b - a);
             t.remove(a, b - a);
             // The block was cut with its closing blank line, which would leave an empty line at
             // the end of the file, so that one is chopped off and a line break goes in front
             // instead.
             return t + QLatin1Char('\n') + uno.chopped(1);   // its blank line parts it from the one before
         }},
        {"the designer's own table, new",
         [](Loaded& l) { l.options.designerKeys = {{QStringLiteral("Locked"), designerListText({QStringLiteral("boxUno")})}}; },
         [](QString t) { return t + QStringLiteral("\n[designer]\nLocked = [\"boxUno\"]\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loaded anew for each case, as the changes include deleting a control and must not carry
        // over to the next.
        Loaded l = load(text, dir.path());
        c.change(l);
        EXPECT_EQ(l.save(dir.path()), c.expected(text));
    }
}

TEST(FormWriter, TheDesignersTableIsKeptChangedOrDroppedAndTheRunTimePassesOverIt) {
    QTemporaryDir dir;
    const QString text = QString::fromUtf8(Written) + QStringLiteral("\n[designer]\nLocked = [ \"boxUno\" ]   # by hand\n");
    Loaded l = load(text, dir.path());   // loads: the run time has nothing to do with it
    // The key is asked for in lower case while the file says Locked, so the lookup ignores case.
    EXPECT_EQ(l.options.origin->designerValue(QStringLiteral("locked")).toStringList(), QStringList{QStringLiteral("boxUno")});
    // The list is the same as the file's but spelt differently, without the spaces inside the
    // brackets. The writer compares values and not spelling, so the line stays as the hand wrote
    // it, comment included.
    l.options.designerKeys = {{QStringLiteral("Locked"), designerListText({QStringLiteral("boxUno")})}};
    EXPECT_EQ(l.save(dir.path()), text);
    // With another value only the part after the equals sign is written again, in the writer's own
    // spelling; the comment "# by hand" stays behind it.
    l.options.designerKeys = {{QStringLiteral("Locked"), designerListText({QStringLiteral("boxUno"), QStringLiteral("bag1")})}};
    EXPECT_EQ(l.save(dir.path()), withLine(text, QStringLiteral("Locked = [ \"boxUno\" ]"), QStringLiteral("Locked = [\"boxUno\", \"bag1\"]")));
    // With no keys left the table goes altogether, and the blank line above it too, which leaves
    // exactly the text it was added to.
    l.options.designerKeys.clear();
    EXPECT_EQ(l.save(dir.path()), QString::fromUtf8(Written));
}

// What a control takes from its container, or has as its class's, a file need not say: so a
// later change of the container's font reaches it.
TEST(FormWriter, NothingIsWrittenThatIsADefaultOrTheContainers) {
    registerClasses();
    QTemporaryDir dir;
    Form form;
    form.setName(QStringLiteral("f"));
    form.setFont_(QFont(QStringLiteral("DejaVu Serif"), 11));
    auto* plain = form.add<Box>(QStringLiteral("plain"));   // takes the form's font
    plain->move(0, 0, 900, 300);
    auto* own = form.add<Box>(QStringLiteral("own"));
    own->move(0, 300, 900, 300);
    own->setFont_(QFont(QStringLiteral("DejaVu Sans"), 14));
    auto* bag = form.add<Bagged>(QStringLiteral("bag"));
    // Called by hand, as the control is made from code and not read from a file. It comes after
    // add(), so that the ambient font is already the form's; the bag then finds Font equal to its
    // default and leaves it out.
    bag->InitProperties();
    bag->move(0, 600, 1200, 300);   // its class's size
    const QString saved = saveFormToText(form, dir.path());
    EXPECT_EQ(saved.count(QStringLiteral("Font =")), 2) << qPrintable(saved);   // the form's and own's
    EXPECT_TRUE(saved.contains(QStringLiteral("Font = { Name = \"DejaVu Sans\", Size = 14 }"))) << qPrintable(saved);
    EXPECT_FALSE(saved.contains(QStringLiteral("Width = 1200"))) << qPrintable(saved);
    EXPECT_FALSE(saved.contains(QStringLiteral("BackColor"))) << qPrintable(saved);
    EXPECT_FALSE(saved.contains(QStringLiteral("Flag"))) << qPrintable(saved);
    // Read back with another font on the form, the controls that said none follow it.
    QString other = saved;
    // Matches the form's font alone, by family and size; own has DejaVu Sans at 14 and is not
    // touched.
    other.replace(QStringLiteral("DejaVu Serif\", Size = 11"), QStringLiteral("DejaVu Serif\", Size = 13"));
    auto again = loadFormFromText(other, QStringLiteral("again.form"), dir.path());
    EXPECT_EQ(again->controls().find(QStringLiteral("plain"))->Font().pointSizeF(), 13);
    EXPECT_EQ(again->controls().find(QStringLiteral("bag"))->Font().pointSizeF(), 13);
    EXPECT_EQ(again->controls().find(QStringLiteral("own"))->Font().pointSizeF(), 14);
    // The file has no Width for this control, so the 1200 comes from the newSize of its class.
    EXPECT_EQ(again->controls().find(QStringLiteral("bag"))->Width(), 1200);
}

TEST(FormWriter, APictureIsWrittenFromTheFolderTheFileIsSavedIn) {
    registerClasses();
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("pics"));
    QDir(dir.path()).mkpath(QStringLiteral("other"));
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    // The picture has to exist on disk before the form is loaded, since the file refers to it by a
    // path relative to its folder.
    ASSERT_TRUE(img.save(dir.filePath(QStringLiteral("pics/red.png"))));
    const QString text = QStringLiteral("[form]\nName = \"f\"\nWidth = 3000\nHeight = 2000\n\n[[control]]\nClass = \"Writer.Box\"\nName = \"b\"\n"
                                        "Left = 0\nTop = 0\nPicture = { File = \"pics/red.png\" }\n");
    Loaded l = load(text, dir.path());
    EXPECT_EQ(l.save(dir.path()), text);
    // Seen from the folder "other", the same picture is one level up, so pics/red.png becomes
    // ../pics/red.png. Nothing else in the text may change, even though the property itself was
    // not touched.
    EXPECT_EQ(l.save(dir.filePath(QStringLiteral("other"))), withLine(text, QStringLiteral("\"pics/red.png\""), QStringLiteral("\"../pics/red.png\"")));
}

// A write refused for want of room (a full disk, a file-size limit) leaves the file byte for
// byte as it was, and says why.
TEST(WholeFile, ADiskWithNoRoomLeavesTheFileAsItWas) {
    registerClasses();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prova.form"));
    // Longer than the larger of the two limits below and different from what the form would save,
    // so a file cut short or replaced would show in the comparison.
    const QByteArray original = QByteArray(Written).repeated(4);   // more than 4 KB
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    Loaded l = load(QString::fromUtf8(Written), dir.path());
    // Makes the saved text longer than 4096 bytes; a shorter one would fit under the second limit
    // and the save would succeed.
    setProperty(l.c("boxUno"), QStringLiteral("Caption"), QStringLiteral("x").repeated(6000));
    // With 0 the very first byte is refused; with 4096 the writing starts well and fails part of
    // the way, which is when a half-written file could be left.
    for (rlim_t room : {rlim_t(0), rlim_t(4096)}) {
        SCOPED_TRACE(room);
        QString why;
        {
            // Holds for the inner block only: the limit has to be lifted again before the next
            // round and before the last save, which must succeed.
            const tavtest::FileSizeLimit full(room);
            // 9000 bytes are over both limits. The reason it gives is kept in why and looked for
            // again in the message of saveForm below.
            EXPECT_FALSE(writeWholeFile(path, QByteArray(9000, 'x'), &why));
            EXPECT_FALSE(why.isEmpty());
            try {
                saveForm(*l.form, path, l.options);
                ADD_FAILURE() << "saved on a full disk";
            } catch (const Error& e) {
                EXPECT_EQ(e.number(), ErrFormFile);
                EXPECT_TRUE(e.description().contains(path)) << qPrintable(e.description());
                // The user's message must hold both the path and the system's reason, the same one
                // that writeWholeFile gave for its own failed attempt.
                EXPECT_TRUE(e.description().contains(why)) << qPrintable(e.description());
            }
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Compared after both kinds of failed write, the direct one and the one through saveForm,
        // as either could have damaged the file.
        EXPECT_EQ(f.readAll(), original);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("prova.form")});   // no half-written copy left
    }
    // With room again the same save goes through.
    saveForm(*l.form, path, l.options);
    // Read again from the disk, since the return of saveForm alone would not show that the new
    // text had taken the place of the old.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains(QByteArray("x").repeated(6000)));
}

}  // namespace

#include "form_writer_tests.moc"
