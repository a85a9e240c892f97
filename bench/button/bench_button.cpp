// A full redraw of the flat button in the states a toolbar and a dialog show most, beside
// rendering a QToolButton of the same size, icon and text into an image.
#include "button/ax_button.h"

#include "platform/host/form.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <benchmark/benchmark.h>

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

// The fixture is built before the loop, so its setup is not timed. Handing the pixels to
// DoNotOptimize keeps the compiler from treating the drawing as unused.
void run(benchmark::State& state, Fixture& f) {
    for (auto _ : state) {
        f.b->DrawButton();
        benchmark::DoNotOptimize(f.b->image().constBits());
    }
}

void BM_Cool25_Hovered(benchmark::State& state) {
    Fixture f(0, 25, 25, QString());
    // The hover state is written directly, as no mouse event arrives here.
    f.b->stateForTest().MouseOver = true;
    run(state, f);
}

void BM_Cool25_FlatGrey(benchmark::State& state) {
    Fixture f(0, 25, 25, QString());
    f.b->setShowFlatGrey(true);
    run(state, f);
}

// Size and caption match BM_QToolButton120x30, so the two times can be compared directly.
void BM_Standard120x30(benchmark::State& state) {
    Fixture f(6, 120, 30, QStringLiteral("&Save"));
    run(state, f);
}

void BM_Standard120x30_Disabled(benchmark::State& state) {
    Fixture f(6, 120, 30, QStringLiteral("&Save"));
    f.b->setEnabled_(false);
    run(state, f);
}

// The peer: a tool button of the same size, icon and text, rendered into an image.
struct ToolFixture {
    QToolButton tb;
    QImage target;
    ToolFixture(int w, int h, const QString& text, bool enabled) {
        QPixmap pm = QPixmap::fromImage(pictureImage());
        // Makes the grey pixels transparent, the counterpart of setMaskColor on the other button.
        pm.setMask(pm.createMaskFromColor(QColor(192, 192, 192)));
        tb.setIcon(QIcon(pm));
        tb.setIconSize(QSize(16, 16));
        if (!text.isEmpty()) {
            tb.setText(text);
            tb.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        // Without text the button is flat, as in a toolbar; with text it keeps its raised frame.
        tb.setAutoRaise(text.isEmpty());
        tb.setEnabled(enabled);
        tb.resize(w, h);
        // The widget is never shown, so it is polished here, before the timing, and not during the
        // first render.
        tb.ensurePolished();
        target = QImage(w, h, QImage::Format_RGB32);
    }
};

void runTool(benchmark::State& state, ToolFixture& f) {
    for (auto _ : state) {
        // The fill is part of the measured time.
        f.target.fill(Qt::lightGray);
        f.tb.render(&f.target);
        benchmark::DoNotOptimize(f.target.constBits());
    }
}

void BM_QToolButton25(benchmark::State& state) {
    ToolFixture f(25, 25, QString(), true);
    runTool(state, f);
}

void BM_QToolButton120x30(benchmark::State& state) {
    ToolFixture f(120, 30, QStringLiteral("&Save"), true);
    runTool(state, f);
}

void BM_QToolButton120x30_Disabled(benchmark::State& state) {
    ToolFixture f(120, 30, QStringLiteral("&Save"), false);
    runTool(state, f);
}

}  // namespace

// Benchmarks run in the order they are registered, which prints each QToolButton right after the
// button it is compared with.
BENCHMARK(BM_Cool25_Hovered);
BENCHMARK(BM_Cool25_FlatGrey);
BENCHMARK(BM_QToolButton25);
BENCHMARK(BM_Standard120x30);
BENCHMARK(BM_QToolButton120x30);
BENCHMARK(BM_Standard120x30_Disabled);
BENCHMARK(BM_QToolButton120x30_Disabled);
