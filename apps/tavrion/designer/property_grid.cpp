/*
 * Lists the properties of the designer's current targets as rows of a tree, edits them in place
 * and explains the current row below. A change of selection makes the rows again, while changes to
 * the form or its controls only rewrite their values. To edit, the tree asks the delegate, which
 * turns to the grid to make the editor, fill it and commit it; the new value goes to the designer,
 * and the rows are then read afresh from the objects. Everything rests on targets_ and
 * gridProperties_, which rebuild sets together, and on property names, where "Font.Bold" means one
 * part of Font.
 */
#include "apps/tavrion/designer/property_grid.h"

#include "apps/tavrion/designer/form_designer.h"
#include "apps/tavrion/designer/property_editors.h"

#include "apps/tavrion/class_reference.h"
#include "platform/host/class_registry.h"

#include "platform/host/colors.h"
#include "platform/host/control.h"
#include "platform/host/error.h"
#include "platform/host/form.h"
#include "platform/host/picture.h"
#include "platform/host/services.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFontDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QHash>
#include <climits>
#include <optional>

namespace designer {

namespace {

// Holds the property's name in both columns. It is the key for the delegate, the values and the
// help, because the visible text may differ, as with "(Name)".
constexpr int NameRole = Qt::UserRole + 1;

// The parts of a font that have rows of their own.
const QStringList& fontParts() {
    // These words are also compared literally in fontPart, withPart and partGridProperty, and
    // appended to "Font." to make the names of the rows. A new part needs a branch in each of the
    // three, or it is taken for the last case.
    static const QStringList p = {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Bold"),
                                  QStringLiteral("Italic"), QStringLiteral("Underline"), QStringLiteral("Strikethrough")};
    return p;
}

QVariant fontPart(const QFont& f, const QString& part) {
    if (part == QLatin1String("Name")) return f.family();
    // Qt gives -1 here for a font whose size was set in pixels.
    if (part == QLatin1String("Size")) return f.pointSizeF();
    if (part == QLatin1String("Bold")) return f.bold();
    if (part == QLatin1String("Italic")) return f.italic();
    if (part == QLatin1String("Underline")) return f.underline();
    return f.strikeOut();
}

// Works on its own copy of the font and changes one attribute, so the others survive. Qt wants a
// point size above zero, so a size of 0 becomes 1.
QFont withPart(QFont f, const QString& part, const QVariant& v) {
    if (part == QLatin1String("Name")) f.setFamily(v.toString());
    else if (part == QLatin1String("Size")) f.setPointSizeF(std::max(1.0, v.toDouble()));
    else if (part == QLatin1String("Bold")) f.setBold(v.toBool());
    else if (part == QLatin1String("Italic")) f.setItalic(v.toBool());
    else if (part == QLatin1String("Underline")) f.setUnderline(v.toBool());
    else f.setStrikeOut(v.toBool());
    return f;
}

// Describes a font part as if it were a property, so that the code which makes editors and formats
// values by kind serves parts too: "Size" becomes "Font.Size", a Number.
GridProperty partGridProperty(const QString& part) {
    GridProperty s;
    s.name = QStringLiteral("Font.") + part;
    s.kind = part == QLatin1String("Name")   ? Kind::Text
             : part == QLatin1String("Size") ? Kind::Number
                                            : Kind::Boolean;
    return s;
}

// The four properties measured in twips; they get their own words in the help and a larger step in
// the spin box.
bool isGeometry(const QString& name) {
    return name == QLatin1String("Left") || name == QLatin1String("Top") || name == QLatin1String("Width") ||
           name == QLatin1String("Height");
}

QString kindWord(const GridProperty& s) {
    switch (s.kind) {
        case Kind::Name: return QCoreApplication::translate("designer::PropertyGrid", "the name by which the form lists the control");
        case Kind::Index: return QCoreApplication::translate("designer::PropertyGrid", "the element's index in a control array, blank outside one");
        case Kind::Text: return QCoreApplication::translate("designer::PropertyGrid", "text");
        case Kind::Integer: return isGeometry(s.name) ? QCoreApplication::translate("designer::PropertyGrid", "integer, in twips") : QCoreApplication::translate("designer::PropertyGrid", "integer");
        case Kind::Number: return QCoreApplication::translate("designer::PropertyGrid", "number");
        case Kind::Boolean: return QCoreApplication::translate("designer::PropertyGrid", "True or False");
        case Kind::Enum: return QCoreApplication::translate("designer::PropertyGrid", "enumeration");
        case Kind::Colour: return QCoreApplication::translate("designer::PropertyGrid", "colour: &H00BBGGRR&, or a system colour");
        case Kind::Font: return QCoreApplication::translate("designer::PropertyGrid", "font");
        case Kind::Picture: return QCoreApplication::translate("designer::PropertyGrid", "picture: a BMP, PNG or ICO file, none or empty");
        case Kind::DataSource: return QCoreApplication::translate("designer::PropertyGrid", "the name of a data control of the form");
    }
    // Reached only by a kind that has no case above.
    return {};
}

QIcon swatchIcon(quint32 colour) {
    QPixmap pm(14, 12);
    pm.fill(platform::toQColor(colour));
    QPainter p(&pm);
    p.setPen(Qt::black);
    // One pixel less each way, or the right and bottom edges would fall outside the pixmap.
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    return QIcon(pm);
}

}  // namespace

// Creates each row's editor through the grid, and commits when a choice is made.
class ValueDelegate : public QStyledItemDelegate {
public:
    explicit ValueDelegate(PropertyGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    // Asks the grid for the widget and then wires its signals by type. The connections have the
    // editor as their context, so they end with it. The casts to QComboBox also catch the font
    // name list, which derives from it.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const QString name = index.data(NameRole).toString();
        QWidget* editor = grid_->createEditor(parent, name);
        // Stored even when null, so that edit() reports a refused row as having no editor.
        last = editor;
        if (!editor) return nullptr;
        // This method is const, but emitting the delegate's signals needs a non-const object.
        auto* self = const_cast<ValueDelegate*>(this);
        auto done = [self, editor] {
            // Commit comes before close, because committing reads the value out of the editor.
            emit self->commitData(editor);
            emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
        };
        // A choice from a list commits at once (for an editable list Enter is one too).
        if (auto* combo = qobject_cast<QComboBox*>(editor)) connect(combo, &QComboBox::activated, editor, done);
        if (auto* colour = qobject_cast<ColourEditor*>(editor)) {
            // A colour picked from the drop-down and Enter in the line end the same way: commit,
            // then close.
            connect(colour, &ColourEditor::picked, editor, done);
            connect(colour->lineEdit(), &QLineEdit::returnPressed, editor, done);
        }
        if (auto* picture = qobject_cast<PictureEditor*>(editor)) {
            connect(picture, &PictureEditor::picked, editor, done);
            connect(picture->lineEdit(), &QLineEdit::returnPressed, editor, done);
            // The file dialog opens once the editor is closed, so that it never waits inside it.
            connect(picture, &PictureEditor::browseRequested, editor, [self, editor, grid = grid_, name] {
                // Closes without a commit, so a path typed halfway is dropped in favour of the
                // dialog.
                emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
                // The name is captured by value, since the editor may be gone when the timer
                // fires; with the grid as context the call is dropped if the grid goes first.
                QTimer::singleShot(0, grid, [grid, name] { grid->browsePicture(name); });
            });
        }
        if (auto* font = qobject_cast<FontEditor*>(editor)) {
            // The font editor has no value to commit; the change is made by chooseFont after the
            // dialog.
            connect(font, &FontEditor::dialogRequested, editor, [self, editor, grid = grid_, name] {
                emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
                QTimer::singleShot(0, grid, [grid, name] { grid->chooseFont(name); });
            });
        }
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // The items hold only display text, so the editor is filled from the object's property and
        // not from the model.
        grid_->setEditorData(editor, index.data(NameRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        // The model is left alone here: commit writes to the objects, and refresh then sets the
        // text of the row.
        grid_->commit(index.data(NameRole).toString(), editor);
    }
    // The editor covers the whole cell, the colour swatch included.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // The default geometry would leave the icon's part of the cell uncovered.
        editor->setGeometry(option.rect);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // Keeps rows at least 21 pixels high, since the editors have to fit into them.
        s.setHeight(std::max(s.height(), 21));
        return s;
    }

    // The editor made last, for the grid's edit().
    mutable QPointer<QWidget> last;

private:
    PropertyGrid* grid_;
};

PropertyGrid::PropertyGrid(FormDesigner* designer, QWidget* parent) : QWidget(parent), d_(designer) {
    setObjectName(QStringLiteral("PropertyGrid"));
    objects_ = new QComboBox(this);
    objects_->setObjectName(QStringLiteral("Objects"));
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("Properties"));
    tree_->setColumnCount(2);
    tree_->setHeaderLabels({QCoreApplication::translate("designer::PropertyGrid", "Property"), QCoreApplication::translate("designer::PropertyGrid", "Value")});
    tree_->setRootIsDecorated(true);
    tree_->setIndentation(12);
    tree_->setAlternatingRowColors(true);
    tree_->setUniformRowHeights(true);
    // The tree opens no editor by itself; the ways in are a click, the shortcut below and edit().
    // All three check that the row is editable.
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    delegate_ = new ValueDelegate(this);
    tree_->setItemDelegateForColumn(1, delegate_);
    tree_->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    tree_->header()->setStretchLastSection(true);
    tree_->setColumnWidth(0, 150);
    // F2 or Enter on the tree opens the current row's editor. A shortcut of the tree alone:
    // an editor's own Enter, which Qt passes on to the tree, must not open another.
    auto* editKey = new QAction(tree_);
    editKey->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    editKey->setShortcutContext(Qt::WidgetShortcut);
    connect(editKey, &QAction::triggered, this, [this] {
        QTreeWidgetItem* item = tree_->currentItem();
        // Always column 1, the one with the delegate, whichever column is current.
        if (item && (item->flags() & Qt::ItemIsEditable)) tree_->editItem(item, 1);
    });
    tree_->addAction(editKey);
    help_ = new QLabel(this);
    help_->setObjectName(QStringLiteral("Help"));
    help_->setWordWrap(true);
    help_->setTextFormat(Qt::RichText);
    help_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // A fixed height, so that the rows above do not jump as the texts differ in length.
    help_->setFixedHeight(help_->fontMetrics().lineSpacing() * 7 + 12);
    help_->setMargin(4);
    help_->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(objects_);
    layout->addWidget(tree_, 1);
    layout->addWidget(help_);

    // A replaceable function, so the dialog can be swapped for another source of a path.
    // browsePicture takes an empty result as cancelled and does nothing at all when no function is
    // set.
    choosePictureFile = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QCoreApplication::translate("designer::PropertyGrid", "Load Picture"), QString(),
                                            QCoreApplication::translate("designer::PropertyGrid", "Pictures (*.bmp *.png *.ico);;All files (*)"));
    };

    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        // A click on the name counts as well as one on the value.
        if (item->flags() & Qt::ItemIsEditable) tree_->editItem(item, 1);
    });
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { showHelp(item); });
    connect(objects_, &QComboBox::activated, this, [this](int i) {
        if (filling_) return;
        const auto* target = objects_->itemData(i).value<QObject*>();
        // Tells the two sorts of entry apart: a control becomes the selection, and the form, which
        // is not a Control, is shown by clearing it.
        if (auto* c = qobject_cast<Control*>(const_cast<QObject*>(target))) d_->select({c});
        else d_->clearSelection();
    });
    connect(d_, &FormDesigner::selectionChanged, this, &PropertyGrid::rebuild);
    // Controls renamed, added or removed: the list of objects again. The rows stay (an editor
    // may be committing a new name); a change of selection makes them again.
    connect(d_, &FormDesigner::controlsChanged, this, [this] {
        fillObjects();
        selectInObjects();
        refresh();
    });
    // Values only: the rows, and with them the current row, stay as they are.
    connect(d_, &FormDesigner::formChanged, this, &PropertyGrid::refresh);
    fillObjects();
    // The signals above report only later changes, so the first rows are made here.
    rebuild();
}

PropertyGrid::~PropertyGrid() = default;

// Lists the form first and then its controls, for example "Ok  (Button)" for a control Ok of class
// Button. Each entry carries a plain object pointer, so the list must be filled again whenever
// controls come or go. Filling an empty box makes its first entry current, which is why callers
// that want the selection shown go on to selectInObjects. filling_ keeps the handler of the box
// quiet meanwhile.
void PropertyGrid::fillObjects() {
    filling_ = true;
    objects_->clear();
    if (platform::Form* f = d_->form()) objects_->addItem(QStringLiteral("%1  (Form)").arg(f->Name()), QVariant::fromValue<QObject*>(f));
    for (Control* c : d_->controls())
        objects_->addItem(QStringLiteral("%1  (%2)").arg(c->objectName(), c->className()), QVariant::fromValue<QObject*>(c));
    filling_ = false;
}

void PropertyGrid::selectInObjects() {
    if (targets_.isEmpty() || !targets_.first()) return;
    filling_ = true;
    // With several targets the first one stands for all. An object that is not in the list gives
    // index -1, which leaves the box without a current entry.
    objects_->setCurrentIndex(objects_->findData(QVariant::fromValue<QObject*>(targets_.first().data())));
    filling_ = false;
}

// A font part has no entry of its own, so "Font.Size" answers with the entry of Font, whose
// readOnly then holds for the parts too. Null means the current targets have no such row. Do not
// keep the pointer across rebuild, which replaces the list.
const GridProperty* PropertyGrid::gridPropertyFor(const QString& name) const {
    if (name.startsWith(QLatin1String("Font."))) return findGridProperty(gridProperties_, QStringLiteral("Font"));
    return findGridProperty(gridProperties_, name);
}

// Reads the first target only; whether the others agree is for isShared to say. An invalid
// QVariant comes back when there is no target or the property cannot be read. For a part, mid(5)
// cuts off "Font.", leaving "Size" of "Font.Size".
QVariant PropertyGrid::currentValue(const QString& name) const {
    if (targets_.isEmpty() || !targets_.first()) return {};
    try {
        if (name.startsWith(QLatin1String("Font.")))
            return fontPart(readProperty(targets_.first(), QStringLiteral("Font")).value<QFont>(), name.mid(5));
        return readProperty(targets_.first(), name);
    } catch (const platform::Error&) {
        return {};
    }
}

// Takes the targets from the designer, works out their common properties, then makes the rows and
// fills them. The order matters: refresh looks up each row in gridProperties_ and reads from
// targets_, so both must be new before it runs.
void PropertyGrid::rebuild() {
    targets_.clear();
    const QList<QObject*> targets = d_->targets();
    for (QObject* t : targets) targets_.push_back(t);
    // Several controls: the properties they all have, as the first one holds them.
    gridProperties_ = targets.isEmpty() ? QList<GridProperty>() : propertiesOf(targets.first());
    if (targets.size() > 1) {
        QList<GridProperty> common;
        for (const GridProperty& s : gridProperties_) {
            // A name and an array index belong to one control, so they are not offered for several
            // at once.
            if (s.kind == Kind::Name || s.name == QLatin1String("Index")) continue;
            bool everywhere = true;
            for (QObject* t : targets.mid(1)) {
                // Kept in a variable because findGridProperty returns a pointer that is used on
                // the next line.
                const QList<GridProperty> theirs = propertiesOf(t);
                const GridProperty* o = findGridProperty(theirs, s.name);
                // The kind must agree too, since one editor and one value serve all targets. If
                // the first has A, B and C, and the second has B and a C of another kind, only B
                // is left.
                if (!o || o->kind != s.kind) everywhere = false;
            }
            if (everywhere) common.push_back(s);
        }
        // Assigned after the loop, which is still walking the old list.
        gridProperties_ = common;
    }
    // Read before clear(), which deletes the items; the row of this name becomes current again if
    // the new targets have it.
    const QString current = tree_->currentItem() ? tree_->currentItem()->data(0, NameRole).toString() : QString();
    tree_->clear();
    QTreeWidgetItem* keep = nullptr;
    for (const GridProperty& s : gridProperties_) {
        auto* item = new QTreeWidgetItem(tree_);
        item->setText(0, s.kind == Kind::Name ? QStringLiteral("(Name)") : s.name);
        item->setData(0, NameRole, s.name);
        item->setData(1, NameRole, s.name);
        item->setToolTip(0, s.name);
        const bool editable = !s.readOnly && s.kind != Kind::Font;
        // New tree items are not editable, so read-only rows are simply left so. Font has the flag
        // in order to show its dialog button; if it is read-only, createEditor still refuses.
        if (editable || s.kind == Kind::Font) item->setFlags(item->flags() | Qt::ItemIsEditable);
        if (s.readOnly) item->setForeground(1, palette().brush(QPalette::Disabled, QPalette::Text));
        if (s.kind == Kind::Font)
            for (const QString& part : fontParts()) {
                auto* child = new QTreeWidgetItem(item);
                child->setText(0, part);
                child->setData(0, NameRole, QStringLiteral("Font.") + part);
                child->setData(1, NameRole, QStringLiteral("Font.") + part);
                child->setFlags(child->flags() | Qt::ItemIsEditable);
            }
        // Only top-level rows are compared, not the parts of a font.
        if (s.name == current) keep = item;
    }
    fillObjects();
    selectInObjects();
    refresh();
    // Making the row current brings up its help through currentItemChanged; with no row to return
    // to, the help describes the object.
    if (keep) tree_->setCurrentItem(keep);
    else showHelp(nullptr);
}

// Compares every further target with the first. Widths of 100, 100 and 200 give false at the
// third; a single target, or none, gives true because the loop does not run. A target that has
// gone is passed over, and one that cannot be read counts as different.
bool PropertyGrid::isShared(const QString& name) const {
    const QVariant first = currentValue(name);
    for (qsizetype i = 1; i < targets_.size(); ++i) {
        if (!targets_[i]) continue;
        QVariant v;
        try {
            v = name.startsWith(QLatin1String("Font.")) ? fontPart(readProperty(targets_[i], QStringLiteral("Font")).value<QFont>(), name.mid(5))
                                                        : readProperty(targets_[i], name);
        } catch (const platform::Error&) {
            return false;
        }
        if (!sameValue(first, v)) return false;
    }
    return true;
}

// Rewrites the texts, icons and tool tips of the existing rows, and neither adds nor removes any.
// It also undoes what a failed edit left behind, as everything is read from the objects again.
void PropertyGrid::refresh() {
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree_->topLevelItem(i);
        const QString name = item->data(0, NameRole).toString();
        const GridProperty* s = findGridProperty(gridProperties_, name);
        if (!s) continue;
        // Several controls whose values differ: blank, until a value is given to all.
        const bool shared = isShared(name);
        const QVariant v = currentValue(name);
        item->setText(1, shared ? displayText(*s, v) : QString());
        // A colour's tip is its system name; other rows repeat their text, which a narrow column
        // may cut short.
        item->setToolTip(1, !shared ? QString() : s->kind == Kind::Colour ? systemColourName(v.toUInt()) : item->text(1));
        // The empty icon clears a swatch left over from when the values agreed.
        if (s->kind == Kind::Colour) item->setIcon(1, shared ? swatchIcon(v.toUInt()) : QIcon());
        for (int j = 0; j < item->childCount(); ++j) {
            QTreeWidgetItem* child = item->child(j);
            const QString cn = child->data(0, NameRole).toString();
            // Each part is judged by itself: two fonts that differ only in size leave Font.Size
            // blank and still show Font.Bold.
            child->setText(1, isShared(cn) ? displayText(partGridProperty(cn.mid(5)), currentValue(cn)) : QString());
        }
    }
}

// Ignores case and looks at a row before its children, so "font.bold" finds the child row below
// Font. Null when there is no such row.
QTreeWidgetItem* PropertyGrid::itemFor(const QString& name) const {
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree_->topLevelItem(i);
        if (item->data(0, NameRole).toString().compare(name, Qt::CaseInsensitive) == 0) return item;
        for (int j = 0; j < item->childCount(); ++j)
            if (item->child(j)->data(0, NameRole).toString().compare(name, Qt::CaseInsensitive) == 0) return item->child(j);
    }
    return nullptr;
}

// Top-level rows only, by property name, so the first column's "(Name)" does not appear here.
QStringList PropertyGrid::names() const {
    QStringList out;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) out << tree_->topLevelItem(i)->data(0, NameRole).toString();
    return out;
}

QString PropertyGrid::valueText(const QString& name) const {
    QTreeWidgetItem* item = itemFor(name);
    // An empty result may mean a missing row, a blank value, or values that differ between the
    // targets.
    return item ? item->text(1) : QString();
}

// Opens a row's editor from code and returns it, or null when the row is missing or not editable,
// or when the grid made no editor.
QWidget* PropertyGrid::edit(const QString& name) {
    QTreeWidgetItem* item = itemFor(name);
    if (!item || !(item->flags() & Qt::ItemIsEditable)) return nullptr;
    // A part's row lies under Font and must be unfolded before an editor can be placed on it.
    if (item->parent()) item->parent()->setExpanded(true);
    tree_->scrollToItem(item);
    tree_->setCurrentItem(item, 1);
    // Cleared first, so that an editor from an earlier call is not returned; editItem goes through
    // the delegate's createEditor, which sets it again before returning.
    delegate_->last = nullptr;
    tree_->editItem(item, 1);
    return delegate_->last;
}

namespace {

// The class reference's entry of a class (what docs/reference.md says of it), made once.
const tavrion_app::ClassEntry* referenceOf(const QString& progId) {
    // Keyed by the lower-cased id, so that spellings differing in case share an entry. An empty
    // optional is stored as well: a class that is unknown or could not be described is not tried
    // again.
    static QHash<QString, std::optional<tavrion_app::ClassEntry>> made;
    auto it = made.find(progId.toLower());
    if (it == made.end()) {
        std::optional<tavrion_app::ClassEntry> entry;
        if (const platform::ClassInfo* info = platform::ClassRegistry::instance().find(progId)) {
            try {
                entry = tavrion_app::describeClass(*info);
            } catch (const platform::Error&) {
                // A class that cannot be made alone: the grid says what it knows itself.
            }
        }
        it = made.insert(progId.toLower(), entry);
    }
    // Points into the hash, where a later insert may move the entries; use it before asking for
    // another class.
    return it->has_value() ? &**it : nullptr;
}

// The English text is itself the key, and Qt returns it unchanged when there is no translation.
QString translatedHelp(const QString& english) { return QCoreApplication::translate("platform::PropertyHelp", english.toUtf8().constData()); }

// A default the reference tells in words, in the user's language.
QString defaultText(const QString& v) {
    // Compared word for word with what the reference writes; anything else, such as a number, is
    // returned as it is by the last line.
    if (v == QLatin1String("the form's font")) return QCoreApplication::translate("designer::PropertyGrid", "the form's font");
    if (v == QLatin1String("its Name")) return QCoreApplication::translate("designer::PropertyGrid", "its name");
    if (v == QLatin1String("none")) return QCoreApplication::translate("designer::PropertyGrid", "none");
    if (v == QLatin1String("empty")) return QCoreApplication::translate("designer::PropertyGrid", "empty");
    if (v == QLatin1String("an object")) return QCoreApplication::translate("designer::PropertyGrid", "an object");
    return v;
}

}  // namespace

// Describes the object when there is no row, a font part by its kind, and any other property from
// the reference. The label shows rich text, so names and descriptions are escaped before they are
// put between tags.
void PropertyGrid::showHelp(QTreeWidgetItem* item) {
    const auto* control = targets_.isEmpty() ? nullptr : qobject_cast<const Control*>(targets_.first().data());
    // Only controls have an entry; for the form it stays null, and the help falls back on other
    // sources.
    const tavrion_app::ClassEntry* entry = control ? referenceOf(control->className()) : nullptr;
    if (!item) {
        // No row: what the grid is showing.
        QString text;
        if (targets_.size() > 1) {
            text = QCoreApplication::translate("designer::PropertyGrid", "<b>%1 controls</b><br>The properties they have in common; "
                                                                       "a value they do not share is blank.").arg(targets_.size());
        } else if (control) {
            text = QStringLiteral("<b>%1</b> (%2)").arg(control->objectName().toHtmlEscaped(), control->className().toHtmlEscaped());
            if (entry && !entry->summary.isEmpty()) {
                // The reference's `code` marks, as code.
                QString summary = entry->summary.toHtmlEscaped();
                // Runs after the escaping, which leaves backquotes alone, so the tags added here
                // remain tags: `Tab` turns into <code>Tab</code>.
                static const QRegularExpression code(QStringLiteral("`([^`]*)`"));
                summary.replace(code, QStringLiteral("<code>\\1</code>"));
                text += QStringLiteral("<br>") + summary;
            }
        } else if (const auto* f = targets_.isEmpty() ? nullptr : qobject_cast<const platform::Form*>(targets_.first().data())) {
            text = QCoreApplication::translate("designer::PropertyGrid", "<b>%1</b><br>The form; a click on a control shows its properties.").arg(f->Name().toHtmlEscaped());
        }
        // With no target at all the text is empty, which clears the label.
        help_->setText(text);
        return;
    }
    const QString name = item->data(0, NameRole).toString();
    const GridProperty* s = gridPropertyFor(name);
    // The previous help stays when the row's name is not in gridProperties_.
    if (!s) return;
    if (name.startsWith(QLatin1String("Font."))) {
        const GridProperty part = partGridProperty(name.mid(5));
        QString text = kindWord(part);
        if (name == QLatin1String("Font.Name")) text = QCoreApplication::translate("designer::PropertyGrid", "the font's name");
        else if (name == QLatin1String("Font.Size")) text = QCoreApplication::translate("designer::PropertyGrid", "the font's size, in points");
        // Parts end here, before the lookup in the reference, and so get no values or default
        // line.
        help_->setText(QStringLiteral("<b>%1</b><br>%2").arg(name.toHtmlEscaped(), text));
        return;
    }
    // What the reference says: what it does, its values, its default and its key.
    const tavrion_app::PropertyEntry* p = nullptr;
    if (entry)
        for (const tavrion_app::PropertyEntry& e : entry->properties)
            if (e.name.compare(name, Qt::CaseInsensitive) == 0) p = &e;
    // The first source with a text wins: the reference, then the grid's own entry, then the class
    // registry, and for the form or an unregistered class the help common to all.
    QString what = p && !p->help.isEmpty() ? p->help : s->help;
    if (what.isEmpty()) {
        if (const platform::ClassInfo* info = control ? platform::ClassRegistry::instance().find(control->className()) : nullptr)
            what = info->helpOf(name);
        else
            what = platform::commonPropertyHelp(name);
    }
    QString text = QStringLiteral("<b>%1</b>").arg(name.toHtmlEscaped());
    if (p && !p->type.isEmpty()) text += QStringLiteral(" &mdash; %1").arg(p->type.toHtmlEscaped());
    if (!what.isEmpty()) text += QStringLiteral("<br>") + translatedHelp(what).toHtmlEscaped();
    QString values;
    if (s->kind == Kind::Enum) {
        QStringList names;
        // Value before name, as in the editor's list: Flat with value 0 reads "0 - Flat".
        for (const auto& [n, v] : s->enumValues) names << QStringLiteral("%1 - %2").arg(v).arg(n);
        values = names.join(QStringLiteral(", "));
    } else if (s->kind == Kind::Boolean || s->kind == Kind::Colour || s->kind == Kind::Picture || s->kind == Kind::DataSource) {
        // Kinds not named here, such as text and integer, get no line of values.
        values = kindWord(*s);
    }
    if (!values.isEmpty()) text += QStringLiteral("<br>") + QCoreApplication::translate("designer::PropertyGrid", "<i>Values:</i> %1").arg(values.toHtmlEscaped());
    // The key is told on the same line, so without a default neither appears.
    if (p && !p->defaultValue.isEmpty()) {
        QString def = defaultText(p->defaultValue);
        if (!p->newValue.isEmpty()) def = QCoreApplication::translate("designer::PropertyGrid", "%1; newly placed: %2").arg(def, defaultText(p->newValue));
        // Read-only is tested first, so such a property is never described by its key.
        const QString key = p->readOnly    ? QCoreApplication::translate("designer::PropertyGrid", "read-only")
                            : p->key.isEmpty() ? QCoreApplication::translate("designer::PropertyGrid", "not saved with the form")
                                               : QCoreApplication::translate("designer::PropertyGrid", "saved as %1").arg(p->key);
        text += QStringLiteral("<br>") + QCoreApplication::translate("designer::PropertyGrid", "<i>Default:</i> %1 &mdash; %2").arg(def.toHtmlEscaped(), key.toHtmlEscaped());
    }
    help_->setText(text);
}

// Picks the widget by the property's kind and leaves it unfilled, which is up to setEditorData;
// the font summary alone is passed in here. Null means the row cannot be edited. setEditorData and
// commit recognise the editor by its widget class, so a new class here needs a branch in both.
QWidget* PropertyGrid::createEditor(QWidget* parent, const QString& name) {
    const GridProperty* s = gridPropertyFor(name);
    if (!s || s->readOnly) return nullptr;
    const GridProperty gp = name.startsWith(QLatin1String("Font.")) ? partGridProperty(name.mid(5)) : *s;
    // Handled before the switch, because the part's kind is Text and would give a plain line.
    if (name == QLatin1String("Font.Name")) {
        auto* fonts = new QFontComboBox(parent);
        fonts->setEditable(true);
        return fonts;
    }
    switch (gp.kind) {
        case Kind::Name:
        case Kind::Index:
        case Kind::Text: {
            auto* e = new QLineEdit(parent);
            e->setFrame(false);
            return e;
        }
        case Kind::DataSource: {
            auto* combo = new QComboBox(parent);
            // Editable, so that a name not in the list can be typed; the blank first entry takes
            // the source away.
            combo->setEditable(true);
            combo->addItem(QString());
            for (Control* c : d_->controls())
                if (c->isDataSource()) combo->addItem(c->objectName());
            return combo;
        }
        case Kind::Integer: {
            auto* spin = new QSpinBox(parent);
            // A spin box starts with 0 to 99 and would clamp larger or negative values as soon as
            // they were set.
            spin->setRange(INT_MIN, INT_MAX);
            spin->setFrame(false);
            // 15 twips are one pixel at 96 dots per inch, as an inch has 1440 twips.
            if (isGeometry(name)) spin->setSingleStep(15);
            return spin;
        }
        case Kind::Number: {
            auto* spin = new QDoubleSpinBox(parent);
            spin->setRange(-1e9, 1e9);
            // The box rounds to this many places: 8.257 is shown, and committed, as 8.26.
            spin->setDecimals(2);
            spin->setFrame(false);
            return spin;
        }
        case Kind::Boolean: {
            auto* combo = new QComboBox(parent);
            // The order is relied on elsewhere: index 0 is read and written as True.
            combo->addItems({QStringLiteral("True"), QStringLiteral("False")});
            return combo;
        }
        case Kind::Enum: {
            auto* combo = new QComboBox(parent);
            // The number travels as item data, so the text is never parsed back.
            for (const auto& [n, v] : gp.enumValues) combo->addItem(QStringLiteral("%1 - %2").arg(v).arg(n), v);
            return combo;
        }
        case Kind::Colour: return new ColourEditor(parent);
        case Kind::Picture: return new PictureEditor(parent);
        case Kind::Font: return new FontEditor(displayText(gp, currentValue(name)), parent);
    }
    return nullptr;
}

// Fills the editor from the first target. When the targets differ, only a plain line is left
// blank; the other editors show the first one's value. The font name list is tested before
// QComboBox, its base class, or it would be treated as an ordinary list. A FontEditor matches no
// branch and needs none.
void PropertyGrid::setEditorData(QWidget* editor, const QString& name) {
    const QVariant v = currentValue(name);
    if (auto* fonts = qobject_cast<QFontComboBox*>(editor)) {
        fonts->setCurrentFont(QFont(v.toString()));
        // Writes the family name as it stands, even if no installed font matches it and the list
        // settled on another.
        fonts->setEditText(v.toString());
    } else if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        const GridProperty* s = gridPropertyFor(name);
        // setText also resets the line's modified flag, by which commit later recognises an
        // untouched blank. An index goes through displayText, which may show something other than
        // the raw value.
        e->setText(!isShared(name) ? QString() : s && s->kind == Kind::Index ? displayText(*s, v) : v.toString());
        e->selectAll();
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->setValue(v.toInt());
    } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(editor)) {
        dspin->setValue(v.toDouble());
    } else if (auto* colour = qobject_cast<ColourEditor*>(editor)) {
        colour->setValue(v.toUInt());
    } else if (auto* picture = qobject_cast<PictureEditor*>(editor)) {
        // The form's directory makes the path relative; commit resolves it through the same form.
        picture->setValue(v.value<platform::PicturePtr>(), d_->form() ? d_->form()->directory() : QString());
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const GridProperty* s = gridPropertyFor(name);
        if (combo->isEditable()) {
            combo->setEditText(v.toString());
        } else if (s && s->kind == Kind::Enum && !name.startsWith(QLatin1String("Font."))) {
            // Looks for the value, not the position. With entries for 0 to 2 and a value of 7,
            // findData gives -1, and a "7" is added on top and selected, so that opening the row
            // does not change the value.
            const int at = combo->findData(v.toInt());
            if (at < 0) combo->insertItem(0, QString::number(v.toInt()), v.toInt());   // a value outside the enumeration
            combo->setCurrentIndex(at < 0 ? 0 : at);
        } else {
            combo->setCurrentIndex(v.toBool() ? 0 : 1);
        }
    }
}

// Reads the value out of the editor according to its class and hands it on. Returning early leaves
// the objects untouched: for a read-only property, a blank family name, an unmodified line over
// differing values, an unchanged picture, or input that is refused with a message.
void PropertyGrid::commit(const QString& name, QWidget* editor) {
    const GridProperty* s = gridPropertyFor(name);
    if (!s || s->readOnly) return;
    QVariant value;
    bool fontPartOnly = name.startsWith(QLatin1String("Font."));
    auto invalid = [&] {
        platform::MsgBox(QStringLiteral("%1: %2").arg(ErrInvalidPropertyValue).arg(QCoreApplication::translate("platform::Error", "Invalid property value")),
                         platform::vbExclamation, QCoreApplication::translate("designer::PropertyGrid", "Property %1").arg(name));
        // Puts the stored value back into the row after the refusal.
        refresh();
    };
    if (auto* fonts = qobject_cast<QFontComboBox*>(editor)) {
        value = fonts->currentText().trimmed();
        if (value.toString().isEmpty()) return;
    } else if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        // A blank row of controls whose values differ, left untouched, changes none of them.
        if (!isShared(name) && !e->isModified()) return;
        value = e->text();
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        // Takes over digits still being typed, which value() might not reflect yet.
        spin->interpretText();
        value = spin->value();
    } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(editor)) {
        dspin->interpretText();
        value = dspin->value();
    } else if (auto* colour = qobject_cast<ColourEditor*>(editor)) {
        quint32 c = 0;
        if (!colour->parse(&c)) return invalid();
        value = c;
    } else if (auto* picture = qobject_cast<PictureEditor*>(editor)) {
        switch (picture->choice()) {
            case PictureEditor::Choice::Unchanged: return;
            // None is a null pointer while Empty is a picture object, so the two stay distinct
            // once stored.
            case PictureEditor::Choice::None: value = QVariant::fromValue(platform::PicturePtr()); break;
            case PictureEditor::Choice::Empty: value = QVariant::fromValue(platform::Picture::empty()); break;
            case PictureEditor::Choice::File: {
                // A relative path is meant from the form, as setEditorData showed it; without a
                // form it is used as typed.
                const QString path = d_->form() ? d_->form()->resolvePath(picture->path()) : picture->path();
                try {
                    value = QVariant::fromValue(platform::Picture::load(path));
                } catch (const platform::Error& e) {
                    platform::MsgBox(QStringLiteral("%1: %2").arg(e.number()).arg(e.description()), platform::vbExclamation,
                                     QCoreApplication::translate("designer::PropertyGrid", "Property %1").arg(name));
                    refresh();
                    // The load failed, so the picture the object already has is kept.
                    return;
                }
                break;
            }
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // The test for an editable list comes first: its text is the value, as for a data source.
        // Otherwise an enumeration gives its item data, and what remains is True or False by
        // position. The last also serves the font's Boolean parts, where s describes Font and not
        // the part.
        if (combo->isEditable()) value = combo->currentText();
        else if (s->kind == Kind::Enum && !fontPartOnly) value = combo->currentData().toInt();
        else value = combo->currentIndex() == 0;
    } else {
        return;
    }
    if (fontPartOnly) {
        // Each selected control keeps its own font, but for the part changed.
        const QString part = name.mid(5);
        QList<QObject*> targets;
        for (const auto& t : targets_)
            if (t) targets.push_back(t.data());
        // Passes a function instead of a value, to be worked out for each target: setting Bold on
        // Arial 10 and Times 12 gives both in bold, where commitValue would give them one and the
        // same font.
        d_->setProperty(targets, QStringLiteral("Font"), [part, value](const QObject* t) {
            return QVariant(withPart(readProperty(t, QStringLiteral("Font")).value<QFont>(), part, value));
        });
        refresh();
        return;
    }
    commitValue(name, value);
}

// Writes one value to all targets that still exist, and returns what setProperty reports, or true
// when there was nothing to change.
bool PropertyGrid::commitValue(const QString& name, const QVariant& value) {
    // Equality with the first target settles the matter only if it is alone: with widths of 100
    // and 200, committing 100 matches the first but must still change the second.
    if (sameValue(currentValue(name), value) && targets_.size() <= 1) return true;
    QList<QObject*> targets;
    for (const auto& t : targets_)
        if (t) targets.push_back(t.data());
    const bool ok = d_->setProperty(targets, name, value);
    // Runs after a failure too, so that the row shows what the objects really hold.
    refresh();
    return ok;
}

// Called by the delegate once the editor has closed, and applies the file to whatever is selected
// by then. A cancelled dialog changes nothing.
void PropertyGrid::browsePicture(const QString& name) {
    if (!choosePictureFile) return;
    const QString path = choosePictureFile(this);
    if (path.isEmpty()) return;
    try {
        // Loading comes before the commit, so a file that cannot be read raises its error while
        // the old picture is still in place.
        commitValue(name, QVariant::fromValue(platform::Picture::load(path)));
    } catch (const platform::Error& e) {
        platform::MsgBox(QStringLiteral("%1: %2").arg(e.number()).arg(e.description()), platform::vbExclamation,
                         QCoreApplication::translate("designer::PropertyGrid", "Property %1").arg(name));
    }
}

// Starts from the first target's font and, unlike the rows for its parts, gives the chosen font as
// a whole to every target. ok stays false when the dialog is cancelled, and then nothing is
// written.
void PropertyGrid::chooseFont(const QString& name) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, currentValue(name).value<QFont>(), this, QCoreApplication::translate("designer::PropertyGrid", "Font"));
    if (ok) commitValue(name, chosen);
}

}  // namespace designer
