#pragma once
// What the designer edits of a control or a form: its published properties with the kind of
// editor each needs, read and written by name through the control's own setters.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QObject;

namespace designer {

// The container's number for a value a property does not take.
constexpr int ErrInvalidPropertyValue = 380;

enum class Kind { Name, Index, Text, Integer, Number, Boolean, Enum, Colour, Font, Picture, DataSource };

struct GridProperty {
    QString name;
    Kind kind = Kind::Text;
    bool readOnly = false;
    QString help;                              // the class's published help string, if any
    QList<QPair<QString, int>> enumValues;     // published names, for Kind::Enum
};

// The properties the designer shows for a form or a control: "Name" first, the others in
// alphabetical order. A library control shows the container's own keys (position, size,
// Visible, ToolTipText, TabIndex, Tag) and the members its class publishes; another control
// its published, stored properties of a kind the designer can edit.
QList<GridProperty> propertiesOf(const QObject* target);
const GridProperty* findGridProperty(const QList<GridProperty>& gridProperties, const QString& name);

// By-name access as the container offers it; a write goes through the control's setter (and,
// for Name, through the form's list of controls). Failures throw platform::Error.
QVariant readProperty(const QObject* target, const QString& name);
void writeProperty(QObject* target, const QString& name, const QVariant& value);

// Equal as the designer sees it: pictures by reference, fonts by their attributes.
bool sameValue(const QVariant& a, const QVariant& b);

// How the grid shows a value.
QString displayText(const GridProperty& gp, const QVariant& value);
QString fontText(const QVariant& font);
QString pictureText(const QVariant& picture);

// The system colours by name, in index order (&H80000000& ...), the names in the user's language.
struct SystemColour {
    quint32 value;
    QString name;
};
QList<SystemColour> systemColours();
QString systemColourName(quint32 value);   // empty for a colour that is not a system colour

// A colour as typed: &H00BBGGRR&, a number, or a system colour's name.
bool parseColour(const QString& text, quint32* out);

// A value typed as the property grid takes it (what a script's `set` gives): a text as it
// is; a whole or decimal number; True or False; an enumerator by its number, its published
// name or as the grid shows it ("6 - Standard Button"); a colour as parseColour; a picture's
// file (relative to `folder`), (None) or (Empty); an index, or nothing outside an array.
// False, with the reason, for a text the property cannot take.
bool parseTypedValue(const GridProperty& gp, const QString& text, const QString& folder, QVariant* out, QString* why);

// "Classname + number": the first free name for a new control of the class on the form.
QString className(const QString& progId);   // "Tavrion.axButton" -> "axButton"

}  // namespace designer
