// Text box and label: what users and code do to them.
#include "widget_test_support.h"

#include "platform/widgets/label.h"
#include "platform/widgets/text_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>

using namespace platform;

// The spies count from the start of the test, so the expected numbers add up: two writes by code,
// then one typed character.
TEST_F(WidgetTest, TextBoxMarksEditedOnlyWhenTheUserTypes) {
    auto* t = place<TextBox>("Text1");
    QSignalSpy change(t, &TextBox::Change);
    QSignalSpy edited(t, &Control::boundValueEdited);

    t->setText("abc");
    t->setBoundValue(QStringLiteral("from the record"));
    EXPECT_EQ(change.count(), 2);   // Change follows code too
    EXPECT_EQ(edited.count(), 0);
    EXPECT_FALSE(t->DataChanged());

    // Puts the caret at the end, so that the typed character lands after the text.
    t->setSelStart(int(t->Text().size()));
    QTest::keyClicks(t->lineEdit(), "!");
    EXPECT_EQ(t->Text(), "from the record!");
    EXPECT_EQ(change.count(), 3);
    EXPECT_EQ(edited.count(), 1);
    EXPECT_TRUE(t->DataChanged());

    // Showing a record clears the flag again; NULL shows as empty.
    t->setBoundValue(QVariant());
    EXPECT_EQ(t->Text(), "");
    EXPECT_FALSE(t->DataChanged());
}

// Single-line and multi-line boxes edit through different Qt widgets, so each rule is checked on
// both.
TEST_F(WidgetTest, LockedTextBoxRefusesTypingButKeepsFocusAndCodeWrites) {
    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-line" : "single-line");
        auto* t = place<TextBox>(multi ? "TextM" : "TextS");
        t->setMultiLine(multi);
        t->setText("keep");
        t->setLocked(true);
        // Fetched after setMultiLine, which changes the editor in use; the accessor of the other
        // kind returns null.
        QWidget* editor = multi ? static_cast<QWidget*>(t->plainTextEdit()) : t->lineEdit();
        ASSERT_NE(editor, nullptr);
        t->setFocus();
        EXPECT_TRUE(editor->hasFocus());
        QTest::keyClicks(editor, "xyz");
        EXPECT_EQ(t->Text(), "keep");
        EXPECT_FALSE(t->DataChanged());
        t->setText("by code");
        EXPECT_EQ(t->Text(), "by code");
        t->setLocked(false);
        QTest::keyClicks(editor, "!");
        // "by code" has 7 characters and the typed one makes 8. Comparing the length holds
        // wherever the caret stood.
        EXPECT_EQ(t->Text().size(), 8);
    }
}

// The text and the lock must carry over to the new editor, and the old accessor then returns null,
// so callers have to fetch the editor again after a switch.
TEST_F(WidgetTest, TextBoxSwitchesMultiLineKeepingTextAndSettings) {
    auto* t = place<TextBox>("Text1");
    t->setText("one");
    t->setLocked(true);
    t->setMultiLine(true);
    ASSERT_NE(t->plainTextEdit(), nullptr);
    EXPECT_EQ(t->lineEdit(), nullptr);
    EXPECT_EQ(t->plainTextEdit()->toPlainText(), "one");
    EXPECT_TRUE(t->plainTextEdit()->isReadOnly());
    t->setText("one\ntwo");
    EXPECT_EQ(t->Text(), "one\ntwo");
}

TEST_F(WidgetTest, TextBoxSelectionAndMaxLength) {
    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-line" : "single-line");
        auto* t = place<TextBox>(multi ? "TextM" : "TextS");
        t->setMultiLine(multi);
        t->setText("hello world");
        // Positions count from zero: 6 is the "w" of "world", and 5 characters reach the end of
        // the text.
        t->setSelStart(6);
        t->setSelLength(5);
        EXPECT_EQ(t->SelStart(), 6);
        EXPECT_EQ(t->SelLength(), 5);
        EXPECT_EQ(t->SelText(), "world");
        t->setSelText("there");
        EXPECT_EQ(t->Text(), "hello there");
        // Replacing the selection leaves the caret behind the new text, 6 + 5 = 11, with nothing
        // selected. That is also the end of the text, so a length of 99 is cut to 0 below.
        EXPECT_EQ(t->SelStart(), 11);
        EXPECT_EQ(t->SelLength(), 0);
        t->setSelLength(99);   // clipped at the end of the text
        EXPECT_EQ(t->SelLength(), 0);

        t->setText("");
        t->setMaxLength(3);
        QWidget* editor = multi ? static_cast<QWidget*>(t->plainTextEdit()) : t->lineEdit();
        // The limit applies to typing: the first three letters fit and the other three are
        // refused.
        QTest::keyClicks(editor, "abcdef");
        EXPECT_EQ(t->Text(), "abc");
    }
}

TEST_F(WidgetTest, AutoSizeLabelFollowsItsCaptionAndFont) {
    auto* l = place<Label>("Label1");
    l->resize(300, 100);
    l->setCaption("Funzione");
    l->setAutoSize(true);
    const QFontMetrics fm(l->font());
    EXPECT_GE(l->width(), fm.horizontalAdvance("Funzione"));
    // A few pixels of margin are allowed, but the label must have given up the width of 300 it had
    // before.
    EXPECT_LT(l->width(), fm.horizontalAdvance("Funzione") + 8);
    EXPECT_LT(l->height(), 100);

    const int narrow = l->width();
    l->setCaption("Risultati ricerca...");
    EXPECT_GT(l->width(), narrow);

    QFont big = l->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    const int before = l->height();
    l->setFont_(big);
    EXPECT_GT(l->height(), before);

    // A caption's carriage returns break lines: three lines are taller than one.
    const int oneLine = l->height();
    l->setCaption(QStringLiteral("a\rb\rc"));
    // Compared with twice the height of one line, not three times, as a label's height need not be
    // a plain multiple of its lines.
    EXPECT_GT(l->height(), 2 * oneLine);
    // The inner QLabel breaks lines at line feeds, so it gets them in place of the carriage
    // returns, while Caption() gives back the text as it was set.
    EXPECT_EQ(l->label()->text(), "a\nb\nc");
    EXPECT_EQ(l->Caption(), "a\rb\rc");
}

TEST_F(WidgetTest, LabelWithoutAutoSizeKeepsItsSize) {
    auto* l = place<Label>("Label1");
    // At 15 twips to the pixel this is 109 by 17 pixels, so the exact comparison below loses
    // nothing to rounding.
    l->move(0, 0, 1635, 255);
    l->setCaption("a much longer caption than fits in the box");
    EXPECT_EQ(l->Width(), 1635);
    EXPECT_EQ(l->Height(), 255);
}
