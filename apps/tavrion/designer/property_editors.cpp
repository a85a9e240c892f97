/*
 * Builds the in-cell editors for colours, pictures and fonts. The colour and picture editors pair
 * a line of text with a drop-down; a colour, None or Empty chosen there is first written into the
 * line and then announced by picked, so the listener can read the result back from the text. The
 * picture editor also remembers the text it first showed, by which an untouched field is told from
 * a changed one. The font editor holds no value and only passes on the wish for a dialog.
 */
#include "apps/tavrion/designer/property_editors.h"

#include "apps/tavrion/designer/property_model.h"

#include "platform/host/colors.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <QToolButton>
#include <QWidgetAction>

namespace designer {

namespace {

QPixmap swatchOf(quint32 colour, QSize size = QSize(14, 12)) {
    QPixmap pm(size);
    pm.fill(platform::toQColor(colour));
    QPainter p(&pm);
    p.setPen(Qt::black);
    // The pen reaches one pixel past the rectangle's width and height, hence the -1: a 14 by 12
    // swatch gets its border on columns 0 and 13 and rows 0 and 11.
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    return pm;
}

// The palette a colour drop-down offers: a row of greys, then eight hues from pale to dark.
const QList<quint32>& paletteColours() {
    static const QList<quint32> list = [] {
        QList<quint32> out;
        for (int grey : {0xFF, 0xE0, 0xC0, 0xA0, 0x80, 0x60, 0x40, 0x00}) out.push_back(platform::rgb(grey, grey, grey));
        // Saturation and value, one pair for each row of hues. The drop-down breaks its rows after
        // eight cells, so each row here must give eight colours: 8 greys and 5 times 8 hues make
        // 48 cells in 6 rows.
        const QList<QPair<int, int>> shades = {{64, 255}, {128, 255}, {255, 255}, {255, 192}, {255, 128}};
        for (const auto& [saturation, value] : shades)
            for (int hue : {0, 30, 60, 90, 120, 180, 240, 300})
                out.push_back(platform::fromQColor(QColor::fromHsv(hue, saturation, value)));
        return out;
    }();
    return list;
}

}  // namespace

ColourEditor::ColourEditor(QWidget* parent) : QWidget(parent) {
    // Opaque, because the editor lies over a cell whose own text would show through.
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 0, 0);
    layout->setSpacing(3);
    swatch_ = new QLabel(this);
    edit_ = new QLineEdit(this);
    edit_->setFrame(false);
    button_ = new QToolButton(this);
    button_->setText(QStringLiteral("▾"));
    button_->setPopupMode(QToolButton::InstantPopup);
    button_->setToolTip(QCoreApplication::translate("designer::PropertyEditors", "Palette and system colours"));
    layout->addWidget(swatch_);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    setFocusProxy(edit_);

    auto* menu = new QMenu(button_);
    auto* tabs = new QTabWidget;
    auto* palette = new QWidget;
    auto* grid = new QGridLayout(palette);
    grid->setSpacing(2);
    int i = 0;
    for (quint32 c : paletteColours()) {
        auto* b = new QToolButton(palette);
        b->setIcon(QIcon(swatchOf(c, QSize(16, 16))));
        b->setAutoRaise(true);
        b->setToolTip(platform::colorToText(c));
        connect(b, &QToolButton::clicked, this, [this, c, menu] {
            // The popup goes first: pick leads the grid to commit and close this editor, which
            // owns the menu through button_.
            menu->close();
            pick(c);
        });
        // Cell 13, for example, lands in row 1, column 5.
        grid->addWidget(b, i / 8, i % 8);
        ++i;
    }
    auto* system = new QListWidget;
    system->setObjectName(QStringLiteral("SystemColours"));
    for (const SystemColour& s : systemColours()) {
        auto* item = new QListWidgetItem(QIcon(swatchOf(s.value)), s.name, system);
        item->setData(Qt::UserRole, s.value);
    }
    system->setMinimumHeight(220);
    connect(system, &QListWidget::itemClicked, this, [this, menu](QListWidgetItem* item) {
        menu->close();
        pick(item->data(Qt::UserRole).toUInt());
    });
    tabs->addTab(palette, QCoreApplication::translate("designer::PropertyEditors", "Palette"));
    tabs->addTab(system, QCoreApplication::translate("designer::PropertyEditors", "System"));
    auto* action = new QWidgetAction(menu);
    // The action takes ownership of the tabs, which is why they were made without a parent.
    action->setDefaultWidget(tabs);
    menu->addAction(action);
    // Goes by the value last set or picked, not by text still being typed.
    connect(menu, &QMenu::aboutToShow, this, [tabs, this] { tabs->setCurrentIndex(platform::isSystemColor(value_) ? 1 : 0); });
    button_->setMenu(menu);
    // Only typing emits textEdited, not setText, so setValue does not come through here. Text that
    // is no colour yet leaves the last swatch standing, and value_ is not touched.
    connect(edit_, &QLineEdit::textEdited, this, [this] {
        quint32 v = 0;
        if (parse(&v)) swatch_->setPixmap(swatchOf(v));
    });
}

void ColourEditor::setValue(quint32 v) {
    value_ = v;
    edit_->setText(platform::colorToText(v));
    swatch_->setPixmap(swatchOf(v));
    const QString name = systemColourName(v);
    edit_->setToolTip(name);
}

void ColourEditor::pick(quint32 v) {
    // The text must be in place before the signal, since the grid commits what parse reads from
    // the line.
    setValue(v);
    emit picked();
}

bool ColourEditor::parse(quint32* out) const { return parseColour(edit_->text(), out); }

// ---------------------------------------------------------------------------------------------

PictureEditor::PictureEditor(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 0, 0);
    layout->setSpacing(2);
    edit_ = new QLineEdit(this);
    edit_->setFrame(false);
    edit_->setPlaceholderText(QCoreApplication::translate("designer::PropertyEditors", "picture file"));
    button_ = new QToolButton(this);
    button_->setText(QStringLiteral("..."));
    button_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button_);
    menu->addAction(QCoreApplication::translate("designer::PropertyEditors", "Load Picture..."), this, [this] { emit browseRequested(); });
    menu->addAction(QCoreApplication::translate("designer::PropertyEditors", "None"), this, [this] {
        chooseNone();
        emit picked();
    });
    menu->addAction(QCoreApplication::translate("designer::PropertyEditors", "Empty"), this, [this] {
        chooseEmpty();
        emit picked();
    });
    button_->setMenu(menu);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    setFocusProxy(edit_);
}

void PictureEditor::setValue(const platform::PicturePtr& p, const QString& folder) {
    // With a folder the path is relative to it: /forms/img/x.png seen from /forms/a reads
    // ../img/x.png. The text is kept in shown_ for choice() to compare with.
    if (p && p->Type() != platform::Picture::None && !p->sourceFile().isEmpty())
        shown_ = folder.isEmpty() ? p->sourceFile() : QDir(folder).relativeFilePath(p->sourceFile());
    else shown_ = pictureText(QVariant::fromValue(p));
    edit_->setText(shown_);
    edit_->selectAll();
    forced_ = Choice::Unchanged;
}

void PictureEditor::chooseNone() {
    // Marks a deliberate choice, which counts even when the line already showed the same text and
    // would otherwise pass for unchanged.
    forced_ = Choice::None;
    edit_->setText(QCoreApplication::translate("designer::PropertyModel", "(None)"));
}

void PictureEditor::chooseEmpty() {
    forced_ = Choice::Empty;
    edit_->setText(QCoreApplication::translate("designer::PropertyModel", "(Empty)"));
}

PictureEditor::Choice PictureEditor::choice() const {
    const QString t = edit_->text().trimmed();
    const QString none = QCoreApplication::translate("designer::PropertyModel", "(None)"), empty = QCoreApplication::translate("designer::PropertyModel", "(Empty)");
    // The order matters. A choice from the menu wins while its mark is still in the line; a path
    // typed over it makes forced_ irrelevant. Next comes the comparison with shown_, so a field
    // that was blank and stays blank is unchanged, while "a.bmp" cleared to nothing means None.
    if (forced_ != Choice::Unchanged && (t == none || t == empty)) return forced_;
    if (t == shown_) return Choice::Unchanged;
    if (t.isEmpty() || t.compare(none, Qt::CaseInsensitive) == 0) return Choice::None;
    if (t.compare(empty, Qt::CaseInsensitive) == 0) return Choice::Empty;
    return Choice::File;
}

// Worth reading only when choice() is File; otherwise the line may hold a mark instead of a path.
QString PictureEditor::path() const { return edit_->text().trimmed(); }

// ---------------------------------------------------------------------------------------------

FontEditor::FontEditor(const QString& text, QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 0);
    layout->setSpacing(2);
    auto* label = new QLabel(text, this);
    auto* button = new QToolButton(this);
    button->setText(QStringLiteral("..."));
    button->setToolTip(QCoreApplication::translate("designer::PropertyEditors", "Choose the font"));
    connect(button, &QToolButton::clicked, this, &FontEditor::dialogRequested);
    layout->addWidget(label, 1);
    layout->addWidget(button);
    // There is no line to act as focus proxy here, so the widget takes the focus itself.
    setFocusPolicy(Qt::StrongFocus);
}

}  // namespace designer
