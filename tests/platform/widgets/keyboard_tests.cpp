// The keyboard and assistive technology: labels that name their buddies and give them their
// access keys, TabStop, the clickable label, and the widgets under a dark palette.
#include "widget_test_support.h"

#include "platform/host/form_file.h"
#include "platform/widgets/click_label.h"
#include "platform/widgets/command_button.h"
#include "platform/widgets/label.h"
#include "platform/widgets/text_box.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace platform;

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A form file's controls, each as `Class Name [Key = value ...]` on one line.
std::unique_ptr<Form> formOf(const QStringList& controls) {
    QString text = QStringLiteral("[form]\nName = \"frm\"\nWidth = 6000\nHeight = 4000\n");
    int top = 60;
    for (const QString& line : controls) {
        const QStringList words = line.split(QLatin1Char(' '));
        text += QStringLiteral("\n[[control]]\nClass = \"%1\"\nName = \"%2\"\nLeft = 60\nTop = %3\nWidth = 2000\nHeight = 300\n")
                    .arg(words[0], words[1])
                    .arg(top);
        text += words.mid(2).join(QLatin1Char(' ')).replace(QStringLiteral(" | "), QStringLiteral("\n")) + QLatin1Char('\n');
        top += 360;
    }
    return loadFormFromText(text, QStringLiteral("test.form"), QDir::currentPath());
}

// The form control that has the keyboard focus, or its name as "" when none does.
QString focusedControl(Form& form) {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* c = qobject_cast<Control*>(w); c && form.controls().all().contains(c)) return c->Name();
    return {};
}

bool show(Form& form) {
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowExposed(&form);
}

// Installs an application palette for a test and puts the previous one back.
struct AppPalette {
    explicit AppPalette(const QPalette& p) {
        QApplication::setPalette(p);
        QCoreApplication::sendPostedEvents();
    }
    ~AppPalette() {
        QApplication::setPalette(old);
        QCoreApplication::sendPostedEvents();
    }
    QPalette old = QGuiApplication::palette();
};

}  // namespace

TEST(LabelBuddy, AccessKeyReachesItsTextBoxAndNamesIt) {
    auto form = formOf({QStringLiteral("Label lblNome Caption = \"&Nome:\""), QStringLiteral("TextBox txtNome"),
                        QStringLiteral("Label lblCognome Caption = \"C&ognome\""), QStringLiteral("TextBox txtCognome")});
    ASSERT_TRUE(show(*form));
    auto* nome = qobject_cast<TextBox*>(form->controls().find(QStringLiteral("txtNome")));
    auto* cognome = qobject_cast<TextBox*>(form->controls().find(QStringLiteral("txtCognome")));
    cognome->setFocus();
    ASSERT_EQ(focusedControl(*form), QStringLiteral("txtCognome"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(focusedControl(*form), QStringLiteral("txtNome"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier | Qt::ShiftModifier);   // either case
    EXPECT_EQ(focusedControl(*form), QStringLiteral("txtCognome"));
    // The name is what a screen reader reads from the focused editor: the caption as shown.
    EXPECT_EQ(nome->lineEdit()->accessibleName(), QStringLiteral("Nome:"));
    EXPECT_EQ(cognome->accessibleName(), QStringLiteral("Cognome"));
    // Renamed, the label renames its buddy.
    auto* label = qobject_cast<Label*>(form->controls().find(QStringLiteral("lblNome")));
    label->setCaption(QStringLiteral("&Nome e cognome"));
    EXPECT_EQ(nome->lineEdit()->accessibleName(), QStringLiteral("Nome e cognome"));
    // The buddy destroyed while the form is shown: the key does nothing, the label has none.
    delete nome;
    QCoreApplication::sendPostedEvents();
    QTest::qWait(0);
    EXPECT_EQ(label->buddy(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(focusedControl(*form), QStringLiteral("txtCognome"));
}

// A status line names nothing, even with a text box after it: made one, it gives back the name
// it had given, and its new captions name nothing.
TEST(LabelBuddy, AStatusLineNamesNoControl) {
    auto form = formOf({QStringLiteral("Label lblStato Caption = \"Pronto\""), QStringLiteral("TextBox txtNome")});
    ASSERT_TRUE(show(*form));
    auto* label = qobject_cast<Label*>(form->controls().find(QStringLiteral("lblStato")));
    auto* nome = qobject_cast<TextBox*>(form->controls().find(QStringLiteral("txtNome")));
    ASSERT_EQ(label->buddy(), nome);
    ASSERT_EQ(nome->accessibleName(), QStringLiteral("Pronto"));
    label->setStatusLine(true);
    EXPECT_EQ(label->buddy(), nullptr);
    EXPECT_EQ(nome->accessibleName(), QString());
    label->setCaption(QStringLiteral("Voce n° 2"));
    EXPECT_EQ(nome->accessibleName(), QString());
    label->setStatusLine(false);
    EXPECT_EQ(label->buddy(), nome);
    EXPECT_EQ(nome->accessibleName(), QStringLiteral("Voce n° 2"));
}

// Which control a label names, and where Alt with its key goes; the focus starts on cmdAltro.
TEST(LabelBuddy, WhichControlTheLabelNames) {
    struct Case {
        const char* what;
        QStringList controls;
        Qt::Key key;
        const char* focused;   // after Alt + key
        const char* named;     // the control that takes the label's caption as its name, or ""
    };
    const Case cases[] = {
        {"Buddy names a later control, passing the text box after the label",
         {"Label lblCitta Caption = \"&Città\" | Buddy = \"cmbCitta\"", "TextBox txtVia", "ComboBox cmbCitta"},
         Qt::Key_C, "cmbCitta", "cmbCitta"},
        {"Buddy names an element of a control array",
         {"Label lblRiga Caption = \"&Riga\" | Buddy = \"txtRiga(1)\"", "TextBox txtRiga Index = 0", "TextBox txtRiga Index = 1"},
         Qt::Key_R, "txtRiga", "txtRiga(1)"},
        {"Buddy names no control: nothing, and no guessing",
         {"Label lblVia Caption = \"&Via\" | Buddy = \"txtNessuno\"", "TextBox txtVia"}, Qt::Key_V, "cmdAltro", ""},
        {"Buddy names the label itself", {"Label lblVia Caption = \"&Via\" | Buddy = \"lblVia\"", "TextBox txtVia"},
         Qt::Key_V, "cmdAltro", ""},
        {"no access key: named, no key", {"Label lblNote Caption = \"Note\"", "TextBox txtNote"}, Qt::Key_N, "cmdAltro", "txtNote"},
        {"a doubled & is no key", {"Label lblSoci Caption = \"Soci && &Amici\"", "TextBox txtSoci"}, Qt::Key_A, "txtSoci",
         "txtSoci"},
        {"a check box after the label has its own caption", {"Label lblAttivo Caption = \"&Attivo\"", "CheckBox chkAttivo"},
         Qt::Key_A, "cmdAltro", ""},
        {"a line between them is passed by", {"Label lblNote Caption = \"&Note\"", "Line linSep", "TextBox txtNote"},
         Qt::Key_N, "txtNote", "txtNote"},
        {"tab order is TabIndex first",
         {"Label lblEmail Caption = \"&Email\" | TabIndex = 2", "TextBox txtTelefono TabIndex = 5",
          "TextBox txtEmail TabIndex = 3"},
         Qt::Key_E, "txtEmail", "txtEmail"},
        {"a list and a date edit are named too", {"Label lblNato Caption = \"&Nato il\"", "DateEdit datNato"}, Qt::Key_N,
         "datNato", "datNato"},
        {"a bound label shows data and names nothing",
         {"Label lblCodice Caption = \"&Codice\" | DataField = \"Codice\"", "TextBox txtCodice"}, Qt::Key_C, "cmdAltro", ""},
        {"a hidden buddy takes no focus", {"Label lblNote Caption = \"&Note\"", "TextBox txtNote Visible = false"}, Qt::Key_N,
         "cmdAltro", "txtNote"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList controls = c.controls;
        controls << QStringLiteral("CommandButton cmdAltro");
        auto form = formOf(controls);
        ASSERT_TRUE(show(*form));
        form->controls().find(QStringLiteral("cmdAltro"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), c.key, Qt::AltModifier);
        EXPECT_EQ(focusedControl(*form), QLatin1String(c.focused));
        QString named;
        for (Control* k : form->controls().all())
            if (!qobject_cast<Label*>(k) && !k->accessibleName().isEmpty())
                named = k->objectName();
        EXPECT_EQ(named, QLatin1String(c.named));
    }
}

// A label and a library control's access keys go through one routing: the first in the
// form's order wins, and a label whose buddy cannot take the focus passes the key on.
TEST(LabelBuddy, LabelWithoutATargetLeavesTheKeyToOthers) {
    auto form = formOf({QStringLiteral("Label lblNote Caption = \"&Note\""), QStringLiteral("TextBox txtNote Enabled = false"),
                        QStringLiteral("Label lblNome Caption = \"&Nome\""), QStringLiteral("TextBox txtNome"),
                        QStringLiteral("CommandButton cmdAltro")});
    ASSERT_TRUE(show(*form));
    form->controls().find(QStringLiteral("cmdAltro"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(focusedControl(*form), QStringLiteral("txtNome"));
}

TEST(TabStop, TabPassesByAControlThatAClickStillFocuses) {
    auto form = formOf({QStringLiteral("TextBox txtA"), QStringLiteral("TextBox txtB TabStop = false"), QStringLiteral("TextBox txtC"),
                        QStringLiteral("ListBox lstD TabStop = false"), QStringLiteral("CommandButton cmdE")});
    ASSERT_TRUE(show(*form));
    auto* a = form->controls().find(QStringLiteral("txtA"));
    auto* b = qobject_cast<TextBox*>(form->controls().find(QStringLiteral("txtB")));
    a->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusedControl(*form), QStringLiteral("txtC"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusedControl(*form), QStringLiteral("cmdE"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(focusedControl(*form), QStringLiteral("txtC"));
    QTest::mouseClick(b->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(focusedControl(*form), QStringLiteral("txtB"));

    // A multi-line box is a new editor: it is no stop either; a stop again, it is reached in
    // its place, not after the last control.
    b->setMultiLine(true);
    a->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusedControl(*form), QStringLiteral("txtC"));
    b->setTabStop(true);
    a->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusedControl(*form), QStringLiteral("txtB"));
    EXPECT_TRUE(b->plainTextEdit()->hasFocus());
}

TEST(TabStop, KeptInTheFormFileOnlyWhenItIsNotTheDefault) {
    auto form = formOf({QStringLiteral("TextBox txtA TabStop = false"), QStringLiteral("TextBox txtB")});
    const QString text = saveFormToText(*form, QDir::currentPath());
    EXPECT_EQ(text.count(QStringLiteral("TabStop")), 1) << text.toStdString();
    auto again = loadFormFromText(text, QStringLiteral("again.form"), QDir::currentPath());
    EXPECT_FALSE(again->controls().find(QStringLiteral("txtA"))->TabStop());
    EXPECT_TRUE(again->controls().find(QStringLiteral("txtB"))->TabStop());
}

TEST(ClickLabelKeys, TabReachesItAndSpaceOrEnterClicksIt) {
    auto form = formOf({QStringLiteral("TextBox txtA"), QStringLiteral("ClickLabel clkInfo Caption = \"Informazioni\""),
                        QStringLiteral("CommandButton cmdOk Default = true")});
    ASSERT_TRUE(show(*form));
    auto* link = qobject_cast<ClickLabel*>(form->controls().find(QStringLiteral("clkInfo")));
    auto* ok = qobject_cast<CommandButton*>(form->controls().find(QStringLiteral("cmdOk")));
    int clicks = 0, defaults = 0;
    QObject::connect(link, &ClickLabel::Click, link, [&clicks] { ++clicks; });
    QObject::connect(ok, &CommandButton::Click, ok, [&defaults] { ++defaults; });
    form->controls().find(QStringLiteral("txtA"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(focusedControl(*form), QStringLiteral("clkInfo"));
    EXPECT_TRUE(link->label()->font().underline());   // focused, it shows it can be clicked
    EXPECT_EQ(link->accessibleName(), QStringLiteral("Informazioni"));
    QTest::keyClick(link, Qt::Key_Space);
    QTest::keyClick(link, Qt::Key_Return);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(defaults, 0);   // Enter on the link is the link's
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(focusedControl(*form), QStringLiteral("clkInfo"));
}

// What a person sees of a form whose desktop turns dark while it is shown: the default
// colours follow, the colours a control sets stay.
TEST(DarkPalette, ShownWidgetsFollowItAndFixedColoursStay) {
    auto form = formOf({QStringLiteral("TextBox txtA"), QStringLiteral("TextBox txtFixed BackColor = \"&H00C0FFFF&\""),
                        QStringLiteral("TextBox txtOff Enabled = false"), QStringLiteral("Label lblA Caption = \"Nome\"")});
    ASSERT_TRUE(show(*form));
    auto colourIn = [&form](const char* name) {
        QWidget* w = form->controls().find(QLatin1String(name));
        return w->grab().toImage().pixelColor(w->width() - 6, w->height() / 2);
    };
    const QPalette dark = darkPalette();
    {
        const AppPalette installed(dark);
        EXPECT_EQ(colourIn("txtA"), dark.color(QPalette::Base));
        EXPECT_EQ(colourIn("txtFixed"), QColor(0xFF, 0xFF, 0xC0));
        EXPECT_EQ(colourIn("txtOff"), dark.color(QPalette::Button));   // a disabled box shows the face
        EXPECT_EQ(colourIn("lblA"), dark.color(QPalette::Button));
        EXPECT_EQ(form->grab().toImage().pixelColor(form->width() - 2, form->height() - 2), dark.color(QPalette::Button));
        auto* a = qobject_cast<TextBox*>(form->controls().find(QStringLiteral("txtA")));
        EXPECT_EQ(a->lineEdit()->palette().color(QPalette::Text), dark.color(QPalette::Text));
        // The classic scheme on request, while the palette stays dark.
        const ScopedSystemColorSource classic(SystemColorSource::Classic);
        EXPECT_EQ(colourIn("txtA"), QColor(255, 255, 255));
        EXPECT_EQ(colourIn("lblA"), QColor(192, 192, 192));
    }
    EXPECT_EQ(colourIn("txtA"), QGuiApplication::palette().color(QPalette::Base));
}
