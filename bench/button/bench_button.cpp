// A full redraw of the flat button in the states a toolbar and a dialog show most, beside the
// style drawing a button of the same size, picture and caption into an open painter. The sides
// are measured in turn, in an order drawn at random each round (common/paired.h).
#include "button/ax_button.h"

#include "platform/host/form.h"

#include "common/paired.h"

#include <QApplication>

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

using button::axButton;

// A 16 x 16 picture: a dark square on the light grey mask colour.
QImage pictureImage() {
    // This grey is 0xC0 in each channel, the same value as the mask colour in both fixtures;
    // change all three together or the background stops being masked out.
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    // Covers x 2 to 13 and y 3 to 12, leaving a grey border. Pixels where x + y divides by 3 are
    // yellow, such as (2, 4), and the rest blue.
    for (int y = 3; y < 13; ++y)
        for (int x = 2; x < 14; ++x) img.setPixel(x, y, (x + y) % 3 ? qRgb(0, 0, 160) : qRgb(255, 255, 0));
    return img;
}

// A form holding one configured button. The button is reached through a plain pointer that the
// fixture never deletes.
struct Fixture {
    platform::Form form;
    axButton* b;
    Fixture(int style, int w, int h, const QString& caption) {
        b = form.add<axButton>(QStringLiteral("b"));
        b->restore(nullptr);
        b->setGeometry(0, 0, w, h);
        b->setStyle(style);
        b->setMaskColor(0x00C0C0C0);
        b->setPicture(platform::Picture::fromBitmap(pictureImage()));
        b->setCaption(caption);
        if (style == 6) b->setPictureAlign(0);
    }
};

// The peers: the style drawing the same button straight into a painter kept open on an image,
// as a widget's paint event does (a tool button for the 25 x 25 ones, a push button for the
// standard one), with the same picture, masked, and the same caption.
struct StylePeer {
    QImage target;
    QPainter painter;
    QToolButton tool;   // the widget the style reads its palette and font from
    QIcon icon;
    StylePeer(int w, int h) : target(w, h, QImage::Format_RGB32) {
        target.fill(Qt::lightGray);
        painter.begin(&target);
        QPixmap pm = QPixmap::fromImage(pictureImage());
        pm.setMask(pm.createMaskFromColor(QColor(192, 192, 192)));
        icon = QIcon(pm);
        tool.resize(w, h);
        tool.ensurePolished();
    }
    void toolButton(bool hovered) {
        QStyleOptionToolButton opt;
        opt.initFrom(&tool);
        opt.rect = QRect(0, 0, target.width(), target.height());
        opt.icon = icon;
        opt.iconSize = QSize(16, 16);
        opt.subControls = QStyle::SC_ToolButton;
        opt.toolButtonStyle = Qt::ToolButtonIconOnly;
        opt.state |= QStyle::State_AutoRaise;
        if (hovered) opt.state |= QStyle::State_MouseOver | QStyle::State_Raised;
        tool.style()->drawComplexControl(QStyle::CC_ToolButton, &opt, &painter, &tool);
    }
    void pushButton(const QString& text, bool enabled) {
        QStyleOptionButton opt;
        opt.initFrom(&tool);
        opt.rect = QRect(0, 0, target.width(), target.height());
        opt.icon = icon;
        opt.iconSize = QSize(16, 16);
        opt.text = text;
        if (enabled) opt.state |= QStyle::State_Enabled | QStyle::State_Raised;
        else opt.state &= ~QStyle::State_Enabled;
        tool.style()->drawControl(QStyle::CE_PushButton, &opt, &painter, &tool);
    }
};

template <class T>
T& kept(std::unique_ptr<T>& p, std::function<T*()> make) {
    if (!p) p.reset(make());
    return *p;
}

bench::Side ours(const char* name, std::function<Fixture*()> make) {
    auto f = std::make_shared<std::unique_ptr<Fixture>>();
    return {.name = name, .work = [f, make] {
                Fixture& x = kept(*f, make);
                x.b->DrawButton();
                benchmark::DoNotOptimize(x.b->image().constBits());
            }};
}

bench::Side peer(const char* name, int w, int h, std::function<void(StylePeer&)> draw) {
    auto p = std::make_shared<std::unique_ptr<StylePeer>>();
    return {.name = name, .work = [p, w, h, draw] {
                StylePeer& x = kept<StylePeer>(*p, [w, h] { return new StylePeer(w, h); });
                draw(x);
                benchmark::DoNotOptimize(x.target.constBits());
            }};
}

void registerComparisons() {
    const auto unit = bench::Options{.unit = "CPU ms per full redraw"};
    bench::compare("cool_25_hovered",
                   {ours("tavrion",
                         [] {
                             auto* f = new Fixture(0, 25, 25, QString());
                             f->b->stateForTest().MouseOver = true;
                             return f;
                         }),
                    peer("qt_style_tool_button", 25, 25, [](StylePeer& p) { p.toolButton(true); })},
                   unit);
    bench::compare("cool_25_flat_grey",
                   {ours("tavrion",
                         [] {
                             auto* f = new Fixture(0, 25, 25, QString());
                             f->b->setShowFlatGrey(true);
                             return f;
                         }),
                    peer("qt_style_tool_button", 25, 25, [](StylePeer& p) { p.toolButton(false); })},
                   unit);
    bench::compare("standard_120x30",
                   {ours("tavrion", [] { return new Fixture(6, 120, 30, QStringLiteral("&Save")); }),
                    peer("qt_style_push_button", 120, 30, [](StylePeer& p) { p.pushButton(QStringLiteral("&Save"), true); })},
                   unit);
    bench::compare("standard_120x30_disabled",
                   {ours("tavrion",
                         [] {
                             auto* f = new Fixture(6, 120, 30, QStringLiteral("&Save"));
                             f->b->setEnabled_(false);
                             return f;
                         }),
                    peer("qt_style_push_button", 120, 30, [](StylePeer& p) { p.pushButton(QStringLiteral("&Save"), false); })},
                   unit);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::init(&argc, argv);
    registerComparisons();
    bench::runAll();
    benchmark::Shutdown();
    return 0;
}
