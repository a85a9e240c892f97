#pragma once
// What Qt Designer's property editor shows of a Tavrion control, and what it writes of it to
// the .ui file: Designer's own property sheet of the control, with
//
// - only the properties the control uses: those a form file can give it (for a class with a
//   published member table, its persisted members and the container's own keys), the binding
//   to a data control only for a bindable control, and none of Qt's own that a published one
//   stands for (enabled, font, toolTip, cursor, palette; a form's windowTitle is its Caption);
// - each 32-bit colour shown as its two faces, a QColor and a system colour by name; the .ui
//   file holds the one that says what the colour is (a named system colour, or an RGB value),
//   and only when it differs from a newly placed control's;
// - each picture shown as its QPixmap face, which Designer's resources and files fill;
// - a control made invisible (Visible false) still shown to Designer's hands.
//
// An undo of a change to a colour's face (Designer gives the face's earlier value back) puts
// back the colour it stood for, a system colour included.
#include <QDesignerPropertySheetExtension>
#include <QExtensionFactory>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>

class QDesignerFormEditorInterface;

namespace tavrion_designer {

class PropertySheet : public QObject, public QDesignerPropertySheetExtension {
    Q_OBJECT
    Q_INTERFACES(QDesignerPropertySheetExtension)

public:
    // `designerSheet` is Designer's own sheet of `widget`, which this one passes everything to.
    PropertySheet(QObject* designerSheet, QWidget* widget, QDesignerFormEditorInterface* core, QObject* parent);

    int count() const override;
    int indexOf(const QString& name) const override;
    QString propertyName(int index) const override;
    QString propertyGroup(int index) const override;
    void setPropertyGroup(int index, const QString& group) override;
    bool hasReset(int index) const override;
    bool reset(int index) override;
    bool isVisible(int index) const override;
    void setVisible(int index, bool visible) override;
    bool isAttribute(int index) const override;
    void setAttribute(int index, bool attribute) override;
    QVariant property(int index) const override;
    void setProperty(int index, const QVariant& value) override;
    bool isChanged(int index) const override;
    void setChanged(int index, bool changed) override;
    bool isEnabled(int index) const override;

private:
    enum class Kind {
        Plain,          // as Designer has it
        Colour,         // a published 32-bit colour, edited through its faces
        ColourRgb,      // a colour's QColor face
        ColourSystem,   // a colour's system colour face
        LineEnd,        // X1, Y1, X2, Y2 of a line: they follow its box, so always written
        Visible,        // Visible: the control stays on Designer's form
    };
    struct Entry {
        Kind kind = Kind::Plain;
        bool shown = true;
        int colour = -1;    // a face's published colour
        int sibling = -1;   // a face's other face
    };
    // A change to a colour through one of its faces: the face's reading and the colour, before
    // and after.
    struct Step {
        int face;
        QVariant faceBefore, faceAfter;
        quint32 before, after;
    };

    QDesignerPropertySheetExtension* designer() const { return designerObject_ ? designer_ : nullptr; }
    const Entry& entry(int index) const;
    quint32 colour(int index) const;
    void setColour(int index, quint32 value);
    QVariant faceReading(int face) const;
    void changeThroughFace(int face, const std::function<void()>& change);
    void showInEditor(int index);

    QPointer<QObject> designerObject_;
    QDesignerPropertySheetExtension* designer_;
    QPointer<QWidget> widget_;
    QDesignerFormEditorInterface* core_;
    QList<Entry> entries_;            // by index, for the properties the sheet had when made
    QHash<int, quint32> defaults_;    // a newly placed control's colours, by index
    QHash<int, QList<Step>> done_, undone_;   // by colour
};

// Makes the sheets of the library's controls and forms, around Designer's own.
class PropertySheetFactory : public QExtensionFactory {
    Q_OBJECT
public:
    PropertySheetFactory(QDesignerFormEditorInterface* core, QExtensionManager* parent);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;

private:
    QDesignerFormEditorInterface* core_;
    mutable bool asking_ = false;   // while it asks Designer for its own sheet
};

}  // namespace tavrion_designer
