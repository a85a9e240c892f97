// The peer of `tavrion run` on the address book: a minimal Qt program with the same widgets at
// the same places (the labels, the boxes bound to the first record of the same table through a
// QDataWidgetMapper, the grid as a QTableView over a QSqlTableModel, the navigator's toolbar of
// eleven tool buttons with 16 x 16 pictures, its separators and its status line), shown and
// grabbed into a PNG the way `tavrion run --screenshot` does it.
//   startup_peer DATABASE PNG
#include <QApplication>
#include <QCheckBox>
#include <QDataWidgetMapper>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlTableModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cstdio>

namespace {

constexpr int px(int twips) { return twips / 15; }

template <class W>
W* place(QWidget* parent, int left, int top, int width, int height) {
    auto* w = new W(parent);
    w->setGeometry(px(left), px(top), px(width), px(height));
    return w;
}

QLabel* label(QWidget* parent, const char* text, int left, int top, int width, int height) {
    auto* l = place<QLabel>(parent, left, top, width, height);
    l->setText(QString::fromUtf8(text));
    return l;
}

// A 16 x 16 picture of 16 colours on light grey, its grey masked, as the toolbar's are.
QIcon picture(int k) {
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(k % 3 == 0 ? QColor(0, 0, 128) : k % 3 == 1 ? QColor(0, 128, 0) : QColor(128, 0, 0));
    p.drawRect(4, 3 + k % 3, 8, 10 - k % 3);
    p.end();
    QPixmap pm = QPixmap::fromImage(img);
    pm.setMask(pm.createMaskFromColor(QColor(192, 192, 192)));
    return QIcon(pm);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: startup_peer DATABASE PNG\n");
        return 2;
    }
    const QString png = QString::fromLocal8Bit(argv[2]);

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    if (!db.open()) return 1;

    QWidget window;
    window.setWindowTitle(QStringLiteral("Rubrica"));
    window.resize(px(13440), px(6180));
    auto* title = label(&window, "Rubrica", 240, 180, 7000, 390);
    title->setFont(QFont(QStringLiteral("DejaVu Sans"), 13, QFont::Bold));

    auto* model = new QSqlTableModel(&window, db);
    model->setTable(QStringLiteral("Contatti"));
    model->select();
    auto* mapper = new QDataWidgetMapper(&window);
    mapper->setModel(model);
    const auto field = [&](QWidget* w, const char* name) { mapper->addMapping(w, model->fieldIndex(QString::fromUtf8(name))); };

    label(&window, "Nome", 240, 825, 1200, 255);
    field(place<QLineEdit>(&window, 1500, 780, 5900, 345), "Nome");
    label(&window, "Cognome", 240, 1305, 1200, 255);
    field(place<QLineEdit>(&window, 1500, 1260, 5900, 345), "Cognome");
    label(&window, "Città", 240, 1785, 1200, 255);
    field(place<QLineEdit>(&window, 1500, 1740, 3900, 345), "Città");
    label(&window, "CAP", 5580, 1785, 500, 255);
    auto* cap = place<QLineEdit>(&window, 6300, 1740, 1100, 345);
    cap->setInputMask(QStringLiteral("99999"));
    if (model->fieldIndex(QStringLiteral("CAP")) >= 0) field(cap, "CAP");
    label(&window, "Telefono", 240, 2265, 1200, 255);
    field(place<QLineEdit>(&window, 1500, 2220, 3000, 345), "Telefono");
    label(&window, "Compleanno", 4680, 2265, 1200, 255);
    auto* birthday = place<QDateEdit>(&window, 5880, 2220, 1520, 345);
    birthday->setCalendarPopup(true);
    field(birthday, "Compleanno");
    label(&window, "Email", 240, 2745, 1200, 255);
    field(place<QLineEdit>(&window, 1500, 2700, 5900, 345), "Email");
    auto* preferred = place<QCheckBox>(&window, 1500, 3180, 2000, 345);
    preferred->setText(QStringLiteral("Preferito"));
    field(preferred, "Preferito");
    label(&window, "Note", 240, 3705, 1200, 255);
    field(place<QLineEdit>(&window, 1500, 3660, 5900, 720), "Note");

    auto* grid = place<QTableView>(&window, 7740, 240, 5460, 5805);
    grid->setModel(model);
    // Rows as high as the grid's and columns sized to the rows on screen, as the grid does.
    grid->verticalHeader()->setMinimumSectionSize(grid->fontMetrics().height() + 8);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->horizontalHeader()->setResizeContentsPrecision(grid->height() / (grid->fontMetrics().height() + 8));
    grid->resizeColumnsToContents();
    grid->setToolTip(QString::fromUtf8("I contatti: la riga scelta è mostrata a sinistra"));

    // The navigator: its grey surface, the toolbar panel at its bottom, eleven buttons, three
    // pairs of separator lines and the status line.
    auto* nav = place<QFrame>(&window, 90, 4440, 7620, 1605);
    nav->setAutoFillBackground(true);
    nav->setPalette(QPalette(QColor(192, 192, 192)));
    auto* bar = place<QFrame>(nav, 0, 1110, 7620, 495);
    bar->setFrameStyle(QFrame::Panel | QFrame::Raised);
    const int lefts[] = {180, 660, 1140, 1620, 5160, 5640, 2340, 2820, 3480, 3960, 4440};
    const char* tips[] = {"Primo", "Indietro", "Avanti", "Ultimo", "Cerca,ordina,stampa...", "", "Aggiungi", "Elimina", "Modifica", "Salva", "Annulla"};
    for (int i = 0; i < 11; ++i) {
        auto* b = place<QToolButton>(bar, lefts[i], 60, i == 5 ? 75 : 375, 375);
        b->setIcon(picture(i));
        b->setIconSize(QSize(16, 16));
        b->setAutoRaise(true);
        b->setToolTip(QString::fromUtf8(tips[i]));
        b->setEnabled(i < 9);
        b->setVisible(i != 5);
    }
    for (int x : {2160, 3300, 4980}) {
        for (int dx : {0, 60}) {
            auto* line = place<QFrame>(bar, x + dx, 60, 15, 360);
            line->setFrameStyle(QFrame::VLine | (dx ? QFrame::Plain : QFrame::Sunken));
        }
    }
    auto* status = label(bar, "", 5820, 120, 1635, 255);
    status->setAlignment(Qt::AlignCenter);

    mapper->toFirst();
    status->setText(model->rowCount() > 0 ? QString::fromUtf8("Voce n° 1") : QStringLiteral("Archivio vuoto"));
    grid->selectRow(0);
    window.show();

    // As `tavrion run --screenshot` does: once the window is exposed and 300 ms have passed,
    // grab it into the PNG and quit.
    int exitCode = 0, waited = 0;
    QPointer<QWidget> w(&window);
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        waited += 20;
        const bool exposed = w && w->windowHandle() && w->windowHandle()->isExposed();
        if ((!exposed && waited < 5000) || waited < 300) return;
        poll.stop();
        const QPixmap shot = w->grab();
        if (shot.isNull() || !shot.save(png)) exitCode = 1;
        else std::printf("screenshot: %s (%dx%d)\n", qPrintable(png), shot.width(), shot.height());
        w->close();
        QTimer::singleShot(0, qApp, [] { QApplication::exit(); });
    });
    poll.start();
    const int loop = app.exec();
    return exitCode ? exitCode : loop;
}
