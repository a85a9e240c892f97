// The text of form files: what the reader takes as TOML, what it refuses and how it says so,
// and the geometry a file (or code) may give.
#include "platform/host/class_registry.h"
#include "platform/host/control.h"
#include "platform/host/error.h"
#include "platform/host/form.h"
#include "platform/host/form_file.h"
#include "platform/host/toml_reader.h"
#include "platform/host/units.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Feeds form text to the loader and the TOML reader, and checks both what comes out and the exact
// complaint when something is wrong. Most refusals go through one helper that turns the outcome of
// a load into a string, so that a table of broken inputs can be compared with the start of each
// message: file name, line, then what is wrong. Other tests check parsed values and their line
// numbers, the encoding of the bytes, the limits on geometry, and that a saved form loads again
// with the same fonts. The tests that place a control must first register the class it names,
// since the loader looks it up by that text.
void registerPlain() {
    // ClassRegistry::instance() outlasts a single test, and two tests call this function in no
    // fixed order; the flag makes the first call add the class and the later ones do nothing.
    static bool done = false;
    if (done) return;
    done = true;
    // No class of its own is declared: the entry joins a name to Control's own meta-object and to
    // a factory that makes the control as a child of the widget it is given, which then owns it in
    // the usual Qt way.
    ClassRegistry::instance().add({QStringLiteral("Test.Plain"), &Control::staticMetaObject, [](QWidget* p) { return new Control(p); }});
}

// Gives the loader's complaint as text. A form that does load is dropped at once, and the marker
// returned at the end matches no expected message, so an input wrongly accepted fails the
// comparison instead of passing unseen. An exception of another type is not caught here and
// reaches GoogleTest.
QString refusal(const QString& text) {
    try {
        loadFormFromText(text, QStringLiteral("bad.form"), QDir::tempPath());
    } catch (const Error& e) {
        // An Error with another number is also a failure: the "error N:" put in front keeps the
        // result from starting with "bad.form:", as the expected texts do.
        if (e.number() != ErrFormFile) return QStringLiteral("error %1: %2").arg(e.number()).arg(e.description());
        return e.description();
    }
    return QStringLiteral("<loaded>");
}

}  // namespace

TEST(FormFileText, BrokenFilesAreRefusedWithFileLineAndWhat) {
    registerPlain();
    // The field expected holds the start of the message, not the whole, so a row may stop early,
    // as "Height = -15 is out of range" does before the range itself.
    struct Case { const char* text; const char* expected; };
    const Case cases[] = {
        // Inputs that once crashed the reader or reached undefined behaviour.
        {"[!]\n", "bad.form:1: syntax error: expected a key, found '!'"},
        {"f=[}\n", "bad.form:1: syntax error: expected a value"},
        {"h=30-------{ 0\n", "bad.form:1: syntax error: 30------- is not a number"},
        {"a = 1 \xc3\xa9\n", "bad.form:1: syntax error: '\xc3\xa9' after the value"},
        // Typing mistakes.
        {"[form]\nName = \"x\"\nCaption = \"open\n", "bad.form:3: syntax error: a text in \" is not closed on its line"},
        {"[form]\nName \"x\"\n", "bad.form:2: syntax error: expected = after Name, found '\"'"},
        {"[form]\nName = frmX\n", "bad.form:2: syntax error: frmX is not a value; a text is written in quotes (\"frmX\")"},
        {"[form]\nName = \"x\"\n\n[[control]\nClass = \"Test.Plain\"\n", "bad.form:4: syntax error: expected ]] to close the table name"},
        {"[form\n", "bad.form:1: syntax error: expected ] to close the table name, found the end of the line"},
        {"[form] Name = \"x\"\n", "bad.form:1: syntax error: 'N' after the table name"},
        {"[form]\nWidth = 3000\nwidth = 4000\n", "bad.form:3: width is given twice, as Width at line 2"},
        {"[form]\nWidth = 3000\n[form]\n", "bad.form:3: form is given twice (first at line 1)"},
        {"[form]\n[control]\n[[control]]\n", "bad.form:3: control is given twice (first at line 2)"},
        {"[form]\nFont.Name = \"x\"\n", "bad.form:2: syntax error: dotted keys are not used in form files"},
        {"[form]\nCaption = \"a\\qb\"\n", "bad.form:2: syntax error: \\q is not an escape"},
        {"[form]\nCaption = \"\\uD800\"\n", "bad.form:2: syntax error: \\uD800 is not a Unicode character"},
        {"[form]\nFont = { Name = \"x\", }\n", "bad.form:2: syntax error: a comma stands before }"},
        {"[form]\nFont = { Name = \"x\",\n  Size = 9 }\n", "bad.form:2: syntax error: an inline table { ... } is closed on the line it starts"},
        {"[form]\nFont = { Name = \"x\", Size = 13,5 }\n", "bad.form:2: syntax error: 13,5 is not a number; a number is written with a point (13.5)"},
        {"[form]\nWidth = 012\n", "bad.form:2: syntax error: 012 is not a number"},
        {"[form]\nWidth = 99999999999999999999\n", "bad.form:2: the integer 99999999999999999999 is out of range"},
        {"[form]\nWhen = 1979-05-27\n", "bad.form:2: dates and times are not property values"},
        {"[form]\nCaption = \"a\x01\"\n", "bad.form:2: a text holds the control character U+0001"},
        {"[form]\r\nName = \"x\"\rWidth = 1\n", "bad.form:2: syntax error: a carriage return stands without a line feed"},
        {"[form]\nTag = [[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]\n", "bad.form:2: values are nested more than 16 deep"},
        {"[form]\nCaption = \"\"\"\nnever closed\n", "bad.form:2: syntax error: the text that starts here is not closed"},
        {"Name = \"x\"\n", "bad.form:1: Name stands outside [form] and [[control]]"},
        {"[forms]\n", "bad.form:1: unknown section [forms]"},
        {"[form]\nCaption = [\"a\", \"b\"]\n", "bad.form:2: Caption: arrays are not property values"},
        {"[form]\nWidth = inf\n", "bad.form:2: Width: inf and nan are not property values"},
        {"[form]\nFont = { Name = \"DejaVu Sans\", Size = 0 }\n", "bad.form:2: a font's Size is from 1 to 1000 points"},
        // Geometry beyond what a screen shows.
        {"[[control]]\nClass = \"Test.Plain\"\nName = \"A\"\nWidth = 2147483647\n", "bad.form:4: Width = 2147483647 is out of range: a size is from 0 to 122880 twips"},
        {"[[control]]\nClass = \"Test.Plain\"\nName = \"A\"\nLeft = -2147483648\n", "bad.form:4: Left = -2147483648 is out of range: a position is from -491505 to 491505 twips"},
        {"[[control]]\nClass = \"Test.Plain\"\nName = \"A\"\nHeight = -15\n", "bad.form:4: Height = -15 is out of range"},
        {"[form]\nHeight = 122895\n", "bad.form:2: Height = 122895 is out of range"},
    };
    // Counted before the loop so that the check after it can show that a refused file leaves no
    // widget behind, even when the fault lies inside a [[control]] and the form may already be
    // partly built. allWidgets() covers the whole process, hence a comparison with this number and
    // not with zero.
    const int before = int(QApplication::allWidgets().size());
    for (const Case& c : cases) {
        const QString got = refusal(QString::fromUtf8(c.text));
        // The input and the full message are printed on failure, since EXPECT_TRUE by itself would
        // say no more than false.
        EXPECT_TRUE(got.startsWith(QString::fromUtf8(c.expected))) << c.text << "\n  gave: " << qPrintable(got);
    }
    EXPECT_EQ(int(QApplication::allWidgets().size()), before);
}

TEST(FormFileText, ValuesReadAsTomlWritesThem) {
    const toml::Value doc = toml::parse(QStringLiteral(
        "# a comment\n"
        "[form]   # after a header\n"
        "basic = \"tab\\there \\\"q\\\" \\\\ \\u00e0 \\U0001F600\"\n"
        "literal = 'C:\\dir\\'\n"
        "multi = \"\"\"\nfirst\nsecond \\\n     joined\"\"\"\n"
        "multiLiteral = '''\nno \\escape''''\n"
        "\"quoted key\" = 1_000\n"
        "hex = 0xFF\noctal = 0o17\nbinary = 0b101\nnegative = -9223372036854775808\n"
        "float = -1.5e3\nfraction = 0.1\nyes = true\n"
        "font = { Name = \"DejaVu Sans\", Size = 9 }\n"
        "list = [ 1,\n  2, # inside\n]\n"
        "\n[[control]]\nName = \"a\"\n[[control]]\nName = \"b\"\n"));
    const toml::Value* form = doc.get(u"form");
    // The lambdas and checks that follow go through this pointer, so the test has to stop here if
    // the table is missing.
    ASSERT_TRUE(form && form->isTable());
    EXPECT_EQ(form->line, 2);
    auto text = [&](const char16_t* key) { const toml::Value* v = form->get(key); return v ? v->text : QStringLiteral("<none>"); };
    auto integer = [&](const char16_t* key) { const toml::Value* v = form->get(key); return v ? v->integer : -1; };
    EXPECT_EQ(text(u"basic"), QStringLiteral("tab\there \"q\" \\ \u00e0 ") + QString::fromUcs4(U"\U0001F600"));
    EXPECT_EQ(text(u"literal"), QStringLiteral("C:\\dir\\"));
    // The line break straight after the opening quotes is dropped, and a backslash at the end of a
    // line joins the next one without its leading spaces: the three lines become "first", a break
    // and "second joined".
    EXPECT_EQ(text(u"multi"), QStringLiteral("first\nsecond joined"));
    // Four quotes end this text: the first belongs to it and the last three close it. The
    // backslash stays as it is, since a literal text has no escapes.
    EXPECT_EQ(text(u"multiLiteral"), QStringLiteral("no \\escape'"));
    EXPECT_EQ(integer(u"quoted key"), 1000);
    EXPECT_EQ(integer(u"hex"), 255);
    EXPECT_EQ(integer(u"octal"), 15);
    EXPECT_EQ(integer(u"binary"), 5);
    // The smallest 64-bit integer has a magnitude one above the largest positive one, so a reader
    // that parsed the digits first and negated afterwards would overflow.
    EXPECT_EQ(integer(u"negative"), LLONG_MIN);
    EXPECT_EQ(form->get(u"float")->number, -1500.0);
    // The comparison is exact on purpose: the reader must give the same double as the compiler
    // does for 0.1, not merely one close to it.
    EXPECT_EQ(form->get(u"fraction")->number, 0.1);
    EXPECT_TRUE(form->get(u"yes")->boolean);
    EXPECT_EQ(form->get(u"font")->items.size(), 2u);
    EXPECT_EQ(form->get(u"list")->items.size(), 2u);
    EXPECT_EQ(form->get(u"list")->line, 20);
    EXPECT_EQ(form->get(u"multiLiteral")->line, 9);   // where the value starts
    const toml::Value* controls = doc.get(u"control");
    ASSERT_TRUE(controls && controls->isArrayOfTables());
    ASSERT_EQ(controls->items.size(), 2u);
    EXPECT_EQ(controls->items[1].line, 26);
    EXPECT_EQ(controls->items[1].get(u"Name")->text, QStringLiteral("b"));
}

TEST(FormFileText, AFileThatIsNotUtf8IsRefusedAtTheLineOfTheFirstBadByte) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("latin1.form"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[form]\nName = \"x\"\nCaption = \"Citt\xe0\"\n");   // Latin-1, as an old editor saves it
    f.close();
    try {
        loadForm(path);
        ADD_FAILURE() << "loaded";
    } catch (const Error& e) {
        // The message starts with the path just as it was passed to loadForm, not with the bare
        // file name.
        EXPECT_EQ(e.description(), path + QStringLiteral(":3: the file is not UTF-8 text"));
    }
}

// A file may begin with one byte-order mark; two are refused, whether the file is read from disk
// or its bytes or its text are given, and a mark elsewhere is named, as it shows as nothing.
TEST(FormFileText, OneByteOrderMarkAtMost) {
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray body = "[form]\nName = \"x\"\n";
    QTemporaryDir dir;
    // The field expected leaves out the file name, because the same bytes are loaded under two
    // names below: the real path and "b.form".
    struct Case { const char* what; QByteArray bytes; const char* expected; };   // "": loads
    const Case cases[] = {
        {"none", body, ""},
        {"one", bom + body, ""},
        {"two", bom + bom + body, ":1: the file begins with two byte-order marks (U+FEFF); a text file has one at most"},
        {"three", bom + bom + bom + body, ":1: the file begins with two byte-order marks (U+FEFF)"},
        {"one inside", "[form]\n" + bom + "Name = \"x\"\n", ":2: syntax error: expected a key, found a byte-order mark (U+FEFF)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("%1.form").arg(QLatin1String(c.what)));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A short write would test other bytes than the row says, so the count is checked before
        // anything is loaded.
        ASSERT_EQ(f.write(c.bytes), c.bytes.size());
        f.close();
        // Turns a load into a string: the error's description, or an empty string when nothing was
        // thrown. Taking a function lets the three ways of loading share the one try block.
        const auto outcome = [](const std::function<void()>& load) -> QString {
            try {
                load();
            } catch (const Error& e) {
                return e.description();
            }
            return {};
        };
        const QString fromDisk = outcome([&] { loadForm(path); });
        const QString fromBytes = outcome([&] { loadFormFromBytes(c.bytes, QStringLiteral("b.form"), dir.path()); });
        // As text, the marks stand as U+FEFF characters.
        QString text = QString::fromUtf8(c.bytes);
        // QString::fromUtf8 drops a single leading mark. For the row "two" it leaves one, and
        // putting one back gives the two that the bytes held. In the row "one inside" the bytes do
        // not begin with a mark, so nothing was dropped and nothing is added.
        if (c.bytes.startsWith(bom)) text.prepend(QChar(0xFEFF));   // the decoding took one
        const QString fromText = outcome([&] { loadFormFromText(text, QStringLiteral("b.form"), dir.path()); });
        // Tests the first character of the expected text: an empty one means that all three ways
        // must load without a complaint.
        if (!*c.expected) {
            EXPECT_EQ(fromDisk, QString());
            EXPECT_EQ(fromBytes, QString());
            EXPECT_EQ(fromText, QString());
        } else {
            EXPECT_TRUE(fromDisk.startsWith(path + QLatin1String(c.expected))) << qPrintable(fromDisk);
            EXPECT_TRUE(fromBytes.startsWith(QStringLiteral("b.form") + QLatin1String(c.expected))) << qPrintable(fromBytes);
            EXPECT_TRUE(fromText.startsWith(QStringLiteral("b.form") + QLatin1String(c.expected))) << qPrintable(fromText);
        }
    }
}

TEST(FormGeometry, TheLargestValuesAFileMayGiveLoadAndCodeIsClamped) {
    registerPlain();
    // The values sit exactly on the limits, which shows that they are inclusive; the refusal table
    // above goes just past one of them with a Height of 122895 against 122880.
    auto form = loadFormFromText(QStringLiteral("[form]\nName = \"f\"\nWidth = 122880\nHeight = 15\n\n[[control]]\nClass = \"Test.Plain\"\n"
                                                "Name = \"A\"\nLeft = -491505\nTop = 491505\nWidth = 122880\nHeight = 0\n"),
                                 QStringLiteral("ok.form"), QDir::tempPath());
    EXPECT_EQ(form->Width(), units::MaxSizeTwips);
    Control* a = form->controls().find(QStringLiteral("A"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Left(), -units::MaxCoordinateTwips);
    EXPECT_EQ(a->Top(), units::MaxCoordinateTwips);
    EXPECT_EQ(a->Width(), units::MaxSizeTwips);

    // From code, out of range values take the nearest limit; nothing overflows on the way back.
    struct Case { int left, top, width, height; int expectLeft, expectTop, expectWidth, expectHeight; };
    // In the first row a height of INT_MIN becomes 0, as a size has no negative values, while a
    // left of INT_MIN becomes the negative coordinate limit. In the second, a height of 123000
    // comes down to 122880. The third is within range and must come through unchanged.
    const Case cases[] = {
        {INT_MIN, INT_MAX, INT_MAX, INT_MIN, -units::MaxCoordinateTwips, units::MaxCoordinateTwips, units::MaxSizeTwips, 0},
        {-1000000, 1000000, 200000, 123000, -units::MaxCoordinateTwips, units::MaxCoordinateTwips, units::MaxSizeTwips, units::MaxSizeTwips},
        {-15, 30, 45, 60, -15, 30, 45, 60},
    };
    for (const Case& c : cases) {
        a->move(c.left, c.top, c.width, c.height);
        EXPECT_EQ(a->Left(), c.expectLeft);
        EXPECT_EQ(a->Top(), c.expectTop);
        EXPECT_EQ(a->Width(), c.expectWidth);
        EXPECT_EQ(a->Height(), c.expectHeight);
    }
    // The form's own setters follow the same rule as a control's move: too large takes the limit,
    // negative takes 0.
    form->setWidth(INT_MAX);
    form->setHeight(INT_MIN);
    EXPECT_EQ(form->Width(), units::MaxSizeTwips);
    EXPECT_EQ(form->Height(), 0);
    // A widget moved in pixels beyond every limit still reads back within an int.
    a->QWidget::move(INT_MAX / 2, INT_MIN / 2);
    // The move above is QWidget's own, in pixels, and passes by the limits that Control's move
    // applies. INT_MAX / 2 pixels come to more twips than an int holds, so reading the position
    // has to stop at the ends of the range instead of wrapping round.
    EXPECT_EQ(a->Left(), INT_MAX);
    EXPECT_EQ(a->Top(), INT_MIN);
}

// What the writer puts down reads back as it was: fonts sized in pixels from code, and numbers
// that need all their digits.
TEST(FormFileText, SavedFontsAndNumbersReadBackTheSame) {
    Form form;
    form.setName(QStringLiteral("f"));
    QFont pixels(QStringLiteral("DejaVu Sans"));
    // A QFont sized in pixels has no point size, and pointSizeF() gives -1 for it, so the writer
    // has to convert the size before it can put it in the file.
    pixels.setPixelSize(12);
    form.setFont_(pixels);
    auto again = loadFormFromText(saveFormToText(form, QDir::tempPath()), QStringLiteral("saved.form"), QDir::tempPath());
    // 12 pixels at 96 to the inch are 12 * 72 / 96 = 9 points.
    EXPECT_DOUBLE_EQ(again->font().pointSizeF(), 9.0);

    QFont fine(QStringLiteral("DejaVu Sans"));
    fine.setPointSizeF(9.123456789012345);
    form.setFont_(fine);
    again = loadFormFromText(saveFormToText(form, QDir::tempPath()), QStringLiteral("saved.form"), QDir::tempPath());
    // EXPECT_EQ rather than EXPECT_DOUBLE_EQ, which would let a difference in the last places
    // pass: the text written must hold enough digits to give back the very same double.
    EXPECT_EQ(again->font().pointSizeF(), 9.123456789012345);
}
