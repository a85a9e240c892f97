// Keyboard and mouse input as a library control hears it: key codes, the characters of
// KeyPress, the mouse buttons it ignores, and Enter and Esc going to the form's default and
// cancel controls whatever has the focus.
#include "platform/host/form.h"
#include "platform/host/user_control.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>
#include <utility>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}'; }

using namespace platform;

namespace {

// A focusable library control that records what it hears.
class Recorder : public UserControl {
    Q_OBJECT
public:
    explicit Recorder(QWidget* parent = nullptr) : UserControl(parent) {
        setFocusPolicy(Qt::StrongFocus);
        setScaleMode(Pixels);
    }
    QStringList log;
    void KeyDown(int& k, int s) override { log << QStringLiteral("KeyDown %1 %2").arg(k).arg(s); }
    void KeyUp(int& k, int s) override { log << QStringLiteral("KeyUp %1 %2").arg(k).arg(s); }
    void KeyPress(int& k) override { log << QStringLiteral("KeyPress %1").arg(k); }
    void MouseDown(int b, int, double, double) override { log << QStringLiteral("MouseDown %1").arg(b); }
    void MouseUp(int b, int, double, double) override { log << QStringLiteral("MouseUp %1").arg(b); }
    void DblClick() override { log << QStringLiteral("DblClick"); }
    void AccessKeyPress(int k) override { log << QStringLiteral("AccessKeyPress %1").arg(k); }
    QStringList take() { return std::exchange(log, {}); }
};

int codeOf(int key, Qt::KeyboardModifiers mods, const QString& text) {
    const QKeyEvent e(QEvent::KeyPress, key, mods, text);
    return keyCodeOf(&e);
}

int asciiOf(int key, Qt::KeyboardModifiers mods, const QString& text) {
    const QKeyEvent e(QEvent::KeyPress, key, mods, text);
    return keyAsciiOf(&e);
}

TEST(KeyCodes, EveryKeyHasItsOwnCode) {
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, pad = Qt::KeypadModifier;
    struct Case { int key; Qt::KeyboardModifiers mods; const char* text; int code; };
    const Case cases[] = {
        // Letters are their capitals, digits themselves, whatever the shift state.
        {Qt::Key_A, none, "a", 65}, {Qt::Key_Z, shift, "Z", 90}, {Qt::Key_0, none, "0", 48}, {Qt::Key_9, none, "9", 57},
        // The keypad with Num Lock on, and without it (its navigation keys).
        {Qt::Key_0, pad, "0", 96}, {Qt::Key_9, pad, "9", 105}, {Qt::Key_Asterisk, pad, "*", 106},
        {Qt::Key_Plus, pad, "+", 107}, {Qt::Key_Minus, pad, "-", 109}, {Qt::Key_Period, pad, ".", 110},
        {Qt::Key_Comma, pad, ",", 110}, {Qt::Key_Slash, pad, "/", 111}, {Qt::Key_Enter, pad, "\r", 13},
        {Qt::Key_Home, pad, "", 36}, {Qt::Key_Clear, pad, "", 12}, {Qt::Key_Insert, pad, "", 45},
        // Function keys.
        {Qt::Key_F1, none, "", 112}, {Qt::Key_F12, none, "", 123}, {Qt::Key_F24, none, "", 135},
        // Navigation and editing keys.
        {Qt::Key_PageUp, none, "", 33}, {Qt::Key_PageDown, none, "", 34}, {Qt::Key_End, none, "", 35},
        {Qt::Key_Home, none, "", 36}, {Qt::Key_Left, none, "", 37}, {Qt::Key_Up, none, "", 38},
        {Qt::Key_Right, none, "", 39}, {Qt::Key_Down, none, "", 40}, {Qt::Key_Insert, none, "", 45},
        {Qt::Key_Delete, none, "", 46}, {Qt::Key_Backspace, none, "\b", 8}, {Qt::Key_Tab, none, "\t", 9},
        {Qt::Key_Backtab, shift, "", 9}, {Qt::Key_Return, none, "\r", 13}, {Qt::Key_Escape, none, "\x1b", 27},
        {Qt::Key_Space, none, " ", 32}, {Qt::Key_Shift, shift, "", 16}, {Qt::Key_Control, none, "", 17},
        {Qt::Key_Alt, none, "", 18}, {Qt::Key_Pause, none, "", 19}, {Qt::Key_CapsLock, none, "", 20},
        {Qt::Key_Print, none, "", 44}, {Qt::Key_Menu, none, "", 93}, {Qt::Key_NumLock, none, "", 144},
        {Qt::Key_ScrollLock, none, "", 145},
        // The punctuation keys, unshifted and shifted on a US layout.
        {Qt::Key_Semicolon, none, ";", 186}, {Qt::Key_Colon, shift, ":", 186},
        {Qt::Key_Equal, none, "=", 187}, {Qt::Key_Plus, shift, "+", 187},
        {Qt::Key_Comma, none, ",", 188}, {Qt::Key_Less, shift, "<", 188},
        {Qt::Key_Minus, none, "-", 189}, {Qt::Key_Underscore, shift, "_", 189},
        {Qt::Key_Period, none, ".", 190}, {Qt::Key_Greater, shift, ">", 190},
        {Qt::Key_Slash, none, "/", 191}, {Qt::Key_Question, shift, "?", 191},
        {Qt::Key_QuoteLeft, none, "`", 192}, {Qt::Key_AsciiTilde, shift, "~", 192},
        {Qt::Key_BracketLeft, none, "[", 219}, {Qt::Key_BraceLeft, shift, "{", 219},
        {Qt::Key_Backslash, none, "\\", 220}, {Qt::Key_Bar, shift, "|", 220},
        {Qt::Key_BracketRight, none, "]", 221}, {Qt::Key_BraceRight, shift, "}", 221},
        {Qt::Key_Apostrophe, none, "'", 222}, {Qt::Key_QuoteDbl, shift, "\"", 222},
        // Shifted digits are their digit's key.
        {Qt::Key_Exclam, shift, "!", 49}, {Qt::Key_At, shift, "@", 50}, {Qt::Key_NumberSign, shift, "#", 51},
        {Qt::Key_Dollar, shift, "$", 52}, {Qt::Key_Percent, shift, "%", 53}, {Qt::Key_AsciiCircum, shift, "^", 54},
        {Qt::Key_Ampersand, shift, "&", 55}, {Qt::Key_Asterisk, shift, "*", 56}, {Qt::Key_ParenLeft, shift, "(", 57},
        {Qt::Key_ParenRight, shift, ")", 48},
        // The letter keys of the Italian layout (Qt names them by their capitals).
        {Qt::Key_Egrave, none, "è", 186}, {Qt::Key_Eacute, shift, "é", 186}, {Qt::Key_Ograve, none, "ò", 192},
        {Qt::Key_Ccedilla, shift, "ç", 192}, {Qt::Key_Agrave, none, "à", 222}, {Qt::Key_degree, shift, "°", 222},
        {Qt::Key_Ugrave, none, "ù", 191}, {Qt::Key_section, shift, "§", 191}, {Qt::Key_Igrave, none, "ì", 221},
        // A key without a code of its own.
        {Qt::Key_unknown, none, "", 0}, {0x0416, none, "ж", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codeOf(c.key, c.mods, QString::fromUtf8(c.text)), c.code) << "key 0x" << std::hex << c.key << " text " << c.text;
}

TEST(KeyCodes, KeyPressCharacters) {
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
    struct Case { int key; Qt::KeyboardModifiers mods; const char* text; int ascii; };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, "a", 97}, {Qt::Key_A, Qt::ShiftModifier, "A", 65},
        {Qt::Key_Apostrophe, Qt::NoModifier, "'", 39}, {Qt::Key_Egrave, Qt::NoModifier, "è", 0xE8},
        {Qt::Key_Return, Qt::NoModifier, "\r", 13}, {Qt::Key_Backspace, Qt::NoModifier, "\b", 8},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", 27},
        // Ctrl with a letter types its control character, whatever text the system gives.
        {Qt::Key_A, ctrl, "\x01", 1}, {Qt::Key_C, ctrl, "c", 3}, {Qt::Key_Z, ctrl | Qt::ShiftModifier, "", 26},
        // Other Ctrl and Alt combinations type nothing; Ctrl+Alt with a character is AltGr typing.
        {Qt::Key_1, ctrl, "1", 0}, {Qt::Key_A, alt, "a", 0}, {Qt::Key_A, ctrl | alt, "", 0},
        {Qt::Key_At, ctrl | alt, "@", 64},
        // Keys that type nothing.
        {Qt::Key_F1, Qt::NoModifier, "", 0}, {Qt::Key_Left, Qt::NoModifier, "", 0}, {Qt::Key_Tab, Qt::NoModifier, "\t", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(asciiOf(c.key, c.mods, QString::fromUtf8(c.text)), c.ascii) << "key 0x" << std::hex << c.key << " mods " << c.mods.toInt();
}

class InputOnAForm : public ::testing::Test {
protected:
    void SetUp() override {
        form.resize(300, 200);
        focus = form.add<Recorder>(QStringLiteral("Focus"));
        ok = form.add<Recorder>(QStringLiteral("Ok"));
        cancel = form.add<Recorder>(QStringLiteral("Cancel"));
        text = new QPlainTextEdit(&form);
        line = new QLineEdit(&form);
        list = new QListWidget(&form);
        list->addItem(QStringLiteral("uno"));
        list->item(0)->setFlags(list->item(0)->flags() | Qt::ItemIsEditable);
        list->setGeometry(130, 50, 100, 60);
        focus->setGeometry(10, 10, 50, 30);
        ok->setGeometry(70, 10, 50, 30);
        cancel->setGeometry(130, 10, 50, 30);
        text->setGeometry(10, 50, 100, 60);
        line->setGeometry(10, 120, 100, 25);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // A key as the window system delivers it: to the focus widget, shortcut handling first.
    void type(Qt::Key k) {
        QTest::keyClick(form.windowHandle(), k);
    }
    Form form;
    Recorder *focus = nullptr, *ok = nullptr, *cancel = nullptr;
    QPlainTextEdit* text = nullptr;
    QLineEdit* line = nullptr;
    QListWidget* list = nullptr;
    // Opens the editor of the list's entry; true once it has the focus.
    bool editing() {
        list->setFocus();
        list->editItem(list->item(0));
        QApplication::processEvents();
        auto* editor = list->findChild<QLineEdit*>();
        return editor && editor->hasFocus();
    }
};

TEST_F(InputOnAForm, CtrlLettersAndTheMouseButtonsAControlHears) {
    focus->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    QApplication::sendEvent(focus, &press);
    EXPECT_EQ(focus->take(), (QStringList{"KeyDown 67 2", "KeyPress 3"}));
    type(Qt::Key_Apostrophe);
    EXPECT_EQ(focus->take(), (QStringList{"KeyDown 222 0", "KeyPress 39", "KeyUp 222 0"}));

    // Back and forward press nothing; the middle button does.
    for (Qt::MouseButton b : {Qt::BackButton, Qt::ForwardButton}) {
        QTest::mouseClick(focus, b, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseDClick(focus, b, Qt::NoModifier, QPoint(5, 5));
    }
    EXPECT_EQ(focus->take(), QStringList{});
    QTest::mouseClick(focus, Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(focus->take(), (QStringList{"MouseDown 4", "MouseUp 4"}));
}

TEST_F(InputOnAForm, EnterAndEscReachTheDefaultAndCancelWhateverHasTheFocus) {
    form.setDefaultControl(ok);
    form.setCancelControl(cancel);
    struct Case {
        QWidget* focusWidget;
        Qt::Key key;
        QStringList ok, cancel, focus;
    };
    const Case cases[] = {
        // A control that takes every key hears neither the press nor the release.
        {focus, Qt::Key_Return, {"AccessKeyPress 13"}, {}, {}},
        {focus, Qt::Key_Enter, {"AccessKeyPress 13"}, {}, {}},
        {focus, Qt::Key_Escape, {}, {"AccessKeyPress 27"}, {}},
        // The default itself, focused, is pressed once.
        {ok, Qt::Key_Return, {"AccessKeyPress 13"}, {}, {}},
        {line, Qt::Key_Return, {"AccessKeyPress 13"}, {}, {}},
        // A multi-line text keeps Enter for its new line, but not Esc.
        {text, Qt::Key_Return, {}, {}, {}},
        {text, Qt::Key_Escape, {}, {"AccessKeyPress 27"}, {}},
    };
    for (const Case& c : cases) {
        c.focusWidget->setFocus();
        for (Recorder* r : {ok, cancel, focus}) r->take();
        type(c.key);
        EXPECT_EQ(ok->take(), c.ok) << c.focusWidget->metaObject()->className() << " " << c.key;
        EXPECT_EQ(cancel->take(), c.cancel) << c.focusWidget->metaObject()->className() << " " << c.key;
        EXPECT_EQ(focus->take(), c.focus) << c.focusWidget->metaObject()->className() << " " << c.key;
    }
    EXPECT_EQ(text->toPlainText(), QStringLiteral("\n"));

    // An editor open in a list ends the edit with Enter and cancels it with Esc.
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Escape}) {
        ASSERT_TRUE(editing()) << k;
        type(k);
        EXPECT_EQ(QApplication::focusWidget(), list) << k;   // the editor closed
        EXPECT_EQ(ok->take(), QStringList{}) << k;
        EXPECT_EQ(cancel->take(), QStringList{}) << k;
    }

    // Without a default or cancel control able to take them, the keys are the focused control's.
    ok->setEnabled(false);
    form.setCancelControl(nullptr);
    focus->setFocus();
    type(Qt::Key_Return);
    type(Qt::Key_Escape);
    EXPECT_EQ(focus->take(), (QStringList{"KeyDown 13 0", "KeyPress 13", "KeyUp 13 0", "KeyDown 27 0", "KeyPress 27", "KeyUp 27 0"}));
    EXPECT_EQ(ok->take(), QStringList{});
}

}  // namespace

#include "input_tests.moc"
