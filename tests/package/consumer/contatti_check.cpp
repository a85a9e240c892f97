// The C++ example's form over a copy of the address book, offscreen: it shows the first record,
// the navigator moves to the next, and a picture of the form is written to argv[2].
//   contatti_check RUBRICA.sqlite OUT.png
#include <tavrion/button/ax_button.h>
#include <tavrion/navigator/navrel.h>
#include <tavrion/platform/host/form.h>
#include <tavrion/platform/widgets/label.h>
#include <tavrion/platform/widgets/text_box.h>

#include <QApplication>
#include <QTest>
#include <cstdio>

std::unique_ptr<platform::Form> makeContatti(const QString& database);   // examples/cpp/contatti.cpp

namespace {
int failures = 0;
void expect(const QString& what, const QString& seen, const QString& wanted) {
    if (seen == wanted) return;
    std::printf("%s is \"%s\", not \"%s\"\n", qPrintable(what), qPrintable(seen), qPrintable(wanted));
    ++failures;
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) return 2;
    auto form = makeContatti(QString::fromLocal8Bit(argv[1]));
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) return 1;
    auto* nav = qobject_cast<navigator::Navrel*>(form->controls().find(QStringLiteral("Navrel1")));
    auto* nome = qobject_cast<platform::TextBox*>(form->controls().find(QStringLiteral("txtNome")));
    if (!nav || !nome) return 1;
    expect(QStringLiteral("the status line"), nav->Label1()->Caption(), QStringLiteral("Voce n° 1"));
    expect(QStringLiteral("txtNome"), nome->Text(), QStringLiteral("Giovanni"));
    QTest::mouseClick(nav->sdButton1(2), Qt::LeftButton);   // Avanti
    expect(QStringLiteral("the status line"), nav->Label1()->Caption(), QStringLiteral("Voce n° 2"));
    expect(QStringLiteral("txtNome"), nome->Text(), QStringLiteral("Giuseppe"));
    if (!form->grab().save(QString::fromLocal8Bit(argv[2]))) return 1;
    return failures == 0 ? 0 : 1;
}
