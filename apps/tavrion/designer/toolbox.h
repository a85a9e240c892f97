#pragma once
// The toolbox: the pointer and every control class the container can place, from the class
// registry. A click chooses the class that the next click (or dragged rectangle) on the form
// places; a double click places one at once.
#include <QListWidget>

namespace designer {

class Toolbox : public QListWidget {
    Q_OBJECT
public:
    explicit Toolbox(QWidget* parent = nullptr);
    // The registry's creatable classes, in the order they were registered.
    void reload();
    // The chosen class; empty for the pointer.
    QString chosen() const;
    void choose(const QString& progId);
    void backToPointer();
    QStringList classes() const;

signals:
    void classChosen(const QString& progId);
    void classActivated(const QString& progId);
};

// A small picture of a control of the class, for the toolbox.
QIcon iconForClass(const QString& progId);

}  // namespace designer
