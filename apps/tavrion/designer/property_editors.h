#pragma once
// The value editors of the property grid that Qt has no single widget for: colours (a
// palette and the system colours by name), pictures (a file, none, empty) and fonts.
#include <QWidget>

#include "platform/host/picture.h"

class QLineEdit;
class QToolButton;
class QLabel;

namespace designer {

// "&H00BBGGRR&" typed or picked; the system colours by name.
class ColourEditor : public QWidget {
    Q_OBJECT
public:
    explicit ColourEditor(QWidget* parent = nullptr);
    quint32 value() const { return value_; }
    void setValue(quint32 v);
    // The typed text as a colour (&H...& or a decimal number); false when it is none.
    bool parse(quint32* out) const;
    QLineEdit* lineEdit() const { return edit_; }
    QToolButton* button() const { return button_; }
    // Swatches and names offered by the drop-down, for tests and keyboard users.
    void pick(quint32 v);

signals:
    // A colour was picked: the grid commits at once.
    void picked();

private:
    QLabel* swatch_;
    QLineEdit* edit_;
    QToolButton* button_;
    quint32 value_ = 0;
};

// A picture: a file path typed or browsed for, "(Nessuna)" or "(Vuota)".
class PictureEditor : public QWidget {
    Q_OBJECT
public:
    explicit PictureEditor(QWidget* parent = nullptr);
    // Shows a picture; one loaded from a file by its path from `folder` (the form's).
    void setValue(const platform::PicturePtr& p, const QString& folder = QString());
    // What the editor holds: `unchanged` when the developer changed nothing, else none,
    // empty, or the path to load (relative paths are the form's).
    enum class Choice { Unchanged, None, Empty, File };
    Choice choice() const;
    QString path() const;
    QLineEdit* lineEdit() const { return edit_; }
    void chooseNone();
    void chooseEmpty();

signals:
    void picked();
    void browseRequested();

private:
    QLineEdit* edit_;
    QToolButton* button_;
    QString shown_;
    Choice forced_ = Choice::Unchanged;
};

// A font's summary with a button for the font dialog; its parts have rows of their own.
class FontEditor : public QWidget {
    Q_OBJECT
public:
    explicit FontEditor(const QString& text, QWidget* parent = nullptr);

signals:
    void dialogRequested();
};

}  // namespace designer
